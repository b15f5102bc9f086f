#pragma once
// Hides its object when it is created within `startTreshold` seconds of the app's start: objects
// of the first scene are hidden, those of scenes loaded later are left as they are.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class hideOnStart : public Component {
public:
    float startTreshold = 0.1f; // seconds

protected:
    void onCreate() override;
};

void registerhideOnStart(TypeRegistry& registry);

} // namespace ds
