#pragma once
// The share sheet the app draws over the frame when a share starts: the picture, the text, a close
// control, and "copy text" / "save picture" where the front-end offers them. Built from ordinary UI
// objects in the current scene, so taps, flows and screenshots see it like any other screen.
#include "platform/services/ShareSheet.h"

#include <functional>
#include <string>

namespace ds {

class GameObject;

struct ShareSheetActions {
    // none: no "copy text" button; returns false when the text could not be copied
    std::function<bool(const std::string& text)> copyText;
    // none: no "save picture" button; saves the picture under the name and returns what the sheet
    // tells the user (where it went, as far as the front-end knows), empty on failure
    std::function<std::string(const std::string& imagePath, const std::string& name)> savePicture;
};

inline constexpr const char* kShareSheetName = "Share sheet";

// Builds the sheet in the current engine's scene; the close button destroys it. Null without an engine.
GameObject* showShareSheet(const ShareSheetContent& content, const ShareSheetActions& actions = {});

// What makes a share show the sheet, for setSharePresenter.
SharePresenter shareSheetPresenter(ShareSheetActions actions = {});

} // namespace ds
