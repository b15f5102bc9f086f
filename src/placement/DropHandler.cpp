/*
 * Passes a raised shouldDrop flag on to one of two animator booleans. dropTheObject and
 * stayOnTheGround both go through consume, which lowers the flag, so whichever runs first wins and
 * the other does nothing until the flag is raised again. The two Reset methods write false
 * directly, whatever the flag says.
 */
#include "placement/DropHandler.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void DropHandler::onStart() { animator = getComponent<Animator>(); }

void DropHandler::dropTheObject() { consume("shouldDrop"); }
void DropHandler::stayOnTheGround() { consume("Idle"); }
void DropHandler::ResetDropState() { setParameter("shouldDrop", false); }
void DropHandler::ResetStayState() { setParameter("Idle", false); }

void DropHandler::consume(const char* parameter) {
    if (!shouldDrop) return;
    logInfo("shouldDropFired");
    setParameter(parameter, true);
    // Lowered even when setParameter found no animator, so such a request is used up with only the
    // logged error.
    shouldDrop = false;
}

void DropHandler::setParameter(const char* parameter, bool value) {
    if (!animator) {
        logError("DropHandler: no Animator on this object; the drop cannot play", this);
        return;
    }
    animator->setBool(parameter, value);
}

void registerDropHandler(TypeRegistry& r) {
    r.add<DropHandler>("DropHandler")
        .field("shouldDrop", &DropHandler::shouldDrop)
        .operation("dropTheObject", &DropHandler::dropTheObject)
        .operation("stayOnTheGround", &DropHandler::stayOnTheGround)
        .operation("ResetDropState", &DropHandler::ResetDropState)
        .operation("ResetStayState", &DropHandler::ResetStayState);
}

} // namespace ds
