/*
 * Keeps two indices into the panel list, the current one and the one before the last move, and
 * switches panel objects on and off to match. The public moves first refuse an empty list, then
 * update the indices, then activate the new panel and log it. Enabling applies the current index
 * again, so a manager that was hidden and shown returns to the panel it had.
 */
#include "shell/PanelManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

namespace {
std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }
} // namespace

std::string PanelManager::quotedName() const { return inQuotes(name()); }

std::string PanelManager::currentPanelText() const {
    // The bound check lets this be called with an empty list, where the index is still 0; an unset
    // entry likewise gives an empty name.
    const Transform* panel = currentPanelIndex < static_cast<int>(panels.size()) ? panels[currentPanelIndex].get() : nullptr;
    return inQuotes(panel ? panel->gameObject().name() : std::string()) + " [ID:" + std::to_string(currentPanelIndex) + "]";
}

// Tolerates an index outside the list and an unset entry, so callers can loop or step without
// checking either.
void PanelManager::setPanelActive(int index, bool active) {
    if (index < 0 || index >= static_cast<int>(panels.size())) return;
    if (Transform* panel = panels[index].get()) panel->gameObject().setActive(active);
}

// Returns true when the caller must stop. The moves call it before they touch an index.
bool PanelManager::refuseOnEmptyList(const char* operation) {
    if (!panels.empty()) return false;
    logWarning(quotedName() + " has no panels; " + operation + " does nothing.", this);
    return true;
}

void PanelManager::onEnable() {
    if (panels.empty()) return; // reported before the first frame
    for (size_t i = 0; i < panels.size(); ++i) {
        // An unset entry is reported by its position counted from 1, while the ID in the other
        // messages counts from 0.
        if (panels[i]) panels[i]->gameObject().setActive(static_cast<int>(i) == currentPanelIndex);
        else logError("Panel " + std::to_string(i + 1) + " in " + quotedName() + " is empty!", this);
    }
    logInfo(quotedName() + " is enabled, activating panel: " + currentPanelText(), this);
}

void PanelManager::onStart() {
    if (panels.empty()) logError("No panels in " + quotedName() + "!", this);
}

void PanelManager::gotoNextPanel() {
    if (refuseOnEmptyList("gotoNextPanel")) return;
    // With three panels the last index is 2, so a step from 2 is refused and the history stays as
    // it was.
    if (currentPanelIndex >= static_cast<int>(panels.size()) - 1) {
        logWarning(quotedName() + " is already at its last panel!", this);
        return;
    }
    // The history is taken before the index moves: from panel 1 to 2 it becomes 1, and
    // gotoLastPanel then returns there.
    lastPanelIndex = currentPanelIndex;
    setPanelActive(currentPanelIndex, false);
    ++currentPanelIndex;
    setPanelActive(currentPanelIndex, true);
    logInfo(quotedName() + " is navigating to its next panel: " + currentPanelText(), this);
}

void PanelManager::gotoPreviousPanel() {
    if (refuseOnEmptyList("gotoPreviousPanel")) return;
    // Index 0 has nothing before it; refusing here keeps the index from going negative.
    if (currentPanelIndex < 1) {
        logWarning(quotedName() + " is already at its first panel!", this);
        return;
    }
    lastPanelIndex = currentPanelIndex;
    setPanelActive(currentPanelIndex, false);
    --currentPanelIndex;
    setPanelActive(currentPanelIndex, true);
    logInfo(quotedName() + " is navigating to its previous panel: " + currentPanelText(), this);
}

void PanelManager::gotoLastPanel() {
    if (refuseOnEmptyList("gotoLastPanel")) return;
    if (currentPanelIndex == lastPanelIndex) {
        logWarning(quotedName() + " last panel is the same as current panel.", this);
        return;
    }
    // lastPanelIndex is left alone, so both indices are now equal and a second call only warns:
    // the history does not toggle between two panels.
    currentPanelIndex = lastPanelIndex;
    for (int i = 0; i < static_cast<int>(panels.size()); ++i) setPanelActive(i, i == currentPanelIndex);
    logInfo(quotedName() + " is navigating backwards in its history to panel: " + currentPanelText(), this);
}

void PanelManager::navigateToPanel(Ref<Transform> panel) {
    if (refuseOnEmptyList("navigateToPanel")) return;
    const Transform* wanted = panel.get();
    // The test on wanted keeps an unset argument from matching an unset entry of the list.
    navigate([&](int i) { return wanted && panels[i].get() == wanted; });
}

void PanelManager::navigateToPanel(int index) {
    if (refuseOnEmptyList("navigateToPanel")) return;
    navigate([&](int i) { return i == index; });
}

// Walks the whole list, hiding what does not match and recording what does, and shows the current
// panel only at the end. From panel 2 to panel 0: index 0 matches, so the history becomes 2 and
// the current index 0; panels 1 and 2 are hidden; panel 0 is shown. If nothing matches, both
// indices stay and the current panel is switched off and on again.
void PanelManager::navigate(const std::function<bool(int)>& matches) {
    for (int i = 0; i < static_cast<int>(panels.size()); ++i) {
        if (matches(i)) {
            // the panel already shown keeps its history: a tab tapped twice must not leave the
            // back arrow with nowhere to go
            if (i == currentPanelIndex) continue;
            lastPanelIndex = currentPanelIndex;
            currentPanelIndex = i;
        } else {
            setPanelActive(i, false);
        }
    }
    setPanelActive(currentPanelIndex, true);
    logInfo(quotedName() + " is navigating to panel: " + currentPanelText(), this);
}

void PanelManager::disableAllPanels() {
    if (refuseOnEmptyList("disableAllPanels")) return;
    for (int i = 0; i < static_cast<int>(panels.size()); ++i) setPanelActive(i, false);
    // Index 0 is current although its panel is hidden; navigateToPanel(0) still shows it, because
    // navigate activates the current panel in any case.
    currentPanelIndex = 0;
    lastPanelIndex = 0;
    logInfo("Disabled all panels of " + quotedName() + ".", this);
}

// The two navigateToPanel overloads share one operation name; the casts pick which member function
// each entry refers to.
void registerPanelManager(TypeRegistry& r) {
    r.add<PanelManager>("PanelManager")
        .field("debugStartingPanel", &PanelManager::debugStartingPanel)
        .field("panels", &PanelManager::panels)
        .operation("gotoNextPanel", &PanelManager::gotoNextPanel)
        .operation("gotoPreviousPanel", &PanelManager::gotoPreviousPanel)
        .operation("gotoLastPanel", &PanelManager::gotoLastPanel)
        .operation("navigateToPanel", static_cast<void (PanelManager::*)(Ref<Transform>)>(&PanelManager::navigateToPanel))
        .operation("navigateToPanel", static_cast<void (PanelManager::*)(int)>(&PanelManager::navigateToPanel))
        .operation("disableAllPanels", &PanelManager::disableAllPanels);
}

} // namespace ds
