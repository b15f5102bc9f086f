/*
 * Fills a missing saveName from the pending name and passes a copy of the content to the installed
 * presenter, if there is one.
 */
#include "platform/services/ShareSheet.h"

namespace ds {
namespace {

SharePresenter& presenter() {
    static SharePresenter p;
    return p;
}

std::string& nextPictureName() {
    static std::string name;
    return name;
}

} // namespace

void setSharePresenter(SharePresenter p) { presenter() = std::move(p); }

void nameNextSharedPicture(std::string name) { nextPictureName() = std::move(name); }

void presentShareSheet(const ShareSheetContent& content) {
    ShareSheetContent shown = content;
    if (shown.saveName.empty()) shown.saveName = nextPictureName();
    // Cleared even when unused, so a name cannot stick to a later share.
    nextPictureName().clear();
    if (presenter()) presenter()(shown);
}

} // namespace ds
