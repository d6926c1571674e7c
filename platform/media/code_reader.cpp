#include "platform/media/code_reader.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>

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

ZXing::DecodeHints scannerHints(ZXing::Binarizer binarizer) {
    ZXing::DecodeHints hints;
    hints.setFormats(kScannedFormats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setBinarizer(binarizer);
    // The scanner takes the first code of a frame only; asking for one also keeps the
    // reader from merging duplicate linear reads, which trips an assertion of the library.
    hints.setMaxNumberOfSymbols(1);
    return hints;
}

std::vector<MachineReadableCode> decode(const ZXing::ImageView& view,
                                        const ZXing::DecodeHints& hints) {
    std::vector<MachineReadableCode> codes;
    for (const auto& result : ZXing::ReadBarcodes(view, hints)) {
        if (result.isValid())
            codes.push_back(
                {codeType(result.format()), result.text(), boundsOf(result.position())});
    }
    return codes;
}

// A picture whose darkest and lightest thousandth lie closer than this holds no code worth a
// second look (a small code in a wide frame is only a few thousandths of its pixels).
constexpr int kLeastUsefulRange = 24;

// The picture cut into black and white at its mean grey; empty when the picture is too flat
// to hold a code.
std::vector<std::uint8_t> cutAtMean(const std::uint8_t* grey, int width, int height,
                                    int rowStride) {
    std::array<long, 256> histogram{};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = grey + std::ptrdiff_t(y) * rowStride;
        for (int x = 0; x < width; ++x)
            ++histogram[row[x]];
    }
    const long pixels = long(width) * height;
    const long tail = pixels / 1000;
    int dark = 0, light = 255;
    for (long seen = histogram[0]; seen <= tail && dark < 255; seen += histogram[++dark]) {
    }
    for (long seen = histogram[255]; seen <= tail && light > 0; seen += histogram[--light]) {
    }
    if (light - dark < kLeastUsefulRange)
        return {};
    double sum = 0;
    for (int value = 0; value < 256; ++value)
        sum += double(value) * double(histogram[std::size_t(value)]);
    const int mean = int(sum / double(pixels));
    std::vector<std::uint8_t> cut(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = grey + std::ptrdiff_t(y) * rowStride;
        std::uint8_t* out = cut.data() + std::ptrdiff_t(y) * width;
        for (int x = 0; x < width; ++x)
            out[x] = row[x] <= mean ? 0 : 255;
    }
    return cut;
}

// The second pass on grey pixels: see readCodes().
std::vector<MachineReadableCode> readSoftEdges(const std::uint8_t* grey, int width, int height,
                                               int rowStride) {
    const auto cut = cutAtMean(grey, width, height, rowStride);
    if (cut.empty())
        return {};
    const ZXing::ImageView cutView(cut.data(), width, height, ZXing::ImageFormat::Lum);
    return decode(cutView, scannerHints(ZXing::Binarizer::FixedThreshold));
}

// 32-bit pixels the decoder reads as they lie in memory (blue first on a little-endian
// machine), which spares the first pass a grey copy of every camera frame.
bool isBlueFirst(QImage::Format format) {
    return Q_BYTE_ORDER == Q_LITTLE_ENDIAN &&
           (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32);
}

}  // namespace

std::vector<MachineReadableCode> readCodes(const std::uint8_t* grey, int width, int height,
                                           int rowStride) {
    if (!grey || width <= 0 || height <= 0)
        return {};
    const ZXing::ImageView view(grey, width, height, ZXing::ImageFormat::Lum, rowStride);
    auto codes = decode(view, scannerHints(ZXing::Binarizer::LocalAverage));
    if (!codes.empty())
        return codes;
    // The local threshold loses soft edges (blur, low contrast, dense noise). One more pass,
    // on a copy cut into black and white at the picture's mean grey, finds most of those; a
    // frame costs at most these two passes.
    return readSoftEdges(grey, width, height, rowStride);
}

std::vector<MachineReadableCode> readCodes(const QImage& picture) {
    if (picture.isNull())
        return {};
    if (!isBlueFirst(picture.format())) {
        const QImage grey = picture.format() == QImage::Format_Grayscale8
                                ? picture
                                : picture.convertToFormat(QImage::Format_Grayscale8);
        return readCodes(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()));
    }
    const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(),
                                ZXing::ImageFormat::BGRX, int(picture.bytesPerLine()));
    auto codes = decode(view, scannerHints(ZXing::Binarizer::LocalAverage));
    if (!codes.empty())
        return codes;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    return readSoftEdges(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()));
}

std::vector<MachineReadableCode> readCodes(const ui::Image& picture) {
    return readCodes(ui::qImageOf(picture));
}

}  // namespace vlm::media
