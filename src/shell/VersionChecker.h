#pragma once
// Writes the app's version into the label on its own object: "App versienummer: 1.21.58".
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace ds {

class Label;
class TypeRegistry;

class VersionChecker : public Component {
public:
    std::string versieIntroTekst = "App versienummer: ";

protected:
    void onStart() override;

private:
    // runtime state
    Ref<Label> text; // the label on this object, looked up before the first frame
};

void registerVersionChecker(TypeRegistry& registry);

} // namespace ds
