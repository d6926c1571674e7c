#include "platform/ui/text_measure.h"

#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "platform/ui/view_p.h"

namespace vlm::ui {

namespace {

// Lays one paragraph out at `width` (unbounded when not positive) and returns its size.
Size paragraphSize(const QString& paragraph, const QFont& font, double width) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    double used = 0;
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width > 0 ? width : 1e7);
        line.setPosition({0, height});
        height += line.height();
        used = std::max(used, line.naturalTextWidth());
    }
    layout.endLayout();
    return {used, height};
}

}  // namespace

Size boundingSize(const std::string& text, const Font& font, double width) {
    const QFont qfont = toQFont(font);
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    double used = 0;
    double height = 0;
    for (const QString& paragraph : string.split(QLatin1Char('\n'))) {
        const Size size = paragraphSize(paragraph, qfont, width);
        used = std::max(used, size.width);
        height += size.height > 0 ? size.height : QFontMetricsF(qfont).height();
    }
    return {std::ceil(used), std::ceil(height)};
}

double lineHeight(const Font& font) {
    return std::ceil(QFontMetricsF(toQFont(font)).height());
}

}  // namespace vlm::ui
