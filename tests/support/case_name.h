#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vlm::testing {

// Names the cases of a TEST_P table whose values are structs with a `name` field:
//   INSTANTIATE_TEST_SUITE_P(Cases, LoginViewControllerCheckTest, ::testing::Values(...),
//                            CaseName{});
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

// Prints such a case by its name in gtest's messages. gtest finds it by argument-dependent
// lookup: a test file whose case structs live in another namespace brings it there with
// `using vlm::testing::PrintTo;`.
template <class Case>
requires requires(const Case& tested) {
    std::string(tested.name);
}
void PrintTo(const Case& tested, std::ostream* out) {
    *out << tested.name;
}

}  // namespace vlm::testing
