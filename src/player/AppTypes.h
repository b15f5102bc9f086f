#pragma once

namespace ds {
// The central registration list: every component type scene data can name.
void registerAllTypes();
} // namespace ds
