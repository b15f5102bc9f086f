#pragma once
// What an input source reports on each poll: the raw state of the device at that moment. Input
// derives phases, movement and went-down/went-up edges from two successive polls.
#include "platform/math/Math.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace ds {

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

const char* screenOrientationName(ScreenOrientation o); // "Portrait", "LandscapeLeft", ...
const char* deviceOrientationName(DeviceOrientation o);

// Where the simulated phone is in the room and how it is held (see SimulatedPhone.h).
struct PhonePose {
    Vec3 position{0, 0, 0}; // metres from where the AR camera started
    float yawDegrees = 0;   // about the room's up axis, positive turns right
    float pitchDegrees = 0; // positive tilts the camera up
    Quat rotation() const;  // of the phone's camera in the room
};

enum MouseButton { kLeftMouseButton = 0, kRightMouseButton = 1, kMiddleMouseButton = 2 };

struct DeviceState {
    struct Contact {
        int fingerId = 0;
        Vec2 position{0, 0}; // pixels, origin at the screen's lower-left corner
    };
    // Fingers on the screen now. A source reports a finger that went down for at least one poll.
    std::vector<Contact> contacts;
    std::vector<int> cancelledFingers; // fingers the system took away since the last poll

    Vec2 mousePosition{0, 0};
    std::array<bool, 3> mouseButtons{}; // held: left, right, middle
    Vec2 mouseScroll{0, 0};             // wheel notches since the last poll: y > 0 away from the user, x > 0 right
    std::set<std::string> keysHeld;     // by name; "escape" is the back key

    PhonePose phone;
    DeviceOrientation orientation = DeviceOrientation::Portrait;
    Vec3 acceleration{0, -1, 0}; // in units of gravity; upright portrait reads about (0, -1, 0)
    bool gyroSupported = true;
    Quat attitude{1, 0, 0, 0};
    Vec3 rotationRate{0, 0, 0}; // radians per second about the device's axes

    int screenWidth = 1080;
    int screenHeight = 1920;
    float screenDpi = 420;
    ScreenOrientation screenOrientation = ScreenOrientation::Portrait;
};

// Where input comes from: a script (tests, headless runs), the window, or a replay.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual DeviceState poll() = 0; // called once per frame, at the input phase
};

} // namespace ds
