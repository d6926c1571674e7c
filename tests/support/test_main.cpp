#include <gtest/gtest.h>

#include "platform/ui/platform_main.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases (ctest counts them to choose the shards) needs no platform.
    if (!GTEST_FLAG_GET(list_tests)) {
        vlm::ui::initialisePlatform(argc, argv);
    }
    return RUN_ALL_TESTS();
}
