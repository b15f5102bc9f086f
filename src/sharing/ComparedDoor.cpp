#include "sharing/ComparedDoor.h"

#include "catalogue/DoorSize.h"
#include "catalogue/BeslagPositioner.h"
#include "catalogue/Product.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "options/Beslag.h"
#include "options/BeslagManager.h"
#include "options/DoorColor.h"
#include "options/colorManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/PanelManager.h"
#include "sharing/CurrentConfiguration.h"

#include <algorithm>
#include <map>

namespace ds {
namespace {

const MeshRenderer* rendererOf(const GameObject* object) {
    return object ? object->getComponent<MeshRenderer>() : nullptr;
}

// The paint materials are shared by every door model: the copy gets its own, in its colour, so
// painting it leaves the door on show as it is.
std::vector<std::shared_ptr<Material>> paintedMaterials(const MeshRenderer& original, const colorManager* paint,
                                                        const DoorColor* colour) {
    std::vector<std::shared_ptr<Material>> materials = original.materials;
    if (!paint || !colour) return materials;
    for (std::shared_ptr<Material>& m : materials) {
        const auto& affected = paint->affectedMaterials;
        if (!m || std::find(affected.begin(), affected.end(), m) == affected.end()) continue;
        m = std::make_shared<Material>(*m);
        m->color = colour->color;
    }
    return materials;
}

std::string labelText(const std::string& name, const std::string& price) {
    return name + "\n" + (price.empty() ? "Niet meer in de catalogus" : price);
}

// The renderer's mesh box in space's own coordinates.
Bounds boundsIn(const Transform& space, const MeshRenderer& renderer) {
    return renderer.mesh->bounds().transformed(space.worldToLocal() * renderer.localToWorld());
}

// Copies of objects below the door's leaf with their own poses, made once each along the way
// down, mirrors and all; the hardware's positioner can stand at another series' anchor.
struct PoseCopy {
    const Transform& from;
    Transform& to;
    const Transform* positioner = nullptr;
    Vec3 anchor{0}; // the positioner's local position in the copy
    std::map<const Transform*, Transform*> copies;

    PoseCopy(const Transform& leaf, Transform& leafCopy) : from(leaf), to(leafCopy) {}

