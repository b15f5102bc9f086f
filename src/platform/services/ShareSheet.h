#pragma once
// The system's share sheet. A share the app starts ends here, the emulated Android chooser's and
// the desktop's alike; the front-end installs what shows it (an overlay drawn by the app).
#include <functional>
#include <string>

namespace ds {

struct ShareSheetContent {
    std::string text;
    std::string imagePath; // a file path, no "file://"
    std::string title;     // the chooser's title, often empty
    std::string saveName;  // a file name for the picture saved from the sheet; empty: the picture's own
};

using SharePresenter = std::function<void(const ShareSheetContent&)>;

void setSharePresenter(SharePresenter presenter); // none: shares are only recorded
void presentShareSheet(const ShareSheetContent& content);

} // namespace ds
