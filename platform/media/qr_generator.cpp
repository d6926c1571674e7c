#include "platform/media/qr_generator.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/media/codes_backend_p.h"
#include "platform/media/codes_loader_p.h"
#include "platform/ui/image_p.h"

namespace vlm::media {
namespace {

// Height of a linear code's bars, in modules.
constexpr int kLinearCodeHeight = 60;

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isLinear(CodeType type) {
    return type == CodeType::EAN8 || type == CodeType::EAN13;
}

ui::Image wrap(QImage pixels) {
    auto impl = std::make_shared<ui::Image::Impl>();
    impl->image = std::move(pixels);
    return ui::Image(impl);
}

}  // namespace

ui::Image generateCode(CodeType type, const std::string& text, int margin) {
    const VlmCodeFunctions* library = text.empty() ? nullptr : codeFunctions();
    if (!library)
        return {};
    const bool linear = isLinear(type);
    QImage pixels;
    if (!library->write(type, &text, linear ? margin * 7 : margin, linear ? kLinearCodeHeight : 0,
                        !isAscii(text), &pixels))
        return {};
    return wrap(std::move(pixels));
}

ui::Image scaledSharp(const ui::Image& code, ui::Size size) {
    const QImage& pixels = ui::qImageOf(code);
    const int width = int(std::lround(size.width));
    const int height = int(std::lround(size.height));
    if (pixels.isNull() || width <= 0 || height <= 0)
        return {};
    return wrap(pixels.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

ui::Image generateQRCode(const std::string& text, ui::Size size) {
    return scaledSharp(generateCode(CodeType::QR, text), size);
}

}  // namespace vlm::media
