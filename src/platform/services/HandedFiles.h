#pragma once
// Files handed to the app from outside it: dropped on the window or the page, or chosen in the
// browser's own file chooser. The front-end hands them in (main thread); the app takes them where
// it can use them, so a file dropped while that screen is away waits for it.
#include <functional>
#include <string>
#include <vector>

namespace ds {

void handFileToApp(std::string path);
std::vector<std::string> takeHandedFiles(); // oldest first; the queue is empty after
void forgetHandedFiles();                   // for tests and a new app start

// What opens the system's own chooser of pictures, where the front-end has one (the browser's); the
// file chosen comes in through handFileToApp. None installed: the app shows its own picker.
void setSystemPictureChooser(std::function<void()> chooser);
bool openSystemPictureChooser(); // false when none is installed

} // namespace ds
