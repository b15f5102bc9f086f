#pragma once
// Shares the configured door: captures the screen, fills the share template with the current
// door, hardware item, sliding system and colour at the tap, and once the picture is on disk hands
// both to the Android share chooser.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>

namespace ds {

class BeslagManager;
class CaptureOperation;
class DoorSizeChoice;
class CurrentConfiguration;
class SeriesManager;
class TypeRegistry;
class colorManager;
class schuifsysteemManager;

class NativeShare : public Component {
public:
    std::string ScreenshotName = "screenshot"; // base name of the screenshot files
    Ref<SeriesManager> seriesManager;
    Ref<BeslagManager> beslagManager;
    Ref<ds::schuifsysteemManager> _schuifsysteemManager;
    Ref<colorManager> ColorManager;
    Ref<DoorSizeChoice> doorSizeChoice; // the ordered size for "[maat]"; without it the catalogue's
    Ref<CurrentConfiguration> configuration; // the source of "[code]"

    // Bound to share buttons; text is the button's share template. Returns at once; the oldest
    // screenshots go, so that the ten newest stay with this one.
    void ShareScreenshotWithText(const std::string& text);
    // The template with "[deur]", "[beslag]", "[schuifBeslag]", "[kleur]", "[maat]" ("83 × 211,5 cm")
    // and "[code]" (the configuration's code) filled, in that order, every occurrence. A choice that
    // is missing leaves its placeholder empty (with a warning);
    // "[schuifBeslag]" without an active sliding system goes with the blank before it.
    std::string injectChoices(const std::string& text) const;
    // Builds the send intent and starts the chooser with an empty title; url takes no part.
    void Share(const std::string& shareText, const std::string& imagePath, const std::string& url,
               const std::string& subject);

private:
    // Polls for the picture every 0.05 s from the tap's own frame, then shares it, its sheet saving
    // it as saveName; ends with an error when the capture failed.
    Routine delayedShare(std::string screenShotPath, std::string text, std::string saveName,
                         std::shared_ptr<CaptureOperation> capture);
};

void registerNativeShare(TypeRegistry& registry);

} // namespace ds
