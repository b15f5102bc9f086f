/*
 * Passes a tap on a hardware tile on to the manager, which shows the tile's item alone and makes
 * it current. Tapping needs both references set, so activate() does nothing until the tile has an
 * item and a manager.
 */
#include "options/BeslagItemChoice.h"

#include "options/Beslag.h"
#include "options/BeslagManager.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void BeslagItemChoice::activate() {
    if (!requireSet(*this, &BeslagItemChoice::beslagManager) || !requireSet(*this, &BeslagItemChoice::beslag)) return;
    beslagManager->activateBeslag(beslag);
}

BeslagManager* BeslagItemChoice::findManager() { return BeslagManager::getInstance(); }

void BeslagItemChoice::onCreate() {
    logInfo("beslagItemChoice Awoke", this);
    // Null when no engine runs or the scene has no manager; activate() then stops at its first
    // check.
    beslagManager = findManager();
}

void registerBeslagItemChoice(TypeRegistry& r) {
    r.add<BeslagItemChoice>("BeslagItemChoice")
        .field("beslagManager", &BeslagItemChoice::beslagManager)
        .field("exampleRendererParent", &BeslagItemChoice::exampleRendererParent)
        .field("beslag", &BeslagItemChoice::beslag)
        .operation("activate", &BeslagItemChoice::activate);
}

} // namespace ds
