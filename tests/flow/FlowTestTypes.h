#pragma once
// Components the flow runner tests put in their scenes to see what a flow's input reaches.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/events/PointerEvents.h"

#include <string>

namespace ds::flowtest {

// Counts the clicks the event system hands it and the frames in which the left mouse button
// went down.
class TapCounter : public Component, public PointerClickHandler {
public:
    int clicks = 0;
    int mouseDowns = 0;
    void onPointerClick(const PointerEventData&) override { ++clicks; }
    void say(std::string text);      // logs the text at info level, with the object as context
    void remember(std::string text); // stores the text as the setting "remembered"
    // Two operations of one name, as a panel manager has: each logs what it was given.
    void pick(Ref<Transform> panel);
    void pick(int index);

protected:
    void onUpdate() override;
};

// Quits the app when the back key goes down, as a quitting screen does.
class QuitOnBack : public Component {
protected:
    void onUpdate() override;
};

void registerFlowTestTypes();

} // namespace ds::flowtest
