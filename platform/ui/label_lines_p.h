#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <string>

#include "platform/ui/geometry.h"

namespace vlm::ui {

// font shrunk a pixel at a time, down to minimumScaleFactor of its size, until line fits
// width.
QFont fontFittingWidth(QFont font, const QString& line, double width, double minimumScaleFactor);

// The lines of a label's plain text as it draws them, laid out once for a text, font and
// box instead of on every paint. Only the lines that fit are laid out: a long server text
// costs its first lines, not its whole length. Text that fits is centred vertically; text
// that does not starts at the top and ends at its last whole line.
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

  private:
    void layOut(const QSizeF& box);
    QFont fittedFont(double width) const;

    std::string text_;
    Style style_;
    QSizeF box_;
    std::unique_ptr<QTextLayout> layout_;
    int shownLines_ = 0;
    double shownHeight_ = 0;
    bool cut_ = false;  // lines follow that are not shown
};

}  // namespace vlm::ui
