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
    std::function<void(const std::string& text)> copyText;                // none: no "copy text" button
    std::function<std::string(const std::string& imagePath)> savePicture; // returns where it went, empty on failure
};

inline constexpr const char* kShareSheetName = "Share sheet";

// Builds the sheet in the current engine's scene; the close button destroys it. Null without an engine.
GameObject* showShareSheet(const ShareSheetContent& content, const ShareSheetActions& actions = {});

// Makes every share of the app show the sheet.
void installShareSheetOverlay(ShareSheetActions actions = {});

} // namespace ds
