#pragma once
namespace ds {
class TypeRegistry;
void registerUiTypes(TypeRegistry& r); // canvas, elements, button, scroll view
} // namespace ds
