#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"

namespace ds {

void registerAnimationTypes(TypeRegistry& r) { registerAnimator(r); }

} // namespace ds
