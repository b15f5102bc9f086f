/*
 * Calls the registration functions of the platform areas in turn, handing the one registry to all
 * of them but the device profile loader, which gets the global asset library.
 */
#include "platform/PlatformTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/ar/FloorFinder.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceProfile.h"
#include "platform/events/EventSystem.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/physics/Physics.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace ds {

void registerPlatformTypes(TypeRegistry& r) {
    registerTransform(r);
    registerRectTransform(r);
    registerPhysicsTypes(r);
    registerCamera(r);
    registerUiTypes(r);
    registerEventTypes(r);
    registerGraphicsTypes(r);
    registerAnimationTypes(r);
    // Goes to the asset library instead of the registry; registerAnimationTypes adds its
    // controller loader to that same library.
    registerDeviceProfileLoader(AssetLibrary::global());
    registerRenderTypes(r);
    registerArTypes(r);
}

} // namespace ds