    Transform& copyOf(const Transform& original) {
        if (&original == &from) return to;
        if (auto found = copies.find(&original); found != copies.end()) return *found->second;
        // callers hand only objects below the leaf, so the walk ends at it
        Transform& parent = copyOf(*original.parent());
        GameObject* made = GameObject::create(original.gameObject().name());
        made->transform().setParent(&parent, false);
        made->transform().setLocalPosition(&original == positioner ? anchor : original.localPosition());
        made->transform().setLocalRotation(original.localRotation());
        made->transform().setLocalScale(original.localScale());
        copies[&original] = &made->transform();
        return made->transform();
    }
};

MeshRenderer* drawAs(Transform& copy, const MeshRenderer& look) {
    MeshRenderer* drawn = copy.gameObject().addComponent<MeshRenderer>();
    drawn->mesh = look.mesh;
    drawn->materials = look.materials;
    return drawn;
}

// The compared item on the copy, with its twin on the back face, where the item stands on that door.
void addHardware(PoseCopy& poses, const CurrentConfiguration& configuration, const DoorConfiguration& compared) {
    const BeslagManager* manager = configuration.beslagManager.get();
    const Beslag* item = manager ? manager->getBeslag(compared.beslag) : nullptr;
    const MeshRenderer* look = rendererOf(item ? &item->gameObject() : nullptr);
    const BeslagPositioner* positioner = item ? item->gameObject().getComponentInParent<BeslagPositioner>() : nullptr;
    if (!look || !positioner || !item->transform().isChildOf(poses.from)) return;

    // the positioner's anchor for the compared door's series, as a series change would move it
    const Serie* serie = configuration.seriesManager ? configuration.seriesManager->getSerie(compared.serie) : nullptr;
    const GameObject* anchor = serie && positioner->vesperSerie.get() == serie           ? positioner->vesperBeslagPostion.get()
                               : serie && positioner->vesperUltraSerie.get() == serie ? positioner->vesperUltraBeslagPostion.get()
                                                                                       : positioner->otherSerieBeslagPosition.get();
    const Transform& placed = positioner->transform();
    poses.positioner = &placed;
    poses.anchor = anchor && placed.parent() ? placed.parent()->inverseTransformPoint(anchor->transform().position())
                                             : placed.localPosition();
    drawAs(poses.copyOf(item->transform()), *look);
    const GameObject* twin = item->beslagitemMirrored.get();
    if (const MeshRenderer* back = rendererOf(twin); back && twin->transform().isChildOf(item->transform()))
        drawAs(poses.copyOf(twin->transform()), *back);
}

} // namespace

void ComparedDoor::show(const std::string& shownName, const std::string& comparedName,
                        const DoorConfiguration& compared, std::optional<DoorConfiguration> before) {
    remove();
    restoreTo = std::move(before);
    if (!requireSet(*this, &ComparedDoor::configuration) || !requireSet(*this, &ComparedDoor::door) ||
        !requireSet(*this, &ComparedDoor::leaf))
        return;
    texts = {labelText(shownName, configuration->priceText(configuration->capture())),
             labelText(comparedName, configuration->priceText(compared))};

    const Product* original = configuration->findDoor(compared);
    const MeshRenderer* look = rendererOf(original ? &original->gameObject() : nullptr);
    if (!look || !look->mesh || !original->transform().isChildOf(*leaf)) return;

    // Laid out from the door on show as it is drawn (turned, sized and mirrored as its options say):
    // the copy stands closed on the same floor line, a gap to its side, at its own ordered size.
    const Product* chosen = configuration->shownDoor();
    const MeshRenderer* standing = rendererOf(chosen ? &chosen->gameObject() : nullptr);
    if (!standing || !standing->mesh) return;
    const Bounds beside = boundsIn(*door, *standing);

    GameObject* made = GameObject::create("Vergeleken deur");
    made->transform().setParent(door.get(), false);
    // mirrored for the turning direction, as the door model is
    made->transform().setLocalScale(Vec3(compared.draairichting == "rechts" ? -1 : 1, 1, 1));
    GameObject* leafCopy = GameObject::create("Leaf");
    leafCopy->transform().setParent(&made->transform(), false);
    const DoorSize size = compared.maat.width > 0 && compared.maat.height > 0 ? compared.maat : original->size();
    leafCopy->transform().setLocalScale(
        Vec3(float(size.width) / 1000 / kModelLeafWidth, float(size.height) / 1000 / kModelLeafHeight, 1));

    PoseCopy poses{*leaf, leafCopy->transform()};
    MeshRenderer* drawn = drawAs(poses.copyOf(original->transform()), *look);
    drawn->materials = paintedMaterials(*look, configuration->ColorManager.get(), configuration->findColour(compared.kleur));
    addHardware(poses, *configuration, compared);
    copyLeaf = Ref<MeshRenderer>(drawn);

    const Bounds own = boundsIn(*door, *drawn);
    made->transform().setLocalPosition(
        Vec3(beside.max().x + gap - own.min().x, beside.min().y - own.min().y, beside.center.z - own.center.z));
    made->setLayerRecursively(door->gameObject().layer());
    copy = Ref<GameObject>(made);
    placeLabels(); // shown from the start, so the preview's framing keeps room for them this frame
}

void ComparedDoor::keepShown() { restoreTo.reset(); }

void ComparedDoor::remove() {
    restoreTo.reset();
    if (copy) destroy(copy.get());
    copy = {};
    copyLeaf = {};
    texts.clear();
    hideLabels();
}

bool ComparedDoor::comparing() const {
    if (!sheets || !comparePanel) return false;
    const int current = sheets->getCurrentPanelIndex();
    return current >= 0 && size_t(current) < sheets->panels.size() && sheets->panels[size_t(current)] == comparePanel;
}

void ComparedDoor::placeLabels() {
    const Camera* camera = Camera::main();
    const Product* shown = configuration ? configuration->shownDoor() : nullptr;
    const MeshRenderer* doors[] = {rendererOf(shown ? &shown->gameObject() : nullptr), copyLeaf.get()};
    for (size_t i = 0; i < labels.size() && i < 2; ++i) {
        Label* label = labels[i].get();
        if (!label) continue;
        const bool placed = camera && doors[i] && doors[i]->isVisible() && i < texts.size();
        label->gameObject().setActive(placed);
        if (!placed) continue;
        const Bounds bounds = doors[i]->worldBounds();
        const Vec3 top = camera->worldToViewportPoint(Vec3(bounds.center.x, bounds.max().y, bounds.center.z));
        label->text = texts[i];
        if (auto* rect = dynamic_cast<RectTransform*>(&label->transform())) {
            rect->setAnchorMin(Vec2(top.x, top.y));
            rect->setAnchorMax(Vec2(top.x, top.y));
        }
    }
}

void ComparedDoor::hideLabels() {
    for (const Ref<Label>& label : labels)
        if (label) label->gameObject().setActive(false);
}

void ComparedDoor::onLateUpdate() {
    if (!copy) return;
    if (comparing()) {
        placeLabels();
        return;
    }
    const std::optional<DoorConfiguration> back = restoreTo;
    remove();
    if (back && configuration) configuration->apply(*back);
}

void registerComparedDoor(TypeRegistry& r) {
    r.add<ComparedDoor>("ComparedDoor")
        .field("configuration", &ComparedDoor::configuration, Required)
        .field("door", &ComparedDoor::door, Required)
        .field("leaf", &ComparedDoor::leaf, Required)
        .field("sheets", &ComparedDoor::sheets, Required)
        .field("comparePanel", &ComparedDoor::comparePanel, Required)
        .field("labels", &ComparedDoor::labels)
        .field("gap", &ComparedDoor::gap);
}

} // namespace ds
