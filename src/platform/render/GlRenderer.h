#pragma once
// The OpenGL ES 3.0 renderer. Frames are drawn into an offscreen framebuffer of the device's screen
// size, in a window and headless alike, so both give the same picture.
#include "platform/render/Renderer.h"

#include <memory>

namespace ds {

// Needs a current GL ES 3 context (see GlContext.h) for its whole life. Null (logged) on failure.
std::unique_ptr<Renderer> createGlRenderer();

} // namespace ds
