/*
 * Pastes 100000 digits into fields built by makeField and compares what stays with the limit
 * expected for the field's name. One test body runs for each pair of name and limit in the table.
 */
#include "Velmorandi/widgets/field_limits.h"

#include <gtest/gtest.h>

#include "Velmorandi/widgets/view_factory.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_limit.h"
#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"

namespace vlm::widgets {
namespace {

using vlm::testing::CaseName;
using vlm::testing::PrintTo;

struct Case {
    const char* name;
    std::size_t limit;
};

class FieldLimitsTest : public vlm::testing::PlatformTest,
                        public ::testing::WithParamInterface<Case> {};

// Every form field is made with its bound; a huge paste leaves only that many characters.
TEST_P(FieldLimitsTest, FormFieldTakesOnlyItsBoundOfAHugePaste) {
    // Only the name differs between runs, so a different limit can come from nothing else.
    auto field = makeField(GetParam().name, {0, 0, 300, 40}, "", false);
    EXPECT_EQ(ui::maxLength(*field), GetParam().limit);
    // A refused paste ends the run here, since the text compared below would say nothing about
    // trimming.
    ASSERT_TRUE(field->paste(std::string(100000, '5')));
    EXPECT_EQ(field->text(), std::string(GetParam().limit, '5'));
}

// txtSomethingNew has no number of its own here: it expects the general kDefaultMaxTextLength.
INSTANTIATE_TEST_SUITE_P(Fields, FieldLimitsTest,
                         ::testing::Values(Case{"txtName", 60}, Case{"txtMail", 254},
                                           Case{"txtRegisterPhone", 32}, Case{"txtLoginCode", 16},
                                           Case{"tcKimlikText", 11}, Case{"vergiNoText", 11},
                                           Case{"bayiAdiText", 100}, Case{"txtFarmSize", 10},
                                           Case{"txtSomethingNew", ui::kDefaultMaxTextLength}),
                         CaseName{});

}  // namespace
}  // namespace vlm::widgets
