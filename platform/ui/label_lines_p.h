#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <memory>
#include <string>

#include "platform/ui/geometry.h"

namespace vlm::ui {

// How a label's text wraps: not at all on one line; else at words, and a word longer than
// the line where the line ends, as the text is measured.
QTextOption::WrapMode labelWrapMode(int numberOfLines);

// font shrunk a pixel at a time, down to minimumScaleFactor of its size, until line fits
// width.
QFont fontFittingWidth(QFont font, const QString& line, double width, double minimumScaleFactor);

// The lines of a label's plain text as it draws them, laid out once for a text, font and
// box instead of on every paint. Only the lines that fit are laid out: a long server text
// costs its first lines, not its whole length. Text that fits is centred vertically; text
// that does not starts at the top and ends at its last whole line. Where text is left out (a
// line too wide, or lines past the last shown), the last shown line ends with "…" instead.
class LabelLines {
  public:
    struct Style {
        Font font;
        Qt::Alignment alignment = Qt::AlignLeft;
        int numberOfLines = 1;  // 1: no wrapping; 0: as many as fit
        bool adjustsFontSize = false;
        double minimumScaleFactor = 0;
        bool operator==(const Style&) const = default;
    };

    void draw(QPainter& painter, const QRectF& bounds, const std::string& text, const Style& style);
    // The lines the last draw showed, top to bottom.
    QStringList shownLineTexts() const;

  private:
    void layOut(const QSizeF& box);
    void elideLastLine(double width);
    QFont fittedFont(double width) const;

    std::string text_;
    Style style_;
    QSizeF box_;
    std::unique_ptr<QTextLayout> layout_;
    int shownLines_ = 0;
    double shownHeight_ = 0;
    bool cut_ = false;  // lines follow that are not shown
    // The last shown line cut short with "…", drawn in its place; null when nothing is left out.
    std::unique_ptr<QTextLayout> elidedLast_;
};

}  // namespace vlm::ui
