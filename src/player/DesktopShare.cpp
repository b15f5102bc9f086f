#include "player/WindowShare.h"

#include "host/ShareSheetOverlay.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ds {
namespace {

// Where "save picture" puts a shared screenshot: the desktop's pictures folder.
std::string picturesFolder() {
    // An empty variable counts as unset. With no XDG value and HOME at /home/me the result is
    // /home/me/Pictures.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Pictures";
    return defaultPersistentDataPath() + "/Pictures";
}

} // namespace

SharePresenter windowSharePresenter() {
    ShareSheetActions actions;
    actions.copyText = [](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) == 0) return true;
        logError(std::string("SHARE: cannot copy the text: ") + SDL_GetError());
        return false;
    };
    actions.savePicture = [](const std::string& imagePath, const std::string& name) -> std::string {
        const std::string folder = picturesFolder();
        const std::string target = folder + "/" + name;
        Bytes bytes;
        std::string error = readAllBytes(imagePath, bytes);
        if (error.empty() && !createDirectory(folder)) error = "cannot create " + folder;
        if (error.empty()) error = writeAllBytes(target, bytes);
        if (!error.empty()) {
            logError("SHARE: cannot save the picture: " + error);
            return {};
        }
        return "Opgeslagen in " + target;
    };
    return shareSheetPresenter(std::move(actions));
}

} // namespace ds
