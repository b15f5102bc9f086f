#pragma once
// A component for the monkey's tests. It misbehaves on the frame it is told: logs an error, brings
// the process down or quits the app (once a run). "input" logs, once each, what the monkey did to
// the device. The monkey's run is a process of its own: the test binary's main() registers it there.
#include "platform/core/Component.h"

#include <set>
#include <string>

namespace ds::test {

class MonkeyTestProbe : public Component {
public:
    std::string fault = "none"; // none, error, crash, quit, input
    int frame = 5;

protected:
    void onUpdate() override;

private:
    void noteInput();
    void note(bool happened, const std::string& what);
    std::set<std::string> noted;
    static inline bool quitOnce = false; // in the monkey's process, across app starts
};

void registerMonkeyTestProbe();

} // namespace ds::test
