/*
 * Exercises the text field, button, switch and label, and the attributed strings and images that
 * go with them. Text fields are driven by typing, pasting and deleting, with a delegate that
 * records what it is offered and can refuse it. Labels are painted to a picture file, and the
 * tests then look for dark ink in chosen parts of it. Ranges are counted in UTF-16 units, while
 * length limits count whole characters, so many texts here hold letters and emoji for which the
 * two differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/switch.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_limit.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/view.h"
#include "tests/support/platform_test.h"
#include "tests/support/web_paint.h"

namespace vlm::ui {
namespace {

class ControlsTest : public vlm::testing::PlatformTest {};

// Records every offered change as "location,length,replacement" and refuses digits past a
// limit, like a phone-number field.
class RecordingDelegate : public TextFieldDelegate {
  public:
    std::vector<std::string> offers;
    std::size_t limit = 100;
    int returns = 0;
    int began = 0;
    int ended = 0;

    // The offer is recorded before the verdict, so refused changes are in the list too. The limit
    // is held against the length the text would have: with limit 3 and "123", pasting "9" gives 3
    // - 0 + 1 = 4 and is refused, while a deletion adds nothing and passes. The content of the
    // replacement does not matter, digit or not.
    bool textFieldShouldChangeCharacters(TextField& field, std::size_t location, std::size_t length,
                                         const std::string& replacement) override {
        offers.push_back(std::to_string(location) + "," + std::to_string(length) + "," +
                         replacement);
        return utf16Length(field.text()) - length + utf16Length(replacement) <= limit;
    }
    // The false comes back as the result of pressReturn.
    bool textFieldShouldReturn(TextField&) override {
        ++returns;
        return false;
    }
    void textFieldDidBeginEditing(TextField&) override { ++began; }
    void textFieldDidEndEditing(TextField&) override { ++ended; }
};

TEST_F(ControlsTest, TextFieldOffersEachTypedCharacterWithUtf16Ranges) {
    auto field = TextField::make({0, 0, 200, 30});
    auto delegate = std::make_shared<RecordingDelegate>();
    field->setDelegate(delegate);
    field->setText("ğ");  // one UTF-16 unit, two UTF-8 bytes
    // The result counts characters, not units: three. The emoji is offered whole and takes two
    // units, so "b" lands at 4, not 3. The setText above made no offer, so the list starts with
    // "a".
    EXPECT_EQ(field->type("a😀b"), 3u);
    EXPECT_EQ(field->text(), "ğa😀b");
    EXPECT_EQ(delegate->offers, (std::vector<std::string>{"1,0,a", "2,0,😀", "4,0,b"}));
}

TEST_F(ControlsTest, TextFieldRefusedChangesLeaveTheTextAlone) {
    auto field = TextField::make({0, 0, 200, 30});
    auto delegate = std::make_shared<RecordingDelegate>();
    delegate->limit = 3;
    field->setDelegate(delegate);
    EXPECT_EQ(field->type("12345"), 3u);
    EXPECT_EQ(field->text(), "123");
    EXPECT_FALSE(field->paste("9"));
    EXPECT_EQ(field->text(), "123");
    EXPECT_TRUE(field->deleteBackward());
    // A deletion is offered as a range with an empty replacement: one unit at location 2. With
    // "12" left, there is room for the next paste.
    EXPECT_EQ(delegate->offers.back(), "2,1,");
    EXPECT_EQ(field->text(), "12");
    EXPECT_TRUE(field->paste("7"));
    EXPECT_EQ(field->text(), "127");
}

// A limit counts what a reader sees as one character: a letter with its combining mark and
// a family emoji (seven code points) each count once, and a paste is cut between them.
TEST_F(ControlsTest, TextFieldLimitCutsPastesBetweenCharactersAndStopsTyping) {
    // An "e" followed by a combining acute accent: two code points that a reader sees as one
    // letter. The family is four emoji held together by zero-width joiners.
    const std::string accented = "e\u0301";
    const std::string family = "👨\u200d👩\u200d👧\u200d👦";
    auto field = TextField::make({0, 0, 200, 30});
    auto delegate = std::make_shared<RecordingDelegate>();
    field->setDelegate(delegate);
    EXPECT_EQ(maxLength(*field), kDefaultMaxTextLength);
    setMaxLength(*field, 4);

    // The paste holds five characters and the limit is 4, so the "b" is dropped and the paste
    // still succeeds. The delegate is asked about the shortened text, whose 16 UTF-16 units are
    // well below its own limit of 100.
    EXPECT_TRUE(field->paste("a" + accented + family + accented + "b"));
    EXPECT_EQ(field->text(), "a" + accented + family + accented);
    EXPECT_EQ(delegate->offers.back(), "0,0," + field->text()) << "the delegate hears the cut";
    EXPECT_EQ(characterCount(field->text()), 4u);
    EXPECT_EQ(field->type("c"), 0u);
    EXPECT_FALSE(field->paste("d"));
    field->setText("ab");
    // Two characters of room are left, so "x" and "y" go in and "z" does not.
    EXPECT_EQ(field->type("xyz"), 2u);
    EXPECT_EQ(field->text(), "abxy");
}

TEST_F(ControlsTest, TextFieldTakesOnlyItsLimitOfAHugePaste) {
    auto field = TextField::make({0, 0, 200, 30});
    EXPECT_TRUE(field->paste(std::string(100000, 'x')));
    EXPECT_EQ(field->text(), std::string(kDefaultMaxTextLength, 'x'));
    field->setText("");
    std::string turkish;
    for (int i = 0; i < 50000; ++i)
        turkish += "ş";
    // The letter takes two bytes in UTF-8, so 11 characters make 22 bytes; a limit counted in
    // bytes would have cut the sixth in half.
    setMaxLength(*field, 11);
    EXPECT_TRUE(field->paste(turkish));
    EXPECT_EQ(characterCount(field->text()), 11u);
    EXPECT_EQ(field->text().size(), 22u) << "never cut inside a character";
}

TEST_F(ControlsTest, TextFieldDeletesASurrogatePairAsOneCharacter) {
    auto field = TextField::make({0, 0, 200, 30});
    auto delegate = std::make_shared<RecordingDelegate>();
    field->setDelegate(delegate);
    field->setText("a😀");
    EXPECT_TRUE(field->deleteBackward());
    // The emoji's two units go in one change, from location 1; removing just one would leave half
    // a pair.
    EXPECT_EQ(delegate->offers.back(), "1,2,");
    EXPECT_EQ(field->text(), "a");
    field->setText("");
    EXPECT_FALSE(field->deleteBackward());
}

TEST_F(ControlsTest, TextFieldFirstResponderIsSingleAndTellsTheDelegate) {
    auto first = TextField::make({0, 0, 200, 30});
    auto second = TextField::make({0, 40, 200, 30});
    auto delegate = std::make_shared<RecordingDelegate>();
    first->setDelegate(delegate);
    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_EQ(delegate->began, 1);
    // Nobody resigns the first field by hand: the second one taking over ends its editing and
    // tells its delegate.
    EXPECT_TRUE(second->becomeFirstResponder());
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_TRUE(second->isFirstResponder());
    EXPECT_EQ(delegate->ended, 1);
    EXPECT_FALSE(first->pressReturn());
    EXPECT_EQ(delegate->returns, 1);
}

TEST_F(ControlsTest, DisabledTextFieldTakesNoTyping) {
    auto field = TextField::make({0, 0, 200, 30});
    field->setEnabled(false);
    EXPECT_EQ(field->type("abc"), 0u);
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_EQ(field->text(), "");
}

// The three blocked taps differ in one condition at a time, and the others are put back first, so
// a single missing check would raise the count. The alpha is set on the parent, so the button must
// look at its ancestors too. sendActions skips these checks: it still runs the action while
// interaction is off.
TEST_F(ControlsTest, ButtonTapNeedsEnabledShownAndTouchable) {
    auto parent = View::make({0, 0, 100, 100});
    auto button = Button::make({0, 0, 50, 30});
    parent->addSubview(button);
    int taps = 0;
    button->addAction([&] { ++taps; });
    button->tap();
    button->setEnabled(false);
    button->tap();
    button->setEnabled(true);
    parent->setAlpha(0);
    button->tap();
    parent->setAlpha(1);
    button->setUserInteractionEnabled(false);
    button->tap();
    EXPECT_EQ(taps, 1);
    button->sendActions();
    EXPECT_EQ(taps, 2);
}

TEST_F(ControlsTest, ButtonTitleFallsBackToTheNormalState) {
    auto button = Button::make();
    button->setTitle("Gönder");
    button->setTitle("Seçili", ControlState::Selected);
    EXPECT_EQ(button->titleForState(ControlState::Disabled), "Gönder");
    EXPECT_EQ(button->currentTitle(), "Gönder");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "Seçili");
}

TEST_F(ControlsTest, SwitchTapFlipsThenSendsActions) {
    auto control = Switch::make();
    bool seen = false;
    // Reads the state from inside the action, so it stays false if the actions run before the
    // flip.
    control->addAction([&] { seen = control->isOn(); });
    control->tap();
    EXPECT_TRUE(control->isOn());
    EXPECT_TRUE(seen);
}

TEST_F(ControlsTest, LabelsTakeNoTapsUntilEnabled) {
    auto label = Label::make({0, 0, 100, 20});
    int taps = 0;
    label->addTapAction([&] { ++taps; });
    label->tap();
    EXPECT_EQ(taps, 0);
    label->setUserInteractionEnabled(true);
    label->tap();
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlsTest, LabelSizeGrowsWithTextAndSetTextDropsAttributes) {
    auto label = Label::make();
    label->setFont(Font::system(12));
    label->setText("7");
    const Size one = label->intrinsicContentSize();
    label->setText("120");
    const Size three = label->intrinsicContentSize();
    EXPECT_GT(three.width, one.width);
    EXPECT_EQ(three.height, one.height);

    AttributedString text("Menü 3", {});
    // The "3" is unit 5, as the "ü" before it counts as one unit; in UTF-8 bytes it would be 6.
    // The label's plain text is then taken from the attributed one.
    text.addAttributes(5, 1, {std::nullopt, Color::red255(), Font::named("Avenir-Black", 12)});
    label->setAttributedText(text);
    ASSERT_NE(label->attributedText(), nullptr);
    EXPECT_EQ(label->text(), "Menü 3");
    label->setText("düz");
    EXPECT_EQ(label->attributedText(), nullptr);
}

// Server text longer than its label (a card's description) ends at the last whole line that
// fits: nothing of a half-cut line below it.
TEST_F(ControlsTest, LongAttributedTextEndsAtItsLastWholeLine) {
    auto label = Label::make({0, 0, 200, 50});
    label->setBackgroundColor(Color::whiteColor());
    label->setNumberOfLines(0);
    label->setFont(Font::system(14));
    label->setAttributedText(AttributedString(
        "Kırsal kalkınma yatırımlarının desteklenmesi kapsamında tarımsal ürünlerin işlenmesi "
        "ve depolanmasına yönelik yatırımlara hibe verilmektedir."));
    const std::string path = std::string(VLM_BUILD_DIR) + "/label_whole_lines.png";
    ASSERT_TRUE(label->grabToFile(path));
    const double whole = std::floor(50 / lineHeight(label->font())) * lineHeight(label->font());
    EXPECT_GT(vlm::testing::darkShareOfPicture(path, Rect{0, 0, 200, whole}), 0);
    EXPECT_EQ(vlm::testing::darkShareOfPicture(path, Rect{0, whole + 2, 200, 48 - whole}), 0)
        << path;
}

// Plain text does the same, and starts at its first line rather than showing a middle part;
// a one-line label of a huge text shows its start.
TEST_F(ControlsTest, LongPlainTextStartsAtItsFirstLineAndEndsAtItsLastWholeLine) {
    auto label = Label::make({0, 0, 200, 50});
    label->setBackgroundColor(Color::whiteColor());
    label->setNumberOfLines(0);
    label->setFont(Font::system(14));
    std::string words;
    for (int i = 0; i < 2000; ++i)
        words += "hasat ";
    label->setText(words);
    const std::string path = std::string(VLM_BUILD_DIR) + "/label_plain_whole_lines.png";
    ASSERT_TRUE(label->grabToFile(path));
    const double line = lineHeight(label->font());
    const double whole = std::floor(50 / line) * line;
    // Ink in the upper half of the first line shows that the text begins at the top and is not
    // pushed up out of the label by its own length.
    EXPECT_GT(vlm::testing::darkShareOfPicture(path, Rect{0, 0, 200, line / 2}), 0)
        << "the first line is at the top";
    EXPECT_EQ(vlm::testing::darkShareOfPicture(path, Rect{0, whole + 2, 200, 48 - whole}), 0)
        << path;

    label->setNumberOfLines(1);
    // About a million letters without a space, so there is no place to wrap. Ink in the left 20
    // points shows the start of the text.
    label->setText(std::string(1 << 20, 'W'));
    const std::string onePath = std::string(VLM_BUILD_DIR) + "/label_plain_one_line.png";
    ASSERT_TRUE(label->grabToFile(onePath));
    EXPECT_GT(vlm::testing::darkShareOfPicture(onePath, Rect{0, 0, 20, 50}), 0) << onePath;
}

// An attributed label keeps its text laid out between paints; a change must still show on
// the next one. Each case tells where the change shows: ink there only before, or only after.
struct LabelChangeCase {
    std::string name;
    std::function<void(Label&)> change;
    Rect region;
    bool inkAfter;
};

// GoogleTest finds this by its name in the type's own namespace and prints the case name in place
// of the struct's raw bytes.
void PrintTo(const LabelChangeCase& tested, std::ostream* out) {
    *out << tested.name;
}

class AttributedLabelChangeTest : public vlm::testing::PlatformTest,
                                  public ::testing::WithParamInterface<LabelChangeCase> {};

TEST_P(AttributedLabelChangeTest, TheNextPaintShowsTheChange) {
    auto label = Label::make({0, 0, 200, 60});
    label->setBackgroundColor(Color::whiteColor());
    label->setNumberOfLines(0);
    label->setFont(Font::system(14));
    label->setAttributedText(AttributedString("Hasat\nzamanı"));
    const std::string path =
        std::string(VLM_BUILD_DIR) + "/label_change_" + GetParam().name + ".png";
    ASSERT_TRUE(label->grabToFile(path));
    // Measured before the change, since the second grab writes over the same picture. The first
    // grab also gives the label a layout to keep, which the change then has to replace.
    const double before = vlm::testing::darkShareOfPicture(path, GetParam().region);
    GetParam().change(*label);
    ASSERT_TRUE(label->grabToFile(path));
    const double after = vlm::testing::darkShareOfPicture(path, GetParam().region);
    EXPECT_EQ(before > 0, !GetParam().inkAfter) << path;
    EXPECT_EQ(after > 0, GetParam().inkAfter) << path;
}

// The text starts as two short lines, dark on white, at the left. White text leaves no ink
// anywhere, right alignment empties the left half, and a limit of one line empties the strip where
// the second line was. The larger font and the longer text do the opposite and reach past x = 80.
// The names become test names and picture names, so they must be unique and plain letters.
INSTANTIATE_TEST_SUITE_P(
    Changes, AttributedLabelChangeTest,
    ::testing::Values(
        LabelChangeCase{"TextColor", [](Label& l) { l.setTextColor(Color::whiteColor()); },
                        Rect{0, 0, 200, 60}, false},
        LabelChangeCase{"Alignment", [](Label& l) { l.setTextAlignment(TextAlignment::Right); },
                        Rect{0, 0, 100, 60}, false},
        LabelChangeCase{"Lines", [](Label& l) { l.setNumberOfLines(1); }, Rect{0, 32, 200, 16},
                        false},
        LabelChangeCase{"Font", [](Label& l) { l.setFont(Font::system(40)); }, Rect{80, 0, 120, 60},
                        true},
        LabelChangeCase{
            "Text", [](Label& l) { l.setAttributedText(AttributedString("Hasat zamanı geldi")); },
            Rect{80, 0, 120, 60}, true}),
    [](const auto& param) { return param.param.name; });

TEST_F(ControlsTest, AttributedStringRangesCountUtf16Units) {
    AttributedString text("Şu 😀 yeni");
    EXPECT_EQ(text.length(), 10u);
    EXPECT_EQ(utf16Find(text.string(), "yeni"), 6u);
    EXPECT_EQ(utf16Find(text.string(), "eski"), std::nullopt);
    // The emoji fills units 3 and 4, so "yeni" covers 6 to 9 and unit 5 stays plain. The second
    // range starts at 8 and overlaps this one; the values it leaves empty do not wipe out those
    // set here, so unit 9 ends up with both colours.
    text.addAttributes(6, 4, {Color::red255(), std::nullopt, std::nullopt, true});
    text.addAttributes(8, 50, {std::nullopt, Color::black(), std::nullopt, false});
    EXPECT_FALSE(text.attributesAt(5).foregroundColor.has_value());
    EXPECT_TRUE(text.attributesAt(9).foregroundColor.has_value());
    EXPECT_TRUE(text.attributesAt(9).backgroundColor.has_value());
    EXPECT_EQ(text.runs().back().length, 2u) << "a run past the end is cut at the end";
}

TEST_F(ControlsTest, ImagesDecodeOrComeOutEmpty) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="12"><rect width="24" height="12" fill="red"/></svg>)";
    EXPECT_EQ(Image::fromData(svg).size(), (Size{24, 12}));
    // Data that does not decode and names that are not found give an empty image, so callers check
    // isEmpty instead of catching an error.
    EXPECT_TRUE(Image::fromData("not an image").isEmpty());
    EXPECT_TRUE(Image::named("no-such-image").isEmpty());
    EXPECT_TRUE(Image::named("../etc/passwd").isEmpty());
    EXPECT_EQ(Image::filled({3, 4}, Color::black()).size(), (Size{3, 4}));
}

TEST_F(ControlsTest, NamedImagesComeFromRegisteredFolders) {
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before an image is looked up.
    std::ofstream(dataFolder() + "/hm-back.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)";
    // The folder is not registered yet, so the name is not found. This miss must not be
    // remembered, as the same name has to work right after addSearchPath.
    EXPECT_TRUE(Image::named("hm-back").isEmpty());
    Image::addSearchPath(dataFolder());
    const Image image = Image::named("hm-back");
    EXPECT_EQ(image.size(), (Size{8, 8}));
    EXPECT_EQ(image.name(), "hm-back");
}

}  // namespace
}  // namespace vlm::ui
