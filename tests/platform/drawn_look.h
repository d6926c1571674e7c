#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/ui/view.h"

namespace vlm::testing {

// The view as drawn now, as a digest of its PNG (written under folder): equal looks give equal
// digests, so a test compares what a person would see at two moments.
inline std::string drawnLook(const ui::View& view, const std::string& folder) {
    const auto path = folder + "/look.png";
    EXPECT_TRUE(view.grabToFile(path));
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::to_string(std::hash<std::string>{}(bytes.str()));
}

}  // namespace vlm::testing
