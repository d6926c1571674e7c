// The decoder and writer of the scanner's codes, built as a shared library of its own and
// loaded with the first code read or drawn (platform/media/codes_loader.cpp). It links Qt's
// core and pictures and the code library only.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <stdexcept>

#include "platform/media/codes_backend_p.h"

namespace {

using vlm::media::CodeType;
using vlm::media::MachineReadableCode;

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

// The rectangle around the four corners the decoder reports (a linear code's corners lie on
// its scan line, so it gets at least one pixel of height).
vlm::ui::Rect boundsOf(const ZXing::Position& position) {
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

ZXing::DecodeHints scannerHints(VlmCodeThreshold threshold) {
    ZXing::DecodeHints hints;
    hints.setFormats(kScannedFormats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setBinarizer(threshold == VlmCodeThreshold::Fixed ? ZXing::Binarizer::FixedThreshold
                                                            : ZXing::Binarizer::LocalAverage);
    // The scanner takes the first code of a frame only; asking for one also keeps the
    // reader from merging duplicate linear reads, which trips an assertion of the library.
    hints.setMaxNumberOfSymbols(1);
    return hints;
}

void readCodes(const VlmCodePixels* pixels, VlmCodeThreshold threshold,
               std::vector<MachineReadableCode>* codes) {
    codes->clear();
    const ZXing::ImageView view(
        pixels->data, pixels->width, pixels->height,
        pixels->blueFirst ? ZXing::ImageFormat::BGRX : ZXing::ImageFormat::Lum, pixels->rowStride);
    for (const auto& result : ZXing::ReadBarcodes(view, scannerHints(threshold))) {
        if (result.isValid())
            codes->push_back(
                {codeType(result.format()), result.text(), boundsOf(result.position())});
    }
}

QImage imageOf(const ZXing::BitMatrix& matrix) {
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            row[x] = matrix.get(x, y) ? 0 : 255;
    }
    return image;
}

bool writeCode(CodeType type, const std::string* text, int margin, int height, bool utf8,
               QImage* image) {
    ZXing::MultiFormatWriter writer(writerFormat(type));
    writer.setMargin(margin);
    if (utf8)
        writer.setEncoding(ZXing::CharacterSet::UTF8);
    try {
        *image = imageOf(writer.encode(*text, 0, height));
        return true;
    } catch (const std::exception&) {
        return false;  // the writer refuses text that the kind cannot hold
    }
}

constexpr VlmCodeFunctions kFunctions{&readCodes, &writeCode};

}  // namespace

extern "C" __attribute__((visibility("default"))) const VlmCodeFunctions* vlmCodeFunctions() {
    return &kFunctions;
}
