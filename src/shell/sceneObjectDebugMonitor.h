#pragma once
// Logs each lifecycle step of its object ("created", "enabled", "started", "disabled") and, where
// the step's flag is set, breaks into an attached debugger.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class sceneObjectDebugMonitor : public Component {
public:
    bool breakOnEnable = false;
    bool breakOnDisable = false;
    bool breakOnAwake = false; // when created
    bool breakOnStart = false;

protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

private:
    void report(const char* step, bool breakHere);
};

void registersceneObjectDebugMonitor(TypeRegistry& registry);

} // namespace ds
