#pragma once
// Shows a help overlay the first time the app reaches it and never again once it is marked as
// displayed; the mark is the integer 1 under `identifier` in the settings store. A help button
// shows it again at any time, in the variant that fits the device's AR support.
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
    Ref<GameObject> targetArKit; // the variant for devices with AR placement; also the one shown at the first start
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
