#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/demo.h"

// Generated demo media: pictures for the content screens and the large video, which is
// made at run time rather than kept in the repository.
namespace vlm::devserver {
namespace {

constexpr int kVideoWidth = 640;
constexpr int kVideoHeight = 360;
constexpr int kFramesPerSecond = 25;
// Planar YUV 4:2:0 ("I420"): a full-size luma plane, then two quarter-size chroma planes.
// The decoder hands such frames on as they are, with no conversion of its own.
constexpr std::size_t kLumaBytes = std::size_t{kVideoWidth} * kVideoHeight;
constexpr std::size_t kFrameBytes = kLumaBytes * 3 / 2;

void put16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putTag(std::string& out, const char* tag) {
    out.append(tag, 4);
}

void bitmapInfo(std::string& out, int width, int height) {
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // uncompressed
    put32(out, static_cast<std::uint32_t>(width * height * 3));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
}

unsigned char channel(unsigned rgb, int shift) {
    return static_cast<unsigned char>((rgb >> shift) & 0xFF);
}

// Bottom-up BGR rows, as a bitmap stores them; rows of these widths need no padding.
std::string gradientPixels(int width, int height, unsigned fromRgb, unsigned toRgb) {
    std::string pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double t = double(x + y) / double(width + height);
            for (const int shift : {0, 8, 16}) {
                const double from = channel(fromRgb, shift);
                const double to = channel(toRgb, shift);
                pixels.push_back(static_cast<char>(from + (to - from) * t));
            }
        }
        for (int pad = (width * 3) % 4; pad != 0 && pad < 4; ++pad)
            pixels.push_back(0);
    }
    return pixels;
}

void videoFormat(std::string& out) {
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(kVideoWidth));
    put32(out, static_cast<std::uint32_t>(kVideoHeight));
    put16(out, 1);
    put16(out, 12);
    putTag(out, "I420");
    put32(out, static_cast<std::uint32_t>(kFrameBytes));
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
}

// The gradient's picture as I420 planes.
std::string gradientFrame(unsigned fromRgb, unsigned toRgb) {
    const std::string bgr = gradientPixels(kVideoWidth, kVideoHeight, fromRgb, toRgb);
    std::string frame(kFrameBytes, '\0');
    const auto rgbAt = [&](int x, int y) {
        // Bitmap rows run bottom-up.
        const std::size_t at =
            (std::size_t(kVideoHeight - 1 - y) * kVideoWidth + std::size_t(x)) * 3;
        return std::array<double, 3>{double(static_cast<unsigned char>(bgr[at + 2])),
                                     double(static_cast<unsigned char>(bgr[at + 1])),
                                     double(static_cast<unsigned char>(bgr[at]))};
    };
    for (int y = 0; y < kVideoHeight; ++y) {
        for (int x = 0; x < kVideoWidth; ++x) {
            const auto [r, g, b] = rgbAt(x, y);
            frame[std::size_t(y) * kVideoWidth + std::size_t(x)] =
                static_cast<char>(16 + 0.257 * r + 0.504 * g + 0.098 * b);
        }
    }
    const std::size_t chromaWidth = kVideoWidth / 2;
    const std::size_t chromaBytes = kLumaBytes / 4;
    for (int y = 0; y < kVideoHeight / 2; ++y) {
        for (int x = 0; x < kVideoWidth / 2; ++x) {
            const auto [r, g, b] = rgbAt(x * 2, y * 2);
            const std::size_t at = std::size_t(y) * chromaWidth + std::size_t(x);
            frame[kLumaBytes + at] = static_cast<char>(128 - 0.148 * r - 0.291 * g + 0.439 * b);
            frame[kLumaBytes + chromaBytes + at] =
                static_cast<char>(128 + 0.439 * r - 0.368 * g - 0.071 * b);
        }
    }
    return frame;
}

// A yellow block at left, 60 pixels square, drawn into an I420 frame.
void drawBlock(std::string& frame, int left) {
    constexpr int kTop = 150;
    constexpr int kSide = 60;
    for (int y = kTop; y < kTop + kSide; ++y)
        std::fill_n(frame.begin() + std::ptrdiff_t(y * kVideoWidth + left), kSide, char(194));
    const std::size_t chromaBytes = kLumaBytes / 4;
    for (int y = kTop / 2; y < (kTop + kSide) / 2; ++y) {
        const auto row = std::ptrdiff_t(y * (kVideoWidth / 2) + left / 2);
        std::fill_n(frame.begin() + std::ptrdiff_t(kLumaBytes) + row, kSide / 2, char(20));
        std::fill_n(frame.begin() + std::ptrdiff_t(kLumaBytes + chromaBytes) + row, kSide / 2,
                    char(149));
    }
}

