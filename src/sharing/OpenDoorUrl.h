#pragma once
// Opens the web page of the current door; the door is looked up at the tap.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class SeriesManager;
class TypeRegistry;

class OpenDoorUrl : public Component {
public:
    Ref<SeriesManager> seriesmanager;

    void open(); // nothing opens (a warning) while there is no current door
};

void registerOpenDoorUrl(TypeRegistry& registry);

} // namespace ds
