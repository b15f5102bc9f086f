#pragma once
// Reading the values of a flow file with located errors: every reader throws FlowSyntaxError with
// the node's line and what was expected.
#include "platform/math/Math.h"

#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace ds {

class FlowSyntaxError : public std::runtime_error {
public:
    FlowSyntaxError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
    int line; // 1-based; 0 when unknown
};

int lineOf(const YAML::Node& node); // 1-based; 0 when unknown
[[noreturn]] void syntaxError(const YAML::Node& node, const std::string& message);
// How a node reads in messages: "a list [1, 2]", "a map {a: 1}", "the text \"x\"".
std::string shown(const YAML::Node& node);
// The node in one line of flow style, as the step lines print it.
std::string flowText(const YAML::Node& node);

// A step's value; a bare step without one throws with line 0, which the step's own line replaces.
YAML::Node required(const YAML::Node& arg, const std::string& what, const std::string& expected);
std::string inQuotes(const std::string& text); // "\"text\"", for messages

// A map with only these keys; `what` names it in the message ("tapOn takes text, id, path, ...").
void requireMap(const YAML::Node& node, const std::string& what);
void onlyKeys(const YAML::Node& node, std::initializer_list<const char*> keys, const std::string& what);
YAML::Node member(const YAML::Node& map, const char* key, const std::string& what); // required

// Numbers have a range: a value no phone or user could give is a mistake in the flow, and one past
// a float's range would turn into infinity or a frame count that never ends.
inline constexpr double kMaxFlowSeconds = 3600;   // app time of one wait, gesture or time-out
inline constexpr long long kMaxFlowFrames = 216000; // an hour at 60 frames a second
inline constexpr double kMaxFlowPixels = 100000;  // coordinates and distances on the screen
inline constexpr double kMaxFlowNumber = 1e6;     // any other number

std::string readText(const YAML::Node& node, const std::string& what);
double readNumber(const YAML::Node& node, const std::string& what); // within +-kMaxFlowNumber
double readNumberIn(const YAML::Node& node, const std::string& what, double lowest, double highest);
double readSeconds(const YAML::Node& node, const std::string& what); // 0 to kMaxFlowSeconds
long long readCount(const YAML::Node& node, const std::string& what, long long most); // a whole number 0 to most
bool readBool(const YAML::Node& node, const std::string& what);
// A list of exactly n numbers (n of 2, 3 or 4), each within +-limit.
Vec2 readVec2(const YAML::Node& node, const std::string& what, double limit = kMaxFlowNumber);
Vec3 readVec3(const YAML::Node& node, const std::string& what, double limit = kMaxFlowNumber);
Quat readQuat(const YAML::Node& node, const std::string& what); // [x, y, z, w], not all 0

// A scalar or list as JSON: plain true/false, null and numbers become those; anything quoted or
// other text a string.
nlohmann::json toJson(const YAML::Node& node);

} // namespace ds
