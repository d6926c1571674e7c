/*
 * Turns text into a picture of a barcode with ZXing and resizes such pictures. generateCode has
 * the writer build a bit matrix at its smallest size, imageOf paints it one pixel a module, and
 * wrap puts the pixels into a ui::Image. scaledSharp takes those pixels back out and stretches
 * them, and generateQRCode chains the two. Failure travels as an empty image: scaledSharp passes a
 * null picture on as another empty one, so generateQRCode needs no check between the steps.
 */
#include "platform/media/qr_generator.h"

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/ui/image_p.h"

namespace vlm::media {
namespace {

// Height of a linear code's bars, in modules.
constexpr int kLinearCodeHeight = 60;

ZXing::BarcodeFormat writerFormat(CodeType type) {
    switch (type) {
        case CodeType::DataMatrix:
            return ZXing::BarcodeFormat::DataMatrix;
        case CodeType::EAN8:
            return ZXing::BarcodeFormat::EAN8;
        case CodeType::EAN13:
            return ZXing::BarcodeFormat::EAN13;
        case CodeType::PDF417:
            return ZXing::BarcodeFormat::PDF417;
        case CodeType::QR:
            break;
    }
    return ZXing::BarcodeFormat::QRCode;
}

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isLinear(CodeType type) {
    return type == CodeType::EAN8 || type == CodeType::EAN13;
}

// Written row by row through scanLine because QImage pads each row to a multiple of four bytes: a
// 23-pixel row occupies 24.
QImage imageOf(const ZXing::BitMatrix& matrix) {
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            row[x] = matrix.get(x, y) ? 0 : 255;
    }
    return image;
}

ui::Image wrap(QImage pixels) {
    auto impl = std::make_shared<ui::Image::Impl>();
    impl->image = std::move(pixels);
    return ui::Image(impl);
}

}  // namespace

ui::Image generateCode(CodeType type, const std::string& text, int margin) {
    if (text.empty())
        return {};
    ZXing::MultiFormatWriter writer(writerFormat(type));
    // A linear code's margin is widened sevenfold, so the default of 1 becomes 7 modules, while
    // the other kinds take it as given.
    writer.setMargin(isLinear(type) ? margin * 7 : margin);
    if (!isAscii(text))
        writer.setEncoding(ZXing::CharacterSet::UTF8);
    try {
        const int height = isLinear(type) ? kLinearCodeHeight : 0;
        return wrap(imageOf(writer.encode(text, 0, height)));
    } catch (const std::exception&) {
        return {};  // the writer refuses text that the kind cannot hold
    }
}

ui::Image scaledSharp(const ui::Image& code, ui::Size size) {
    const QImage& pixels = ui::qImageOf(code);
    const int width = int(std::lround(size.width));
    const int height = int(std::lround(size.height));
    // Tested after rounding, so a side of 0.4 becomes 0 and gives an empty image, while 0.5
    // becomes 1.
    if (pixels.isNull() || width <= 0 || height <= 0)
        return {};
    return wrap(pixels.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

ui::Image generateQRCode(const std::string& text, ui::Size size) {
    return scaledSharp(generateCode(CodeType::QR, text), size);
}

}  // namespace vlm::media
