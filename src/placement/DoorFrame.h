#pragma once
// The door's frame in the wall: two jambs and a head lining the opening through the wall, the
// architrave around it on the room side, and behind the leaf the opening's depth in a dark colour,
// so the wall shows its hole. Laid out as boxes under this object, in door space (see
// DoorFrameSizes), for the door's ordered size; they follow it when it changes.
#include "placement/DoorFrameSizes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <memory>

namespace ds {

class DoorOpening;
class Material;
class Transform;
class TypeRegistry;

class DoorFrame : public Component {
public:
    Ref<DoorOpening> door;                     // the size comes from it
    std::shared_ptr<Material> frameMaterial;   // the door's paint, or white
    std::shared_ptr<Material> openingMaterial; // the dark beyond the opening

    DoorFrameSizes sizes() const; // for the door's current size

    enum Part { JambLeft, JambRight, Head, ArchitraveLeft, ArchitraveRight, ArchitraveHead, Opening, PartCount };
    const Transform* part(Part p) const { return parts_[p].get(); } // none before the first frame

protected:
    void onStart() override;
    void onLateUpdate() override;

private:
    void layOut();

    // runtime state
    std::array<Ref<Transform>, PartCount> parts_;
    DoorSize laidOut_{0, 0};
};

void registerDoorFrame(TypeRegistry& registry);

} // namespace ds
