#include "platform/ui/label_lines_p.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <ostream>
#include <string>

#include "platform/ui/view_p.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

const QChar kEllipsis(0x2026);

struct ElisionCase {
    const char* name;
    std::string text;
    int numberOfLines;
    double height;  // of the box, in lines of the font
    Qt::Alignment alignment;
    int shownLines;  // 0: more than one, as many as the font needs
    bool elided;     // the last shown line ends with "…"
};

void PrintTo(const ElisionCase& tested, std::ostream* out) {
    *out << tested.name;
}

std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

class LabelLinesTest : public vlm::testing::PlatformTest,
                       public ::testing::WithParamInterface<ElisionCase> {};

// Every shown line stays within the width, whatever the alignment (a word longer than a line
// is broken where the line ends). What a label leaves out is told by "…" at the end of its
// last line; a label that leaves nothing out shows the whole text.
TEST_P(LabelLinesTest, TheLastShownLineEndsWithAnEllipsisWhereTextIsLeftOut) {
    const auto& tested = GetParam();
    const Font font = Font::system(15);
    const double width = 200;
    const double lineHeight = QFontMetricsF(toQFont(font)).lineSpacing();
    QImage canvas(400, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    LabelLines lines;
    lines.draw(painter, QRectF(0, 0, width, tested.height * lineHeight), tested.text,
               {font, tested.alignment, tested.numberOfLines, false, 0});

    const QStringList shown = lines.shownLineTexts();
    if (tested.shownLines > 0)
        ASSERT_EQ(shown.size(), tested.shownLines);
    else
        ASSERT_GT(shown.size(), 1);
    EXPECT_EQ(shown.back().endsWith(kEllipsis), tested.elided) << shown.back().toStdString();
    const QString whole = toQString(tested.text);
    QString before;
    for (const auto& line : shown) {
        EXPECT_LE(QFontMetricsF(toQFont(font)).horizontalAdvance(line), width + 0.5)
            << line.toStdString();
        before += line;
    }
    if (tested.elided) {
        before.chop(1);
        EXPECT_TRUE(whole.simplified().startsWith(before.simplified())) << before.toStdString();
    } else {
        EXPECT_EQ(before.simplified(), whole.simplified());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelLinesTest,
    ::testing::Values(
        ElisionCase{"ShortOneLine", "Kısa başlık", 1, 1.5, Qt::AlignLeft, 1, false},
        ElisionCase{"LongOneLineCentred", "Başlık" + repeated(" çok uzun", 30), 1, 1.5,
                    Qt::AlignHCenter, 1, true},
        ElisionCase{"LongOneLineRight", "Başlık" + repeated(" çok uzun", 30), 1, 1.5,
                    Qt::AlignRight, 1, true},
        ElisionCase{"TwoOfManyLines", repeated("Tarladaki mısır sararıyor. ", 20), 2, 10,
                    Qt::AlignLeft, 2, true},
        ElisionCase{"AsManyAsTheBoxHolds", repeated("Tarladaki mısır sararıyor. ", 20), 0, 3.5,
                    Qt::AlignHCenter, 3, true},
        ElisionCase{"ALongWordBreaksWhereTheLineEnds", std::string(40, 'W'), 0, 10, Qt::AlignLeft,
                    0, false},
        ElisionCase{"EveryLineFits", "Tarladaki mısır\nsararıyor", 0, 3.5, Qt::AlignLeft, 2, false},
        ElisionCase{"OneLineOfSeveralParagraphs", "Birinci\nİkinci", 1, 1.5, Qt::AlignLeft, 1,
                    true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vlm::ui
