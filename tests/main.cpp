#include "player/AppTypes.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ds::registerAllTypes();
    return RUN_ALL_TESTS();
}
