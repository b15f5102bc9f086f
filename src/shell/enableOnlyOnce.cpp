/*
 * Decides at start whether a help object still has to be shown, and which of its two variants. The
 * settings store holds the only record of an earlier showing, so the decision outlives the
 * component.
 */
#include "shell/enableOnlyOnce.h"

#include "placement/ARManager.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/SettingsStore.h"

namespace ds {

namespace {
constexpr int kDisplayed = 1;
} // namespace

void enableOnlyOnce::onStart() {
    SettingsStore& settings = SettingsStore::shared();
    if (settings.getInt(identifier, 0) == kDisplayed) return;
    // With the flag off nothing is recorded here, and the help returns at each start until
    // setDisplayed is called.
    if (AutomaticallySetDisplayed) settings.setInt(identifier, kDisplayed);
    // the variant of the phone's mode: a phone that cannot place on the floor is not told to tap it
    showHelp();
}

void enableOnlyOnce::setDisplayed() { SettingsStore::shared().setInt(identifier, kDisplayed); }

// Without the key, getInt falls back to 0, which is not kDisplayed, so onStart goes on to
// showHelp.
void enableOnlyOnce::resetDisplayed() { SettingsStore::shared().deleteKey(identifier); }

// Neither reads nor writes the mark, so it can be called again after the help was displayed.
// Either support flag alone is enough for the targetArKit variant.
void enableOnlyOnce::showHelp() {
    if (!requireSet(*this, &enableOnlyOnce::arManager)) return;
    if (arManager->arCoreSupport || arManager->trackerGroundSupport) setActiveRef(*this, &enableOnlyOnce::targetArKit, true);
    else setActiveRef(*this, &enableOnlyOnce::target, true);
}

void registerenableOnlyOnce(TypeRegistry& r) {
    r.add<enableOnlyOnce>("enableOnlyOnce")
        .field("identifier", &enableOnlyOnce::identifier)
        .field("target", &enableOnlyOnce::target, Required)
        .field("targetArKit", &enableOnlyOnce::targetArKit, Required)
        .field("AutomaticallySetDisplayed", &enableOnlyOnce::AutomaticallySetDisplayed)
        .field("arManager", &enableOnlyOnce::arManager, Required)
        .operation("setDisplayed", &enableOnlyOnce::setDisplayed)
        .operation("resetDisplayed", &enableOnlyOnce::resetDisplayed)
        .operation("showHelp", &enableOnlyOnce::showHelp);
}

} // namespace ds
