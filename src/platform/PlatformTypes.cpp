#include "platform/PlatformTypes.h"

#include "platform/ar/FloorFinder.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceProfile.h"
#include "platform/physics/Physics.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace ds {

void registerPlatformTypes(TypeRegistry& r) {
    r.add<Transform>("Transform");
    r.add<RectTransform>("RectTransform")
        .base<Transform>()
        .property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .property("pivot", &RectTransform::pivot, &RectTransform::setPivot)
        .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
        .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
    registerPhysicsTypes(r);
    registerCamera(r);
    registerDeviceProfileLoader(AssetLibrary::global());
    registerArTypes(r);
}

} // namespace ds
