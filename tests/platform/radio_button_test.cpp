/*
 * Checks how radio buttons select, alone and in groups, and when they run their actions. The
 * fixture puts three buttons on a panel, and each button's action appends its index and the
 * selection at that moment to a shared record. Comparing the record with the final selection
 * separates changes made by taps, which report, from changes made by code, which do not.
 */
#include "platform/ui/radio_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

class RadioButtonTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        panel = View::make({0, 0, 320, 200});
        for (int i = 0; i < 3; ++i) {
            auto radio = RadioButton::make({0, 40.0 * i, 300, 30}, "İzin " + std::to_string(i + 1));
            panel->addSubview(radio);
            // The selection is read inside the action, so an entry such as "0:x--" also shows that
            // the button's state had changed before its action ran.
            radio->addAction([this, i] { taps.push_back(std::to_string(i) + ":" + selection()); });
            radios.push_back(radio);
        }
    }

    // The selection as a person sees it, e.g. "-x-".
    std::string selection() const {
        std::string marks;
        for (const auto& radio : radios) {
            marks += radio->isSelected() ? "x" : "-";
        }
        return marks;
    }

    std::shared_ptr<View> panel;
    std::vector<std::shared_ptr<RadioButton>> radios;
    std::vector<std::string> taps;
};

TEST_F(RadioButtonTest, ButtonsOutsideAGroupToggleOnTheirOwn) {
    radios[0]->tap();
    radios[2]->tap();
    radios[0]->tap();
    EXPECT_EQ(selection(), "--x");
    // The second tap on button 0 turns it off again, while button 2 stays on throughout.
    EXPECT_EQ(taps, (std::vector<std::string>{"0:x--", "2:x-x", "0:--x"}));
}

TEST_F(RadioButtonTest, TappingInAGroupSelectsOnlyThatButton) {
    RadioButton::group(radios);
    radios[0]->tap();
    radios[1]->tap();
    // Tapping the selected button of a group does not clear it, yet its action still runs, hence
    // the repeated "1:-x-" entry.
    radios[1]->tap();
    EXPECT_EQ(selection(), "-x-");
    EXPECT_EQ(taps, (std::vector<std::string>{"0:x--", "1:-x-", "1:-x-"}));
}

TEST_F(RadioButtonTest, SelectingFromCodeKeepsTheGroupExclusiveWithoutActions) {
    RadioButton::group(radios);
    radios[2]->setSelected(true);
    radios[0]->setSelected(true);
    EXPECT_EQ(selection(), "x--");
    // Code may leave a group with nothing selected, which a tap cannot do.
    radios[0]->setSelected(false);
    EXPECT_EQ(selection(), "---");
    EXPECT_TRUE(taps.empty());
}

TEST_F(RadioButtonTest, RegroupingTakesButtonsOutOfTheirOldGroup) {
    RadioButton::group(radios);
    RadioButton::group({radios[0], radios[1]});
    // A button left behind by regrouping counts itself as its one remaining member, so selecting
    // it no longer affects buttons 0 and 1.
    EXPECT_EQ(radios[2]->groupMembers().size(), 1u);
    radios[2]->setSelected(true);
    radios[0]->setSelected(true);
    EXPECT_EQ(selection(), "x-x");
}

TEST_F(RadioButtonTest, HiddenOrDisabledButtonIgnoresTaps) {
    radios[0]->setHidden(true);
    radios[1]->setUserInteractionEnabled(false);
    radios[0]->tap();
    radios[1]->tap();
    EXPECT_EQ(selection(), "---");
    EXPECT_TRUE(taps.empty());
}

}  // namespace
}  // namespace vlm::ui
