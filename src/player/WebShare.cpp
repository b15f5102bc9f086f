#include "player/WindowShare.h"

#include "host/ShareSheetOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <emscripten.h>

#include <filesystem>
#include <string>

namespace ds {
namespace {

// 1 when the browser's share facility takes a PNG file.
EM_JS(int, browserSharesFiles, (), {
    if (!navigator.canShare) return 0;
    try {
        return navigator.canShare({files: [new File([new Uint8Array(0)], 'doorsight.png', {type: 'image/png'})]}) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// Hands the picture and the text to the browser's share facility. When the browser refuses (not
// when the user cancels) the app's own sheet shows the share instead.
EM_JS(void, browserShare, (const char* textPtr, const char* titlePtr, const char* pathPtr, const char* namePtr, int id), {
    const text = UTF8ToString(textPtr), title = UTF8ToString(titlePtr), path = UTF8ToString(pathPtr);
    const name = UTF8ToString(namePtr) || path.substring(path.lastIndexOf('/') + 1);
    let data;
    try {
        const file = new File([FS.readFile(path)], name, {type: 'image/png'});
        data = {files: [file], text: text};
        if (title) data.title = title;
    } catch (e) {
        console.warn('doorsight: cannot read ' + path + ' to share it: ' + e);
        _doorsightShareRefused(id);
        return;
    }
    navigator.share(data).catch((e) => {
        if (e && e.name === 'AbortError') return;
        console.warn('doorsight: the browser did not share: ' + e);
        _doorsightShareRefused(id);
    });
});

// Offers the file as a download under the name; where it goes is the browser's choice.
EM_JS(void, downloadFile, (const char* pathPtr, const char* namePtr), {
    const path = UTF8ToString(pathPtr);
    const url = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'image/png'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = UTF8ToString(namePtr);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
});

// 0 when the page has no clipboard; a copy the browser refuses later is only logged.
EM_JS(int, copyToClipboard, (const char* textPtr), {
    const text = UTF8ToString(textPtr);
    if (!navigator.clipboard) {
        console.warn('doorsight: this page has no clipboard access');
        return 0;
    }
    navigator.clipboard.writeText(text).catch((e) => console.warn('doorsight: cannot copy the text: ' + e));
    return 1;
});

ShareSheetActions pageShareActions() {
    ShareSheetActions actions;
    actions.copyText = [](const std::string& text) { return copyToClipboard(text.c_str()) != 0; };
    actions.savePicture = [](const std::string& imagePath, const std::string& name) -> std::string {
        std::error_code ec;
        if (!std::filesystem::exists(imagePath, ec)) {
            logError("SHARE: cannot save the picture: " + imagePath + " is gone");
            return {};
        }
        downloadFile(imagePath.c_str(), name.c_str());
        return "Gedownload als " + name;
    };
    return actions;
}

// The share the browser is handling, for its sheet should the browser refuse it.
struct PendingShare {
    int id = 0;
    ShareSheetContent content;
};
PendingShare g_pending;

} // namespace

SharePresenter windowSharePresenter() {
    return [](const ShareSheetContent& content) {
        if (!browserSharesFiles()) {
            showShareSheet(content, pageShareActions());
            return;
        }
        g_pending = {g_pending.id + 1, content};
        browserShare(content.text.c_str(), content.title.c_str(), content.imagePath.c_str(), content.saveName.c_str(),
                     g_pending.id);
    };
}

} // namespace ds

// Called by the page between frames when the browser would not share.
extern "C" EMSCRIPTEN_KEEPALIVE void doorsightShareRefused(int id) {
    if (id != ds::g_pending.id) return;
    ds::Engine::guarded(nullptr, "the share sheet", [] { ds::showShareSheet(ds::g_pending.content, ds::pageShareActions()); });
}
