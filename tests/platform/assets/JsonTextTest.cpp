/*
 * Checks that JSON parsing accepts comments, rejects malformed, overflowing or too deeply nested
 * text with a message giving line and column, and reports repeated keys by path. One test runs a
 * table of texts through the overload that fills a plain error string; the other uses the overload
 * that keeps key order and collects the duplicates.
 */
#include "platform/assets/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ds {
namespace {

// nested(3) gives "[[[]]]", so depth is the number of lists open at the innermost point.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonText, CommentsAreAllowedAndEveryFailureIsALocatedErrorText) {
    struct Case {
        std::string text;
        bool valid;
        std::string error; // a piece of the message
    };
    const Case cases[] = {
        {"// a colour\n{ /* red */ \"color\": [1, 0, 0] }", true, ""},
        {"{\"color\": ", false, "parse error at line 1, column 11: syntax error"},
        {"", false, "parse error at line 1, column 1"},
        {"{\n \"size\": 1e400}", false, "line 2, column 10: number overflow parsing '1e400'"},
        // deep values would overflow the stack of whatever walks them later
        {nested(kMaxJsonDepth), true, ""},
        {nested(50000), false, "line 1, column 513: lists and objects nested deeper than 512 levels"},
        {"{\"a\": \"[[[[\" /* [[[[ */, \"b\": " + nested(kMaxJsonDepth - 1) + "}", true, ""},
        // a NUL byte is not the end of the text
        {std::string("{\"a\": 1\0}", 9), false, "line 1, column 8: syntax error while parsing object - unexpected NUL byte"},
    };
    for (const Case& c : cases) {
        nlohmann::json j;
        std::string error;
        EXPECT_EQ(parseJsonText(c.text, j, error), c.valid) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text.substr(0, 40) << ": " << error;
    }
}

TEST(JsonText, OrderedTextListsRepeatedKeysByPath) {
    nlohmann::ordered_json j;
    JsonTextError error;
    std::vector<std::vector<std::string>> duplicates;
    // more than 16 keys: the large-object index finds the repeat too
    std::string many = "{";
    for (int i = 0; i < 20; ++i) many += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    many += "\"k3\": 33}";
    ASSERT_TRUE(parseJsonText(R"({"b": 1, "list": [0, {"x": 1, "x": 2}], "many": )" + many + R"(, "b": 2})", j, error,
                              duplicates));
    // A path runs from the root to the repeated key, with list indexes as text: the second x
    // inside list[1] gives list, 1, x. Entries follow the order of the repeats in the text, so the
    // outer b comes last.
    EXPECT_EQ(duplicates, (std::vector<std::vector<std::string>>{{"list", "1", "x"}, {"many", "k3"}, {"b"}}));
    EXPECT_EQ(j.dump(), R"({"b":2,"list":[0,{"x":2}],"many":)" + nlohmann::ordered_json::parse(many).dump() + "}")
        << "keys in file order, the later value kept";
}

} // namespace
} // namespace ds