std::string aviHeader(std::uint32_t frames, std::uint64_t fileBytes) {
    const std::uint32_t frameBytes = static_cast<std::uint32_t>(kFrameBytes);
    std::string strl;
    putTag(strl, "strh");
    put32(strl, 56);
    putTag(strl, "vids");
    putTag(strl, "I420");
    for (std::uint32_t value :
         {0u, 0u, 0u, 1u, std::uint32_t(kFramesPerSecond), 0u, frames, frameBytes, 0xFFFFFFFFu, 0u})
        put32(strl, value);
    for (std::uint16_t value : {std::uint16_t(0), std::uint16_t(0), std::uint16_t(kVideoWidth),
                                std::uint16_t(kVideoHeight)})
        put16(strl, value);
    putTag(strl, "strf");
    put32(strl, 40);
    videoFormat(strl);

    std::string hdrl;
    putTag(hdrl, "avih");
    put32(hdrl, 56);
    for (std::uint32_t value :
         {std::uint32_t(1000000 / kFramesPerSecond), frameBytes * kFramesPerSecond, 0u, 0x10u,
          frames, 0u, 1u, frameBytes, std::uint32_t(kVideoWidth), std::uint32_t(kVideoHeight), 0u,
          0u, 0u, 0u})
        put32(hdrl, value);
    putTag(hdrl, "LIST");
    put32(hdrl, static_cast<std::uint32_t>(strl.size() + 4));
    putTag(hdrl, "strl");
    hdrl += strl;

    std::string header;
    putTag(header, "RIFF");
    put32(header, static_cast<std::uint32_t>(fileBytes - 8));
    putTag(header, "AVI ");
    putTag(header, "LIST");
    put32(header, static_cast<std::uint32_t>(hdrl.size() + 4));
    putTag(header, "hdrl");
    header += hdrl;
    putTag(header, "LIST");
    put32(header, static_cast<std::uint32_t>(4 + std::uint64_t(frames) * (8 + kFrameBytes)));
    putTag(header, "movi");
    return header;
}

void writeVideo(const std::string& path, std::uint32_t frames) {
    const std::uint64_t moviBytes = 4 + std::uint64_t(frames) * (8 + kFrameBytes);
    const std::uint64_t indexBytes = 8 + std::uint64_t(frames) * 16;
    const std::string probe = aviHeader(frames, 0);
    const std::uint64_t fileBytes = probe.size() - 4 + moviBytes + indexBytes;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << aviHeader(frames, fileBytes);
    const std::string base = gradientFrame(0x2E7D32, 0x0090C5);
    std::string frame;
    std::string chunkHead;
    putTag(chunkHead, "00dc");
    put32(chunkHead, static_cast<std::uint32_t>(kFrameBytes));
    for (std::uint32_t i = 0; i < frames; ++i) {
        // A block crossing the picture, so each frame differs.
        frame = base;
        drawBlock(frame, static_cast<int>((i * 8) % (kVideoWidth - 60)) & ~1);
        out << chunkHead << frame;
    }
    std::string index;
    putTag(index, "idx1");
    put32(index, static_cast<std::uint32_t>(frames * 16));
    for (std::uint32_t i = 0; i < frames; ++i) {
        putTag(index, "00dc");
        put32(index, 0x10);
        put32(index, static_cast<std::uint32_t>(4 + std::uint64_t(i) * (8 + kFrameBytes)));
        put32(index, static_cast<std::uint32_t>(kFrameBytes));
    }
    out << index;
}

}  // namespace

std::string largeDemoVideo(std::size_t minimumBytes) {
    static std::mutex mutex;
    static std::map<std::size_t, std::string> made;
    std::lock_guard lock(mutex);
    if (const auto found = made.find(minimumBytes); found != made.end())
        return found->second;
    const auto frames =
        static_cast<std::uint32_t>((minimumBytes + kFrameBytes - 1) / kFrameBytes + 1);
    const auto path =
        (std::filesystem::temp_directory_path() / ("vlm-demo-video-" + std::to_string(::getpid()) +
                                                   "-" + std::to_string(minimumBytes) + ".avi"))
            .string();
    writeVideo(path, frames);
    made.emplace(minimumBytes, path);
    return path;
}

std::string demoPicture(int width, int height, unsigned fromRgb, unsigned toRgb) {
    const std::string pixels = gradientPixels(width, height, fromRgb, toRgb);
    std::string bmp;
    bmp.append("BM", 2);
    put32(bmp, static_cast<std::uint32_t>(54 + pixels.size()));
    put32(bmp, 0);
    put32(bmp, 54);
    bitmapInfo(bmp, width, height);
    return bmp + pixels;
}

}  // namespace vlm::devserver
