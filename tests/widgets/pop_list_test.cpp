/*
 * Drives the drop-down list through a small screen that opens it from a button, closes it on a
 * second tap and records what it hears as delegate. The tests open the list through the screen,
 * act on its table, then check frames, the button's title and arrow, and the record. The order
 * matters: a choice has to write the title and index and start closing before the delegate is
 * called. The screen drops its reference on closing, so tests keep their own shared_ptr to look at
 * a closed list.
 */
#include "Velmorandi/widgets/pop_list.h"

#include "platform/ui/button.h"
#include "platform/ui/view.h"
#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"

namespace vlm::testing {
namespace {

using vlm::testing::CaseName;
using vlm::testing::PrintTo;

using widgets::PopList;

// A small screen with one drop-down button, following the calling order of the screens
// that use the list: a tap while a list is open only closes it; a choice drops the
// screen's reference first.
class DropDownScreen : public widgets::PopListDelegate,
                       public std::enable_shared_from_this<DropDownScreen> {
  public:
    DropDownScreen() {
        root = ui::View::make({0, 0, 375, 667});
        button = ui::Button::make({20, 100, 200, 40});
        button->setTitle("Şehir Seçiniz");
        button->setImage(ui::Image::filled({12, 8}, ui::Color::black()));
        root->addSubview(button);
    }

    void selectCity() {
        // With no titles nothing opens, and dropDown stays null.
        if (titles.empty())
            return;
        if (dropDown) {
            // The list has to be told to close before rel() clears the pointer used for the call.
            dropDown->hideDropDown(button);
            rel();
            return;
        }
        dropDown = PopList::showDropDown(button, height, titles, images, direction);
        // Delegate and tag are set on the returned list, so they are in place before a row can be
        // chosen. shared_from_this works because SetUp makes the screen with make_shared.
        dropDown->delegate = shared_from_this();
        dropDown->setTag(101);
    }

    void rel() { dropDown.reset(); }

    void popListDelegateMethod(PopList& list) override {
        rel();
        // list is read after rel() has given up the screen's reference, so another owner has to
        // keep it alive; in the tests that is the pointer returned by open(). The values are
        // copied at this moment to show what was already done when the delegate was called.
        heard.push_back({list.tag(), list.selectedIndex,
                         button->titleForState(ui::ControlState::Normal), list.frame().height});
    }

    struct Heard {
        int tag;
        std::int64_t selectedIndex;
        std::string buttonTitle;
        double listHeight;
    };

    std::shared_ptr<ui::View> root;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<PopList> dropDown;
    std::vector<std::string> titles{"Adana", "Konya", "İzmir"};
    std::vector<ui::Image> images;
    std::string direction = "down";
    double height = 250;
    std::vector<Heard> heard;
};

class PopListTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        screen = std::make_shared<DropDownScreen>();
    }

    std::shared_ptr<PopList> open() {
        screen->selectCity();
        return screen->dropDown;
    }

    bool arrowFlipped() const {
        // A scale of 1 by -1 mirrors the image vertically, turning the arrow upside down.
        return screen->button->imageView()->transform() == ui::Transform::scale(1, -1);
    }

    std::shared_ptr<DropDownScreen> screen;
};

TEST_F(PopListTest, OpeningDownUnfoldsBelowButtonAndFlipsArrow) {
    auto list = open();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->superview(), screen->root);
    // The button starts at y 100 and is 40 high, so the list begins at 140, with the button's x
    // and width and the height asked for.
    EXPECT_EQ(list->frame(), (ui::Rect{20, 140, 200, 250}));
    EXPECT_EQ(list->table->frame(), (ui::Rect{0, 0, 200, 250}));
    EXPECT_EQ(list->layer().shadowOffset, (ui::Size{-5, 5}));
    EXPECT_TRUE(arrowFlipped());
    EXPECT_EQ(list->table->numberOfRows(0), 3);
}

TEST_F(PopListTest, OpeningUpUnfoldsOverButtonWithoutFlippingArrow) {
    screen->direction = "up";
    auto list = open();
    // Opening upwards puts the lower edge at the button's top: y is 100 - 250 = -150, which
    // reaches beyond the top of the root view.
    EXPECT_EQ(list->frame(), (ui::Rect{20, 100 - 250, 200, 250}));
    EXPECT_EQ(list->layer().shadowOffset, (ui::Size{-5, -5}));
    EXPECT_FALSE(arrowFlipped());
}

