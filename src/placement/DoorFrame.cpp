/*
 * Makes one child object per frame part at the start, each with a unit box or quad for its mesh,
 * and afterwards only moves and scales those children. Each late update compares the door's size
 * with the one last laid out and runs layOut again when they differ. The measures come from
 * frameSizesFor, so layOut only has to turn them into a centre and a size for each part.
 */
#include "placement/DoorFrame.h"

#include "placement/DoorOpening.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/MeshShapes.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

namespace {
// In the order of Part, like the boxes in layOut: both tables are indexed by the same number.
constexpr const char* kPartNames[DoorFrame::PartCount] = {"JambLeft",        "JambRight",      "Head",   "ArchitraveLeft",
                                                          "ArchitraveRight", "ArchitraveHead", "Opening"};
} // namespace

DoorFrameSizes DoorFrame::sizes() const { return frameSizesFor(sizeOf(door)); }

void DoorFrame::onStart() {
    requireSet(*this, &DoorFrame::door);
    // Meshes of size 1, shared by the parts, so that a part's local scale is its size in metres.
    const std::shared_ptr<Mesh> box = makeBoxMesh(Vec3(1)), quad = makeQuadMesh(Vec2(1));
    for (int p = 0; p < PartCount; ++p) {
        GameObject* part = GameObject::create(kPartNames[p]);
        part->transform().setParent(&transform(), false);
        part->setLayer(gameObject().layer());
        auto* renderer = part->addComponent<MeshRenderer>();
        renderer->mesh = p == Opening ? quad : box;
        renderer->materials = {p == Opening ? openingMaterial : frameMaterial};
        parts_[p] = &part->transform();
    }
    layOut();
}

void DoorFrame::onLateUpdate() {
    // without a door the default size stays laid out; nothing to redo each frame
    if (!(sizeOf(door) == laidOut_)) layOut();
}

void DoorFrame::layOut() {
    laidOut_ = sizeOf(door);
    const DoorFrameSizes f = frameSizesFor(laidOut_);
    const Vec2 inner = f.frameInner(), outer = f.frameOuter();
    const float surface = f.wallSurfaceZ(), aw = f.architraveWidth, at = f.architraveThickness;
    // The lining runs from the wall's surface back through wallDepth; the trim lies in front of
    // the surface with its back on it, since the room is towards -z.
    const float reveal = surface + f.wallDepth / 2, trim = surface - at / 2;
    struct Box {
        Vec3 centre, size;
    };
    // For a leaf of 830 × 2115 mm inner is 0.836 × 2.118 m: the right jamb is centred at x = 0.433
    // and runs from 0.418 to 0.448, and the architrave's head is 0.976 wide, covering the tops of
    // both side trims.
    const Box boxes[PartCount] = {
        {{-(inner.x + f.jambWidth) / 2, outer.y / 2, reveal}, {f.jambWidth, outer.y, f.wallDepth}},
        {{(inner.x + f.jambWidth) / 2, outer.y / 2, reveal}, {f.jambWidth, outer.y, f.wallDepth}},
        {{0, inner.y + f.jambWidth / 2, reveal}, {inner.x, f.jambWidth, f.wallDepth}},
        {{-(inner.x + aw) / 2, inner.y / 2, trim}, {aw, inner.y, at}},
        {{(inner.x + aw) / 2, inner.y / 2, trim}, {aw, inner.y, at}},
        {{0, inner.y + aw / 2, trim}, {inner.x + 2 * aw, aw, at}},
        {{0, inner.y / 2, surface + f.wallDepth}, {inner.x, inner.y, 1}}, // a quad facing the room
    };
    for (int p = 0; p < PartCount; ++p)
        if (Transform* t = parts_[p].get()) {
            t->setLocalPosition(boxes[p].centre);
            t->setLocalRotation(identityRotation());
            t->setLocalScale(boxes[p].size);
        }
}

void registerDoorFrame(TypeRegistry& r) {
    r.add<DoorFrame>("DoorFrame")
        .field("door", &DoorFrame::door, Required)
        .field("frameMaterial", &DoorFrame::frameMaterial)
        .field("openingMaterial", &DoorFrame::openingMaterial);
}

} // namespace ds
