#pragma once
// `doorsight lint-ui SCENE [--device PROFILE]`: starts the scene headless as a flow would, lets it
// settle, and prints each UI lint problem as "rule path: what". Exit code 0 when clean, 1 with
// problems, 2 when the scene does not start.
#include <iosfwd>
#include <memory>
#include <string>

namespace ds {

class DeviceProfile;

int runUiLint(const std::string& scene, std::shared_ptr<const DeviceProfile> device, std::ostream& out);

} // namespace ds
