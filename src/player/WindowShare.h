#pragma once
// How a share reaches the user of the window player: the app's own share sheet with "copy text"
// and "save picture" on the desktop; in the browser the page's share facility, where it takes
// files, else that sheet with the picture saved as a download.
#include "platform/services/ShareSheet.h"

namespace ds {

SharePresenter windowSharePresenter();

} // namespace ds
