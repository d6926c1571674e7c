#include "platform/media/code_reader.h"

#include <algorithm>
#include <array>

#include "platform/media/code_reader_p.h"
#include "platform/media/codes_backend_p.h"
#include "platform/media/codes_loader_p.h"
#include "platform/ui/image_p.h"

namespace vlm::media {
namespace {

// One pass of the code library's reader; none when the library is not there.
std::vector<MachineReadableCode> decode(const VlmCodePixels& pixels, VlmCodeThreshold threshold) {
    std::vector<MachineReadableCode> codes;
    if (const VlmCodeFunctions* library = codeFunctions())
        library->read(&pixels, threshold, &codes);
    return codes;
}

VlmCodePixels greyPixels(const std::uint8_t* grey, int width, int height, int rowStride) {
    return {grey, width, height, rowStride, false};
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
    return decode(greyPixels(cut.data(), width, height, width), VlmCodeThreshold::Fixed);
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
    auto codes = decode(greyPixels(grey, width, height, rowStride), VlmCodeThreshold::LocalAverage);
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
    const VlmCodePixels pixels{picture.constBits(), picture.width(), picture.height(),
                               int(picture.bytesPerLine()), true};
    auto codes = decode(pixels, VlmCodeThreshold::LocalAverage);
    if (!codes.empty())
        return codes;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    return readSoftEdges(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()));
}

std::vector<MachineReadableCode> readCodes(const ui::Image& picture) {
    return readCodes(ui::qImageOf(picture));
}

}  // namespace vlm::media
