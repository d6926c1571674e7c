/*
 * Drives a text field by typing, pasting, deleting and setText(), with a delegate that can refuse
 * an edit, and records the text at every editing-changed report.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/text_field.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

// Refuses the letter "x", as a screen's delegate may.
class NoXDelegate : public TextFieldDelegate {
  public:
    bool textFieldShouldChangeCharacters(TextField&, std::size_t, std::size_t,
                                         const std::string& replacement) override {
        return replacement != "x";
    }
};

class TextFieldEditingChangedTest : public vlm::testing::PlatformTest {};

TEST_F(TextFieldEditingChangedTest, EveryAcceptedEditReportsTheNewTextButCodeDoesNot) {
    auto field = TextField::make({0, 0, 100, 30});
    auto delegate = std::make_shared<NoXDelegate>();
    field->setDelegate(delegate);
    std::vector<std::string> seen;
    field->addEditingChangedAction([&] { seen.push_back(field->text()); });

    // Letters are handled one at a time: "a" is reported, "x" is refused without a report, and "b"
    // then gives "ab".
    field->type("axb");
    // A paste reports once for the whole piece, not once per letter.
    field->paste("cd");
    field->deleteBackward();
    field->setText("by code");
    // Empties the field without a report, which sets up the deletion below.
    field->setText("");
    field->deleteBackward();  // nothing left to delete

    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "abcd", "abc"}));
}

}  // namespace
}  // namespace vlm::ui
