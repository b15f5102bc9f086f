#pragma once
// Mirrors the current series' name into `debugText` each frame, for inspection; nothing reads it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace ds {

class TypeRegistry;
class optieKeuzeManager;

class watchDog : public Component {
public:
    std::string debugText;
    Ref<ds::optieKeuzeManager> optieKeuzeManager; // its series registry names the current series

protected:
    void onUpdate() override;
};

void registerwatchDog(TypeRegistry& registry);

} // namespace ds