TEST_F(PopListTest, SecondTapClosesWithoutOpeningAnother) {
    auto first = open();
    screen->selectCity();
    EXPECT_EQ(screen->dropDown, nullptr);
    // Closing folds the height to 0 and leaves the position and width as they were.
    EXPECT_EQ(first->frame(), (ui::Rect{20, 140, 200, 0}));
    EXPECT_EQ(first->table->frame().height, 0);
    EXPECT_FALSE(arrowFlipped());
    EXPECT_TRUE(screen->heard.empty());
    EXPECT_EQ(screen->button->titleForState(ui::ControlState::Normal), "Şehir Seçiniz");

    auto next = open();
    // first is still held here, so a new list cannot reuse its address and the comparison is
    // meaningful.
    EXPECT_NE(next, first);
    EXPECT_EQ(next->frame().height, 250);
}

TEST_F(PopListTest, ChoiceWritesTitleAndIndexBeforeDelegateHears) {
    auto list = open();
    list->table->selectRow({0, 2});
    ASSERT_EQ(screen->heard.size(), 1u);
    const auto& heard = screen->heard.front();
    EXPECT_EQ(heard.tag, 101);
    EXPECT_EQ(heard.selectedIndex, 2);
    EXPECT_EQ(heard.buttonTitle, "İzmir");
    EXPECT_EQ(heard.listHeight, 0) << "the list has begun to close when the delegate hears";
    EXPECT_FALSE(arrowFlipped());
    EXPECT_EQ(screen->dropDown, nullptr);
}

TEST_F(PopListTest, FirstRowChoiceGivesIndexZero) {
    auto list = open();
    // A leftover index makes the test meaningful: choosing row 0 has to write 0, not merely leave
    // a default untouched.
    list->selectedIndex = 5;
    list->table->selectRow({0, 0});
    ASSERT_EQ(screen->heard.size(), 1u);
    EXPECT_EQ(screen->heard.front().selectedIndex, 0);
    EXPECT_EQ(screen->button->titleForState(ui::ControlState::Normal), "Adana");
}

TEST_F(PopListTest, RowsAreFiftyPointsWhenRowHeightIsZero) {
    auto list = open();
    EXPECT_EQ(list->rowHeight, 0);
    EXPECT_EQ(list->table->rectForRow({0, 0}).height, 50);
    // Three rows of 50 end at 150 in a table 250 high, so 100 points stay without rows.
    EXPECT_EQ(list->table->rectForRow({0, 2}).maxY(), 150) << "the space below shows the table";
    list->rowHeight = 32;
    // The new height is checked after a reload: row 1 then starts at 32, right below row 0.
    list->table->reloadData();
    EXPECT_EQ(list->table->rectForRow({0, 1}), (ui::Rect{0, 32, 200, 32}));
}

TEST_F(PopListTest, RowsShowTextInBlackOnDarkTable) {
    auto list = open();
    auto cell = list->table->cellForRow({0, 1});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "Konya");
    EXPECT_EQ(cell->textLabel()->font(), ui::Font::named("AvenirNext-Medium", 16));
    EXPECT_EQ(cell->textLabel()->textColor(), ui::Color::black());
    EXPECT_EQ(list->table->backgroundColor(), (ui::Color{0.239, 0.239, 0.239, 1}));
}

struct ImageCase {
    std::string name;
    std::size_t images;
    std::vector<bool> rowHasImage;
};

// Takes the screen and open() from PopListTest and adds only the parameter.
class PopListImageTest : public PopListTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(PopListImageTest, RowsTakeImagesByIndexWhileThereAreAny) {
    for (std::size_t i = 0; i < GetParam().images; ++i) {
        // Images have to be added before open(), which passes the vector to the list.
        screen->images.push_back(ui::Image::filled({10, 10}, ui::Color::gray()));
    }
    auto list = open();
    for (int row = 0; row < 3; ++row) {
        auto cell = list->table->cellForRow({0, row});
        EXPECT_EQ(!cell->imageView()->image().isEmpty(),
                  GetParam().rowHasImage[static_cast<std::size_t>(row)])
            << "row " << row;
    }
}

// There are three titles in each case. With 2 images rows 0 and 1 get one and row 2 stays bare;
// with 5 the last two go unused.
INSTANTIATE_TEST_SUITE_P(Cases, PopListImageTest,
                         ::testing::Values(ImageCase{"None", 0, {false, false, false}},
                                           ImageCase{"Fewer", 2, {true, true, false}},
                                           ImageCase{"More", 5, {true, true, true}}),
                         CaseName{});

}  // namespace
}  // namespace vlm::testing
