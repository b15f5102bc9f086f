#pragma once

namespace ds {
class TypeRegistry;
void registerAnimationTypes(TypeRegistry& r); // Animator; the AnimatorController loader
} // namespace ds
