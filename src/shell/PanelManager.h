#pragma once
// Shows one panel of an ordered list at a time, steps through the list, jumps to a panel and
// remembers the panel shown before the last move (a history of one step). Every move is logged
// with the manager's name, the panel's name and its index. An entry left unset is reported at each
// enabling and skipped; on an empty list every operation only warns.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace ds {

class Transform;
class TypeRegistry;

class PanelManager : public Component {
public:
    int debugStartingPanel = 0; // for the authoring tool; the running app never reads it
    std::vector<Ref<Transform>> panels;

    void gotoNextPanel();
    void gotoPreviousPanel();
    void gotoLastPanel(); // back to the panel of the history; afterwards history and current agree
    void navigateToPanel(Ref<Transform> panel);
    void navigateToPanel(int index); // either form: the panel shown already keeps the history
    void disableAllPanels(); // hides every panel and resets both indices to 0
    int getCurrentPanelIndex() const { return currentPanelIndex; }
    int getPreviousPanelIndex() const { return lastPanelIndex; }

protected:
    void onEnable() override;
    void onStart() override;

private:
    // runtime state
    int currentPanelIndex = 0;
    int lastPanelIndex = 0;

    void setPanelActive(int index, bool active);
    void navigate(const std::function<bool(int)>& matches);
    bool refuseOnEmptyList(const char* operation);
    std::string currentPanelText() const; // "\"<panel>\" [ID:<index>]"
    std::string quotedName() const;
};

void registerPanelManager(TypeRegistry& registry);

} // namespace ds
