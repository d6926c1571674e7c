#include <QFontMetricsF>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "platform/ui/label_lines_p.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {

namespace {

// A single line shows at most this many characters per point of width; what lies past
// them is clipped anyway, and a one-line label of a huge text need not shape it all.
constexpr double kMostCharactersPerPoint = 4;

// A one-line label keeps its explicit line breaks, each paragraph cut to what its width can
// show.
QString shownText(const std::string& text, int numberOfLines, double width) {
    const QString whole = toQString(text);
    if (numberOfLines != 1 || width <= 0)
        return QString(whole).replace(QLatin1Char('\n'), QChar::LineSeparator);
    const auto most = static_cast<qsizetype>(width * kMostCharactersPerPoint) + 16;
    const QStringList paragraphs = whole.split(QLatin1Char('\n'));
    QString shown;
    for (qsizetype index = 0; index < paragraphs.size(); ++index) {
        if (index > 0)
            shown += QChar::LineSeparator;
        shown += paragraphs[index].left(most);
    }
    return shown;
}

}  // namespace

void LabelLines::draw(QPainter& painter, const QRectF& bounds, const std::string& text,
                      const Style& style) {
    if (!layout_ || text != text_ || style != style_ || bounds.size() != box_) {
        text_ = text;
        style_ = style;
        layOut(bounds.size());
    }
    // A single line taller than its box stays centred, cut at the top and the bottom alike.
    const double top = cut_ ? 0.0 : (bounds.height() - shownHeight_) / 2;
    const QPointF origin(bounds.left(), bounds.top() + top);
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);
    const int wholeLines = elidedLast_ ? shownLines_ - 1 : shownLines_;
    for (int index = 0; index < wholeLines; ++index)
        layout_->lineAt(index).draw(&painter, origin);
    if (elidedLast_)
        elidedLast_->lineAt(0).draw(&painter, origin);
    painter.restore();
}

QStringList LabelLines::shownLineTexts() const {
    QStringList lines;
    if (!layout_)
        return lines;
    for (int index = 0; index < shownLines_; ++index) {
        const QTextLine line = layout_->lineAt(index);
        lines << layout_->text().mid(line.textStart(), line.textLength());
    }
    if (elidedLast_ && !lines.isEmpty())
        lines.back() = elidedLast_->text();
    return lines;
}

QTextOption::WrapMode labelWrapMode(int numberOfLines) {
    return numberOfLines == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

QFont fontFittingWidth(QFont font, const QString& line, double width, double minimumScaleFactor) {
    const int full = font.pixelSize();
    const int smallest = std::max(1, static_cast<int>(std::ceil(full * minimumScaleFactor)));
    for (int size = full; size > smallest; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(line) <= width)
            break;
    }
    return font;
}

// The font shrunk (down to the minimum scale) until a one-line text fits the width.
QFont LabelLines::fittedFont(double width) const {
    const QFont font = toQFont(style_.font);
    if (!style_.adjustsFontSize || style_.numberOfLines != 1 || width <= 0)
        return font;
    return fontFittingWidth(font, shownText(text_, 1, width), width, style_.minimumScaleFactor);
}

void LabelLines::layOut(const QSizeF& box) {
    box_ = box;
    const double width = box.width();
    layout_ = std::make_unique<QTextLayout>(shownText(text_, style_.numberOfLines, width),
                                            fittedFont(width));
    QTextOption option(style_.alignment);
    option.setWrapMode(labelWrapMode(style_.numberOfLines));
    layout_->setTextOption(option);
    shownLines_ = 0;
    shownHeight_ = 0;
    cut_ = false;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLineWidth(std::max(0.0, width));
        line.setPosition({0, shownHeight_});
        // One line means no wrapping; explicit line breaks still give lines.
        const bool full = style_.numberOfLines > 1 && shownLines_ == style_.numberOfLines;
        // The first line always shows (clipped when the box is too low for it).
        if (full || (shownLines_ > 0 && shownHeight_ + line.height() > box.height() + 0.5)) {
            cut_ = true;
            break;
        }
        shownHeight_ += line.height();
        ++shownLines_;
    }
    layout_->endLayout();
    elideLastLine(width);
}

// The last shown line takes as much of the text left from it as fits, then "…", where that
// text goes past the line or its width.
void LabelLines::elideLastLine(double width) {
    elidedLast_.reset();
    if (shownLines_ == 0 || width <= 0)
        return;
    const QTextLine last = layout_->lineAt(shownLines_ - 1);
    if (!cut_ && last.naturalTextWidth() <= width + 0.5)
        return;
    const auto most = static_cast<qsizetype>(width * kMostCharactersPerPoint) + 16;
    QString rest = layout_->text().mid(last.textStart(), most);
    // Paragraphs after the line's own are left out whole.
    const qsizetype paragraphEnd = rest.indexOf(QChar::LineSeparator);
    if (paragraphEnd >= 0)
        rest.truncate(paragraphEnd);
    const QFont font = layout_->font();
    const QFontMetricsF metrics(font);
    const QChar ellipsis(0x2026);
    // A paragraph that fits still gets the "…" of those left out: room is kept for it.
    const double room = paragraphEnd < 0 ? width : width - metrics.horizontalAdvance(ellipsis);
    QString shown = metrics.elidedText(rest, Qt::ElideRight, room);
    if (!shown.endsWith(ellipsis))
        shown += ellipsis;
    elidedLast_ = std::make_unique<QTextLayout>(shown, font);
    QTextOption option(style_.alignment);
    option.setWrapMode(QTextOption::NoWrap);
    elidedLast_->setTextOption(option);
    elidedLast_->beginLayout();
    QTextLine line = elidedLast_->createLine();
    line.setLineWidth(width);
    line.setPosition(last.position());
    elidedLast_->endLayout();
}

}  // namespace vlm::ui
