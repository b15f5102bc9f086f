/*
 * Matches the finish controls to the hardware that currently fits and has the manager list one
 * finish. The controls are gathered once, by whichever of onEnable and onStart runs first.
 * Visibility must be settled before a finish is chosen, since the choice considers only controls
 * that are still active.
 */
#include "options/FinishChoiceManager.h"

#include "options/Beslag.h"
#include "options/BeslagManager.h"
#include "options/FinishChoice.h"
#include "platform/core/GameObject.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/ChoiceMark.h"
#include "platform/ui/ScrollView.h"

namespace ds {

void FinishChoiceManager::collect() {
    if (hasInited) return;
    for (FinishChoice* f : gameObject().getComponentsInChildren<FinishChoice>(true)) finishes.push_back(f);
    hasInited = true;
}

void FinishChoiceManager::onEnable() {
    collect();
    if (!requireSet(*this, &FinishChoiceManager::beslagManager)) return;
    for (const Ref<FinishChoice>& f : finishes)
        if (f) f->gameObject().setActive(beslagManager->containsCompatibleBeslag(f->finishMaterial));
    listCurrentFinish();
}

void FinishChoiceManager::listCurrentFinish() {
    // Used without a null test; onEnable has already checked the manager.
    const Beslag* current = beslagManager->getCurrentBeslag();
    FinishChoice* chosen = nullptr;
    for (const Ref<FinishChoice>& f : finishes) {
        if (!f || !f->gameObject().activeSelf()) continue;
        if (current && f->finishMaterial == current->materiaalAfwerking) {
            chosen = f.get();
            break;
        }
        // The first shown control is a fallback while the search goes on. With chroom, brons and
        // nero shown and a nero item current, chroom is held first and then replaced by nero.
        if (!chosen) chosen = f.get();
    }
    if (!chosen) return; // nothing fits: no list to show
    if (ChoiceMark* mark = chosen->getComponent<ChoiceMark>()) mark->choose();
    if (auto* strip = getComponent<ScrollView>(); strip && dynamic_cast<RectTransform*>(&chosen->transform()))
        strip->scrollIntoView(static_cast<RectTransform&>(chosen->transform()));
    beslagManager->activateAfwerking(chosen->finishMaterial);
}

void registerFinishChoiceManager(TypeRegistry& r) {
    r.add<FinishChoiceManager>("FinishChoiceManager").field("beslagManager", &FinishChoiceManager::beslagManager, Required);
}

} // namespace ds
