/*
 * Drives a search bar as a user would and checks its text against what its delegate hears. The bar
 * sits inside a screen view, and a recording delegate turns each callback into a string in one
 * ordered list, so a single comparison covers which callbacks came, in what order and with which
 * text. Typing starts editing by itself and goes in character by character, while setting the text
 * directly leaves the list empty.
 */
#include "platform/ui/search_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/text_field.h"
#include "platform/ui/text_limit.h"
#include "platform/ui/view.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

// Records what the bar tells its delegate, in order.
class RecordingSearchDelegate : public SearchBarDelegate {
  public:
    std::vector<std::string> events;

    void searchBarTextDidChange(SearchBar&, const std::string& searchText) override {
        events.push_back("change:" + searchText);
    }
    void searchBarSearchButtonClicked(SearchBar&) override { events.push_back("search"); }
    void searchBarTextDidBeginEditing(SearchBar&) override { events.push_back("begin"); }
    void searchBarTextDidEndEditing(SearchBar&) override { events.push_back("end"); }
};

class SearchBarTest : public vlm::testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        screen = View::make({0, 0, 320, 480});
        bar = SearchBar::make({0, 0, 320, 56});
        screen->addSubview(bar);
        delegate = std::make_shared<RecordingSearchDelegate>();
        bar->setDelegate(delegate);
    }

    std::shared_ptr<View> screen;
    std::shared_ptr<SearchBar> bar;
    std::shared_ptr<RecordingSearchDelegate> delegate;
};

TEST_F(SearchBarTest, TypingReportsEveryCharacterWithTheWholeText) {
    bar->type("Mı🌽");
    EXPECT_EQ(bar->text(), "Mı🌽");
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"begin", "change:M", "change:Mı", "change:Mı🌽"}));
}

// The limit counts characters (a surrogate pair once); a character past it is not taken
// and reports no change.
TEST_F(SearchBarTest, TypingStopsAtTheLimit) {
    // The default is read first, because the next call replaces it for this bar.
    EXPECT_EQ(maxLength(*bar), kDefaultMaxTextLength);
    setMaxLength(*bar, 3);
    bar->type("Mı🌽xyz");
    EXPECT_EQ(bar->text(), "Mı🌽");
    EXPECT_EQ(delegate->events.back(), "change:Mı🌽");
    // One "begin" and three changes make four; x, y and z come after the limit of 3 is reached and
    // add nothing.
    EXPECT_EQ(delegate->events.size(), 4u);
    // Deleting takes the whole 🌽 away and leaves two characters, so there is room for "a" but not
    // for "b".
    EXPECT_TRUE(bar->deleteBackward());
    bar->type("ab");
    EXPECT_EQ(bar->text(), "Mıa");
}

TEST_F(SearchBarTest, DeletingAndClearingReportTheChangeButSettingTextDoesNot) {
    bar->setText("ab🌽");
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_TRUE(bar->deleteBackward());
    EXPECT_EQ(bar->text(), "ab");
    bar->clear();
    EXPECT_EQ(bar->text(), "");
    bar->clear();
    EXPECT_FALSE(bar->deleteBackward());
    // Two events from five calls: deleting 🌽 gives "change:ab" and the first clear gives
    // "change:". The second clear and the last delete find an empty bar and stay silent.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"change:ab", "change:"}));
}

TEST_F(SearchBarTest, SearchKeyTellsTheDelegateAndKeepsTheText) {
    bar->type("x");
    bar->pressSearchButton();
    EXPECT_EQ(bar->text(), "x");
    EXPECT_EQ(delegate->events.back(), "search");
}

TEST_F(SearchBarTest, EndEditingOfTheScreenResignsTheBarOnce) {
    bar->setPlaceholder("Ara");
    EXPECT_EQ(bar->placeholder(), "Ara");
    EXPECT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(screen->endEditing(true));
    EXPECT_FALSE(bar->isFirstResponder());
    // Nothing is being edited any more, so the second call answers false and adds no second "end".
    EXPECT_FALSE(screen->endEditing(true));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(SearchBarTest, TextFieldTakingFocusEndsTheBarsEditing) {
    auto field = TextField::make({0, 60, 320, 30});
    screen->addSubview(field);
    bar->becomeFirstResponder();
    field->becomeFirstResponder();
    EXPECT_FALSE(bar->isFirstResponder());
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(SearchBarTest, DelegateGoneLeavesTypingWorking) {
    // With the recorder gone from the fixture there is no list left to compare, so the bar's own
    // text is the evidence that typing still works.
    delegate.reset();
    bar->type("abc");
    bar->pressSearchButton();
    EXPECT_EQ(bar->text(), "abc");
}

}  // namespace
}  // namespace vlm::ui
