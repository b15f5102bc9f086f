#pragma once
// Opens the web page of the current series; the series is looked up at the tap.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class SeriesManager;
class TypeRegistry;

class OpenSeriesUrl : public Component {
public:
    Ref<SeriesManager> seriesManager;

    void open(); // nothing opens (a warning) while there is no current series
};

void registerOpenSeriesUrl(TypeRegistry& registry);

} // namespace ds
