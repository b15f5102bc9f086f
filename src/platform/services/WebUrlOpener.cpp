#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"

#include <emscripten.h>

namespace ds {
namespace {

// A new tab for the URL; a file:// URL names a file of the page's own file system (the brochure
// copy), which the tab gets as a blob. 1 when the tab opened, 0 when the browser blocked it, -1 when
// the file cannot be read.
EM_JS(int, openInNewTab, (const char* urlText), {
    let url = UTF8ToString(urlText);
    if (url.startsWith('file://')) {
        const path = decodeURIComponent(url.substring('file://'.length));
        let bytes;
        try {
            bytes = FS.readFile(path);
        } catch (e) {
            return -1;
        }
        const type = path.endsWith('.pdf') ? 'application/pdf' : path.endsWith('.png') ? 'image/png' : 'application/octet-stream';
        url = URL.createObjectURL(new Blob([bytes], {type: type}));
        const blobUrl = url;
        setTimeout(() => URL.revokeObjectURL(blobUrl), 60000); // the tab has loaded it by then
    }
    const tab = window.open(url, '_blank');
    if (!tab) return 0;
    tab.opener = null; // the opened page cannot reach back into the app
    return 1;
});

} // namespace

void openUrlWithSystem(const std::string& url) {
    const int opened = openInNewTab(url.c_str());
    if (opened < 0) logError("cannot open " + url + ": the file cannot be read");
    else if (opened == 0) logWarning("the browser did not open a tab for " + url + " (a pop-up blocker?)");
}

} // namespace ds
