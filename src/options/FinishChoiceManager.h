#pragma once
// The finish filter, on the parent of the finish controls: each time it is enabled it shows only
// the controls whose finish some fitting hardware item has, then lists the current item's finish
// (or, when no shown control has it, the first shown one), marks that control and, when the filter
// sits on a scroll view (the sideways strip), scrolls the control into view.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace ds {

class BeslagManager;
class FinishChoice;
class TypeRegistry;

class FinishChoiceManager : public Component {
public:
    Ref<BeslagManager> beslagManager;

protected:
    void onEnable() override;
    void onStart() override { collect(); }

private:
    // runtime state
    std::vector<Ref<FinishChoice>> finishes; // every control below, hidden ones included
    bool hasInited = false;

    void collect(); // once: later requests keep the first list
    void listCurrentFinish();
};

void registerFinishChoiceManager(TypeRegistry& registry);

} // namespace ds
