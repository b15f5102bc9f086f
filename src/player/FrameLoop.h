#pragma once
// The window's frame loop: frame() is called once per displayed frame until it returns false.
// On the desktop the call returns when the loop has ended. In the browser the page's animation
// frames drive it and the call returns at once, so frame() must own, or share ownership of,
// everything it touches.
#include <functional>

namespace ds {

void runFrameLoop(std::function<bool()> frame);

} // namespace ds
