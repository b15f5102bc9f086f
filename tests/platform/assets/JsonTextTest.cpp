#include "platform/assets/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ds {
namespace {

TEST(JsonText, CommentsAreAllowedAndEveryFailureIsAnErrorText) {
    struct Case {
        const char* text;
        bool valid;
        const char* errorPart; // a piece of the parser's message
    };
    const Case cases[] = {
        {"// a colour\n{ /* red */ \"color\": [1, 0, 0] }", true, ""},
        {"{\"color\": ", false, "parse error"},
        {"", false, "parse error"},
        {"{\"size\": 1e400}", false, "number overflow"}, // the parser throws a different kind for this
    };
    for (const Case& c : cases) {
        nlohmann::json j;
        std::string error;
        EXPECT_EQ(parseJsonText(c.text, j, error), c.valid) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << ": " << error;
    }
}

} // namespace
} // namespace ds
