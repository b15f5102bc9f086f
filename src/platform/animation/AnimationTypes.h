#pragma once

namespace ds {
class TypeRegistry;
void registerAnimationTypes(TypeRegistry& r); // Animator
} // namespace ds
