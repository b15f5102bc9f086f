#pragma once
// A text label that shows the current series' scene-object name, with a prefix and optionally in
// upper case, while it is enabled.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace ds {

class SeriesManager;
class TypeRegistry;

class SerieName : public Component {
public:
    Ref<SeriesManager> seriesManager;
    std::string prefix;
    bool upperCase = false;

    SerieName();

private:
    void updateSerieName(); // keeps the text while there is no current series
};

void registerSerieName(TypeRegistry& registry);

} // namespace ds
