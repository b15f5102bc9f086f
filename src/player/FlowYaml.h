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

std::string readText(const YAML::Node& node, const std::string& what);
double readNumber(const YAML::Node& node, const std::string& what);
double readSeconds(const YAML::Node& node, const std::string& what); // a number >= 0
long long readCount(const YAML::Node& node, const std::string& what); // an integer >= 0
bool readBool(const YAML::Node& node, const std::string& what);
// A list of exactly n numbers (n of 2, 3 or 4).
Vec2 readVec2(const YAML::Node& node, const std::string& what);
Vec3 readVec3(const YAML::Node& node, const std::string& what);
Quat readQuat(const YAML::Node& node, const std::string& what); // [x, y, z, w]

// A scalar or list as JSON: plain true/false, null and numbers become those; anything quoted or
// other text a string.
nlohmann::json toJson(const YAML::Node& node);

} // namespace ds
