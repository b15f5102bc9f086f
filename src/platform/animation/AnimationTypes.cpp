/*
 * Registers Animator with the given registry, but its controller loader with the global asset
 * library.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/AnimationAssets.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetLibrary.h"

namespace ds {

void registerAnimationTypes(TypeRegistry& r) {
    registerAnimator(r);
    addAnimationLoaders(AssetLibrary::global());
}

} // namespace ds
