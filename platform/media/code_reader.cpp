#include "platform/media/code_reader.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>

#include "platform/media/code_reader_p.h"
#include "platform/ui/image_p.h"

namespace vlm::media {
namespace {

constexpr auto kScannedFormats = ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix |
                                 ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13 |
                                 ZXing::BarcodeFormat::PDF417;

CodeType codeType(ZXing::BarcodeFormat format) {
    switch (format) {
        case ZXing::BarcodeFormat::DataMatrix:
            return CodeType::DataMatrix;
        case ZXing::BarcodeFormat::EAN8:
            return CodeType::EAN8;
        case ZXing::BarcodeFormat::EAN13:
            return CodeType::EAN13;
        case ZXing::BarcodeFormat::PDF417:
            return CodeType::PDF417;
        default:
            return CodeType::QR;
    }
}

// The rectangle around the four corners the decoder reports (a linear code's corners lie on
// its scan line, so it gets at least one pixel of height).
ui::Rect boundsOf(const ZXing::Position& position) {
    int left = position[0].x, right = left, top = position[0].y, bottom = top;
    for (int corner = 1; corner < 4; ++corner) {
        left = std::min(left, position[corner].x);
        right = std::max(right, position[corner].x);
        top = std::min(top, position[corner].y);
        bottom = std::max(bottom, position[corner].y);
    }
    return {double(left), double(top), double(std::max(1, right - left)),
            double(std::max(1, bottom - top))};
}

}  // namespace

std::vector<MachineReadableCode> readCodes(const std::uint8_t* grey, int width, int height,
                                           int rowStride) {
    std::vector<MachineReadableCode> codes;
    if (!grey || width <= 0 || height <= 0)
        return codes;
    ZXing::DecodeHints hints;
    hints.setFormats(kScannedFormats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    // The scanner takes the first code of a frame only; asking for one also keeps the
    // reader from merging duplicate linear reads, which trips an assertion of the library.
    hints.setMaxNumberOfSymbols(1);
    const ZXing::ImageView view(grey, width, height, ZXing::ImageFormat::Lum, rowStride);
    for (const auto& result : ZXing::ReadBarcodes(view, hints)) {
        if (result.isValid())
            codes.push_back(
                {codeType(result.format()), result.text(), boundsOf(result.position())});
    }
    return codes;
}

std::vector<MachineReadableCode> readCodes(const QImage& picture) {
    if (picture.isNull())
        return {};
    const QImage grey = picture.format() == QImage::Format_Grayscale8
                            ? picture
                            : picture.convertToFormat(QImage::Format_Grayscale8);
    return readCodes(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()));
}

std::vector<MachineReadableCode> readCodes(const ui::Image& picture) {
    return readCodes(ui::qImageOf(picture));
}

}  // namespace vlm::media
