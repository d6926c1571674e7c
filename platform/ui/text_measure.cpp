#include "platform/ui/text_measure.h"

#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <deque>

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

Size measure(const std::string& text, const Font& font, double width) {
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

struct Measured {
    std::string text;
    Font font;
    double width = 0;
    Size size;
};

// The last few measurements: a list lays its cells out again on every reload, and a cell
// measures the same text each time. Used from the main thread only, like every view.
constexpr std::size_t kRememberedMeasures = 32;

std::deque<Measured>& rememberedMeasures() {
    static std::deque<Measured> measures;
    return measures;
}

}  // namespace

Size boundingSize(const std::string& text, const Font& font, double width) {
    auto& remembered = rememberedMeasures();
    for (const auto& known : remembered) {
        if (known.width == width && known.font == font && known.text == text)
            return known.size;
    }
    const Size size = measure(text, font, width);
    if (remembered.size() == kRememberedMeasures)
        remembered.pop_front();
    remembered.push_back({text, font, width, size});
    return size;
}

double lineHeight(const Font& font) {
    return std::ceil(QFontMetricsF(toQFont(font)).height());
}

}  // namespace vlm::ui
