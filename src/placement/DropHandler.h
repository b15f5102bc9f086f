#pragma once
// Turns the drop request of the placed door into its animator's parameters when the door's
// animations ask for it. The request is one-shot: the first of dropTheObject and stayOnTheGround
// that runs while it is raised consumes it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class Animator;
class TypeRegistry;

class DropHandler : public Component {
public:
    bool shouldDrop = false; // raised when the door is released, cleared when it is selected

    void dropTheObject();   // a raised request sets the animator's "shouldDrop"
    void stayOnTheGround(); // a raised request sets the animator's "Idle"
    void ResetDropState();  // clears "shouldDrop"
    void ResetStayState();  // clears "Idle"

protected:
    void onStart() override;

private:
    // runtime state
    Ref<Animator> animator; // on the same object, looked up before the first frame

    void consume(const char* parameter);
    void setParameter(const char* parameter, bool value);
};

void registerDropHandler(TypeRegistry& registry);

} // namespace ds
