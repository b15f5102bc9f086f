#include "player/WindowPictureChooser.h"

#ifdef __EMSCRIPTEN__
#include "platform/services/HandedFiles.h"

#include <emscripten.h>

#include <filesystem>
#include <string>

namespace {

// The page's hook (web/doorsight-pre.js); the browser lets a file chooser open only shortly after
// the user's tap, which the frame that runs this follows.
EM_JS(void, openPageFileChooser, (), {
    if (Module.doorsightChooseFile) Module.doorsightChooseFile();
});

} // namespace
#endif

namespace ds {

std::function<void()> windowPictureChooser() {
#ifdef __EMSCRIPTEN__
    return [] { openPageFileChooser(); };
#else
    return {};
#endif
}

} // namespace ds

#ifdef __EMSCRIPTEN__
// Called by the page once it has written a chosen or dropped file as the one file of the folder
// /tmp/handed/<number>; here, beside the chooser, so that the linker keeps it.
extern "C" EMSCRIPTEN_KEEPALIVE void doorsightFileHanded(int number) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp/handed/" + std::to_string(number), ec))
        if (entry.is_regular_file(ec)) ds::handFileToApp(entry.path().string());
}
#endif
