#pragma once
// Shows a help overlay the first time the app reaches it (the first time its object is shown) and
// never again once it is marked as displayed; the mark is the integer 1 under `identifier` in the
// settings store. Then and from a help button, the variant shown fits the device's AR support as
// arManager decided it.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>

namespace ds {

class ARManager;
class TypeRegistry;

class enableOnlyOnce : public Component {
public:
    std::string identifier;   // settings-store key of this help object
    Ref<GameObject> target;   // the variant for devices without AR placement
    Ref<GameObject> targetArKit; // the variant for devices with AR placement
    bool AutomaticallySetDisplayed = true; // mark as displayed when shown at start
    Ref<ARManager> arManager;

    void setDisplayed();
    void resetDisplayed(); // the help shows again at the next start
    void showHelp();

protected:
    void onStart() override;
};

void registerenableOnlyOnce(TypeRegistry& registry);

} // namespace ds
