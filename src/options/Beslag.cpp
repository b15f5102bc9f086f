/*
 * Prepares a hardware item when it is created: it fills in a name, builds the mirrored twin and
 * then registers with the manager. Trouble with the twin is logged and the item is registered
 * without one, but a missing manager stops everything after the name. registerBeslag describes the
 * fields to the type registry.
 */
#include "options/Beslag.h"

#include "catalogue/DisplayNames.h"
#include "options/BeslagItemChoice.h"
#include "options/BeslagManager.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/image/Sprite.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

// The ds:: prefix is needed: without it the name would find this member again and the call would
// never end.
std::string Beslag::removeUnderscores(std::string_view text) { return ds::removeUnderscores(text); }

std::string Beslag::friendlyName() const { return friendlyBeslagName(gameObject().name()); }

void Beslag::onCreate() {
    if (beslagName.empty()) beslagName = removeUnderscores(gameObject().name());
    if (!requireSet(*this, &Beslag::beslagManager)) return;
    // Comes before addBeslag, so the twin field already holds its final value when the manager
    // receives the item.
    makeMirroredTwin();
    beslagManager->addBeslag(this);
    reported = true;
}

void Beslag::makeMirroredTwin() {
    const std::string field = qualifiedFieldName(*this, &Beslag::beslagitemMirrored);
    if (!beslagitemMirrored) {
        logWarning(field + " is not set; the item is registered without a mirrored twin", this);
        return;
    }
    // a twin that is an item itself would make a twin of its own, and so on without end
    if (beslagitemMirrored->getComponentInChildren<Beslag>(true)) {
        logError(field + " '" + beslagitemMirrored->name() + "' carries a Beslag; the item is registered without a mirrored twin", this);
        // Cleared so that nobody takes the template for a finished twin.
        beslagitemMirrored = nullptr;
        return;
    }
    if (!requireSet(*this, &Beslag::beslagitemMirrorTransform)) {
        beslagitemMirrored = nullptr;
        return;
    }

    GameObject* twin = instantiate(*beslagitemMirrored);
    // From here on the field means the copy, no longer the template it was made from.
    beslagitemMirrored = twin;
    // The twin shows the item's own mesh and materials. An item without a renderer leaves the
    // twin's look as the template has it.
    if (const MeshRenderer* own = getComponent<MeshRenderer>()) {
        MeshRenderer* drawn = twin->getComponent<MeshRenderer>();
        if (!drawn) drawn = twin->addComponent<MeshRenderer>();
        drawn->mesh = own->mesh;
        drawn->materials = own->materials;
    }
    Transform& t = twin->transform();
    // The item's local values are set under the mirror parent, so that parent's transform does the
    // mirroring: with an x scale of -1, a local x of 0.1 lands at -0.1 from it. Moving the twin
    // under the item then keeps its place in the world, so it follows the item from there.
    // Reparenting first would lose the mirroring.
    t.setParent(beslagitemMirrorTransform.get());
    t.setLocalPosition(transform().localPosition());
    t.setLocalRotation(transform().localRotation());
    t.setLocalScale(transform().localScale());
    t.setParent(&transform(), true);
    twin->setLayer(gameObject().layer());
}

void registerBeslag(TypeRegistry& r) {
    // Only the manager is marked Required; makeMirroredTwin deals with unset twin fields itself.
    r.add<Beslag>("Beslag")
        .field("beslagName", &Beslag::beslagName)
        .field("beslagManager", &Beslag::beslagManager, Required)
        .field("reported", &Beslag::reported)
        .field("beslagitemMirrored", &Beslag::beslagitemMirrored)
        .field("beslagitemMirrorTransform", &Beslag::beslagitemMirrorTransform)
        .field("thumbnail", &Beslag::thumbnail)
        .field("guiSize", &Beslag::guiSize)
        .field("materiaalAfwerking", &Beslag::materiaalAfwerking)
        .field("beslagItemChoice", &Beslag::beslagItemChoice)
        .field("description", &Beslag::description)
        .field("price", &Beslag::price)
        .field("isSlidingDoorCompatible", &Beslag::isSlidingDoorCompatible)
        .field("isRotatingDoorCompatible", &Beslag::isRotatingDoorCompatible)
        .field("isVesperCompatible", &Beslag::isVesperCompatible)
        .field("isVesper2Compatible", &Beslag::isVesper2Compatible)
        .field("isGreep", &Beslag::isGreep);
}

} // namespace ds
