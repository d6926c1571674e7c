#include <gtest/gtest.h>

#include "platform/ui/platform_main.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    vlm::ui::initialisePlatform(argc, argv);
    return RUN_ALL_TESTS();
}
