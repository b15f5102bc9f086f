/*
 * Shows one of six system objects at a time and points activeSchuifSysteem at the component on it.
 * The selection methods all go through select(), which first clears everything with
 * deactivateAll() and then shows the one asked for. onStart() clears as well, so a choice made
 * before it runs does not outlast it.
 */
#include "options/schuifsysteemManager.h"

#include "options/SchuifSysteem.h"
#include "platform/core/Log.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {
namespace {

using System = Ref<GameObject> schuifsysteemManager::*;
// deactivateAll() walks this table, so a system field left out of it would stay visible when
// another system is chosen.
constexpr System kSystems[] = {&schuifsysteemManager::Rune, &schuifsysteemManager::Sable, &schuifsysteemManager::Tarn,
                               &schuifsysteemManager::Wren, &schuifsysteemManager::Yarrow, &schuifsysteemManager::Cobalt};

} // namespace

void schuifsysteemManager::deactivateAll() {
    for (System system : kSystems) setActiveRef(*this, system, false);
    activeSchuifSysteem = nullptr;
}

void schuifsysteemManager::select(System system) {
    deactivateAll();
    // Checked after the clearing: choosing an unset system leaves no system active.
    if (!requireSet(*this, system)) return;
    GameObject& chosen = *(this->*system);
    activeSchuifSysteem = chosen.getComponent<SchuifSysteem>();
    // The object is still shown below without the component, but the active system stays null, so
    // no SystemMark row is marked.
    if (!activeSchuifSysteem)
        logError(qualifiedFieldName(*this, system) + " '" + chosen.name() + "' has no SchuifSysteem; no system is active", this);
    chosen.setActive(true);
}

// Each of these six names its field for the private select(), so callers need no member pointer.
void schuifsysteemManager::runeSelected() { select(&schuifsysteemManager::Rune); }
void schuifsysteemManager::sableSelected() { select(&schuifsysteemManager::Sable); }
void schuifsysteemManager::tarnSelected() { select(&schuifsysteemManager::Tarn); }
void schuifsysteemManager::wrenSelected() { select(&schuifsysteemManager::Wren); }
void schuifsysteemManager::yarrowSelected() { select(&schuifsysteemManager::Yarrow); }
void schuifsysteemManager::cobaltSelected() { select(&schuifsysteemManager::Cobalt); }

void registerSchuifsysteemManager(TypeRegistry& r) {
    r.add<schuifsysteemManager>("schuifsysteemManager")
        .field("Rune", &schuifsysteemManager::Rune, Required)
        .field("Sable", &schuifsysteemManager::Sable, Required)
        .field("Tarn", &schuifsysteemManager::Tarn, Required)
        .field("Wren", &schuifsysteemManager::Wren, Required)
        .field("Yarrow", &schuifsysteemManager::Yarrow, Required)
        .field("Cobalt", &schuifsysteemManager::Cobalt, Required)
        .operation("deactivateAll", &schuifsysteemManager::deactivateAll)
        .operation("runeSelected", &schuifsysteemManager::runeSelected)
        .operation("sableSelected", &schuifsysteemManager::sableSelected)
        .operation("tarnSelected", &schuifsysteemManager::tarnSelected)
        .operation("wrenSelected", &schuifsysteemManager::wrenSelected)
        .operation("yarrowSelected", &schuifsysteemManager::yarrowSelected)
        .operation("cobaltSelected", &schuifsysteemManager::cobaltSelected);
}

} // namespace ds
