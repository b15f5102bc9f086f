#include "support/Reflection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ds {
namespace {

using Names = std::vector<std::string>;

// Scene files name these fields; their order is the declaration order that dumps and editors show.
TEST(OptionsReflection, SceneFieldsInDeclarationOrder) {
    struct Case {
        std::string type;
        Names fields;
    };
    const std::vector<Case> cases = {
        {"optieKeuzeManager",
         {"draairichtingObject", "schuifSystemenObject", "schuifSystemenAll", "schuifSystemenVesper",
          "draaiRichtingTransform", "draaiRichtingScrollContent", "schuifSystemenScrollContent", "arManager",
          "schuifSysteemManager", "seriesManager", "slidingDoorChoises"}},
        {"schuifsysteemManager", {"Rune", "Sable", "Tarn", "Wren", "Yarrow", "Cobalt"}},
        {"SchuifSysteem", {"isVesperCompatible", "isRVS"}},
        {"hingeOrPivot", {"seriesManager", "hingeChoice", "pivotChoice"}},
    };
    for (const Case& c : cases) EXPECT_EQ(test::registeredFieldNames(c.type), c.fields) << c.type;
}

} // namespace
} // namespace ds
