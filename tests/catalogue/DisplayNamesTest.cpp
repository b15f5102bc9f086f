#include "catalogue/DisplayNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ds {
namespace {

TEST(DisplayNames, DoorNameRules) {
    struct Case {
        std::string sceneName;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"Linden", "Linden"},                          // no rule applies
        {"Plain door 3", "Plain door 3"},
        {"VTM01", "VTM 01"},                           // model code then digits: one space
        {"VTN12", "VTN 12"},
        {"VTP7", "VTP 7"},
        {"VTM_01", "VTM 01"},                          // underscore, then the code rule's blank: one kept
        {"Kestrel_VTN_3", "Kestrel VTN 3"},
        {"E01", "E 01"},
        {"VTPE0", "VTP E 0"},                          // two rules in one name
        {"GIL", "glas-in-lood"},                       // the rule's trailing blank ends the name: trimmed
        {"Quill_GIL_4", "Quill glas-in-lood 4"},
        {"FacetBlank", "Facet Blank"},
        {"FacetSatinato", "Facet Satinato"},
        {"CanaleMat", "Canal\u00e9 Mat"},
        {"CanaleBlank", "Canal\u00e9 Blank"},
        {"Door_BV30min", "Door BV 30 min."},           // a blank before the rule's own leading blank
        {"Linden_VTNBV30min", "Linden VTN BV 30 min."}, // two rules that each bring a blank
        {"DoorBV30min", "Door BV 30 min."},
        {"VTMVTM", "VTM VTM"},                         // every occurrence, no rescanning of inserted text
        {"vtm01", "vtm01"},                            // case-sensitive
        {"_Door__3_", "Door 3"},                       // blanks at the ends go, runs become one
        {"__", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(friendlyDoorName(c.sceneName), c.shown) << c.sceneName;
}

} // namespace
} // namespace ds
