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
// Shows the sheet; a content without a saveName takes the one named for this share, if any.
void presentShareSheet(const ShareSheetContent& content);
// The name the next share's picture is saved under from its sheet: the app knows what it shows,
// an Android send intent does not carry it. Taken by the next presentShareSheet.
void nameNextSharedPicture(std::string name);

} // namespace ds
