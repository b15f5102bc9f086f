/*
 * Passes each share to the one installed presenter; with an empty one, presenting does nothing.
 */
#include "platform/services/ShareSheet.h"

namespace ds {
namespace {

SharePresenter& presenter() {
    static SharePresenter p;
    return p;
}

} // namespace

void setSharePresenter(SharePresenter p) { presenter() = std::move(p); }

void presentShareSheet(const ShareSheetContent& content) {
    if (presenter()) presenter()(content);
}

} // namespace ds
