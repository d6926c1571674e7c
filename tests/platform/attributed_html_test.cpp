/*
 * Checks the conversion of HTML into attributed text: which text remains, where lines break, how
 * character references are decoded and which runs become bold or underlined. Most tests compare
 * the plain string through textOf(); the later ones look up attributes at a position or hand the
 * result to a label and a text view.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/attributed_string.h"
#include "platform/ui/label.h"
#include "platform/ui/text_view.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

// The default font of the conversion. Text without markup must come back with exactly this name
// and size.
const Font kBody = Font::named("AvenirNext-Medium", 14);

std::string textOf(const std::string& html) {
    return attributedStringFromHTML(html, kBody).string();
}

TEST(AttributedHtmlTest, TextOfTheDocumentWithBlanksCollapsedAndBlocksOnLines) {
    // A run of blanks, a line feed included, becomes one space. A closed block puts a break before
    // the next text but none at the end of the document.
    EXPECT_EQ(textOf("<p>Bir   iki\n üç</p><p>Dört</p>"), "Bir iki üç\nDört");
    EXPECT_EQ(textOf("Satır<br>alt<br/>satır"), "Satır\nalt\nsatır");
    EXPECT_EQ(textOf("<ul><li>Bir</li><li>İki</li></ul>"), "• Bir\n• İki");
    EXPECT_EQ(textOf("<h3>Başlık</h3>Metin"), "Başlık\nMetin");
    EXPECT_EQ(textOf(""), "");
    EXPECT_EQ(textOf("düz metin"), "düz metin");
}

TEST(AttributedHtmlTest, CharacterReferencesAreDecoded) {
    EXPECT_EQ(textOf("A &amp; B &lt;c&gt; &quot;d&quot; &#39;e&#39;"), "A & B <c> \"d\" 'e'");
    // 287 in decimal and 15F in hexadecimal are the code points of ğ and ş; the rest are named
    // references.
    EXPECT_EQ(textOf("&#287;&#x15F;&ccedil;&ouml;&uuml;&reg;"), "ğşçöü®");
    // An unknown name and a lone ampersand stay in the text as written, so nothing the author
    // typed is lost.
    EXPECT_EQ(textOf("&bilinmeyen; &"), "&bilinmeyen; &");
    EXPECT_EQ(textOf("a&nbsp;b"), "a b");
}

TEST(AttributedHtmlTest, NothingIsLoadedOrRun) {
    const std::string html =
        "<head><title>T</title><style>p{color:red}</style></head>"
        "<p>Önce<script>alert(1)</script><img src=\"http://evil.invalid/x.png\">"
        "<a href=\"https://evil.invalid\">bağlantı</a><!-- yorum --></p>"
        "<iframe src=\"file:///etc/passwd\"></iframe><SCRIPT>x()</SCRIPT>Sonra";
    // The contents of title, style and script are dropped, in upper case as well, and so are the
    // comment, the image and the frame. The link keeps its words. The line break comes from the
    // closed paragraph.
    EXPECT_EQ(textOf(html), "Öncebağlantı\nSonra");
}

TEST(AttributedHtmlTest, BoldAndUnderlinedRunsOverTheDefaultFont) {
    const auto text = attributedStringFromHTML("Düz <b>kalın</b> ve <u>altı çizili</u>", kBody);
    EXPECT_EQ(text.string(), "Düz kalın ve altı çizili");
    const auto plain = text.attributesAt(0);
    ASSERT_TRUE(plain.font);
    EXPECT_EQ(plain.font->name, "AvenirNext-Medium");
    EXPECT_EQ(plain.font->pointSize, 14);
    EXPECT_FALSE(plain.font->bold);
    // Positions count UTF-16 units, not bytes: "kalın" starts at 4, while its byte offset is 5
    // because ü takes two bytes. The result is used unchecked, which relies on the string
    // comparison above.
    const auto bold = text.attributesAt(*utf16Find(text.string(), "kalın"));
    ASSERT_TRUE(bold.font);
    EXPECT_TRUE(bold.font->bold);
    EXPECT_FALSE(bold.underline);
    const auto underlined = text.attributesAt(*utf16Find(text.string(), "altı"));
    EXPECT_TRUE(underlined.underline);
    EXPECT_FALSE(underlined.font->bold);
}

// Views need the platform fixture; the conversion tests above do without it.
class AttributedTextViewsTest : public vlm::testing::PlatformTest {};

TEST_F(AttributedTextViewsTest, LabelsAndTextViewsShowTheText) {
    const auto text = attributedStringFromHTML("<p><b>Hibe</b> desteği</p>", kBody);
    auto label = Label::make({0, 0, 200, 40});
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "Hibe desteği");
    ASSERT_TRUE(label->attributedText());

    auto view = TextView::make({0, 0, 200, 200});
    view->setAttributedText(text);
    EXPECT_EQ(view->text(), "Hibe desteği");
    ASSERT_TRUE(view->attributedText());
    EXPECT_TRUE(view->attributedText()->attributesAt(0).font->bold);
    // Plain text replaces the attributed text altogether, so the bold run does not survive into
    // the new string.
    view->setText("düz");
    EXPECT_FALSE(view->attributedText());
    EXPECT_EQ(view->text(), "düz");
}

}  // namespace
}  // namespace vlm::ui
