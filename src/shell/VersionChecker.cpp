/*
 * Builds the version text once at start and puts it in the label found on the same object; without
 * a label it logs a warning and stops.
 */
#include "shell/VersionChecker.h"

#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/ui/Label.h"

namespace ds {

void VersionChecker::onStart() {
    text = getComponent<Label>();
    if (!text) {
        logWarning("No text component for version number found. Derp", this);
        return;
    }
    // Version "1.21" with code 58 ends in "1.21.58".
    text->text = versieIntroTekst + Application::version() + "." + std::to_string(Application::androidVersionCode());
}

void registerVersionChecker(TypeRegistry& r) {
    r.add<VersionChecker>("VersionChecker").field("versieIntroTekst", &VersionChecker::versieIntroTekst);
}

} // namespace ds
