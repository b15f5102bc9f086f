#pragma once
// The system's own chooser of a picture for the window player: in the browser the page's file
// chooser (<input type=file>), whose file, like one dropped on the page, is handed to the app
// (handFileToApp); on the desktop none, and the app shows its own picker.
#include <functional>

namespace ds {

std::function<void()> windowPictureChooser(); // empty on the desktop

} // namespace ds
