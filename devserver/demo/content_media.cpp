#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "devserver/demo.h"

// Generated demo media: pictures for the content screens and the large video, which is
// made at run time rather than kept in the repository.
namespace vlm::devserver {
namespace {

// A demo video's picture size and frame rate.
struct VideoShape {
    int width;
    int height;
    int framesPerSecond;
};

constexpr VideoShape kLargeVideo{640, 360, 25};
constexpr VideoShape kShortVideo{320, 180, 12};
constexpr int kShortVideoSeconds = 2;

// Planar YUV 4:2:0 ("I420"): a full-size luma plane, then two quarter-size chroma planes.
// The decoder hands such frames on as they are, with no conversion of its own.
std::size_t lumaBytes(VideoShape shape) {
    return std::size_t(shape.width) * std::size_t(shape.height);
}

std::size_t frameBytes(VideoShape shape) {
    return lumaBytes(shape) * 3 / 2;
}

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

// A colour level as a byte: a level above 127 does not fit a char as a number, only as its
// byte.
char byteOf(double level) {
    return static_cast<char>(static_cast<unsigned char>(std::clamp(level, 0.0, 255.0)));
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
                pixels.push_back(byteOf(from + (to - from) * t));
            }
        }
        for (int pad = (width * 3) % 4; pad != 0 && pad < 4; ++pad)
            pixels.push_back(0);
    }
    return pixels;
}

void videoFormat(std::string& out, VideoShape shape) {
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(shape.width));
    put32(out, static_cast<std::uint32_t>(shape.height));
    put16(out, 1);
    put16(out, 12);
    putTag(out, "I420");
    put32(out, static_cast<std::uint32_t>(frameBytes(shape)));
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
}

// The gradient's picture as I420 planes (the width a multiple of 4, so rows have no padding).
std::string gradientFrame(VideoShape shape, unsigned fromRgb, unsigned toRgb) {
    const auto width = std::size_t(shape.width);
    const auto height = std::size_t(shape.height);
    const std::string bgr = gradientPixels(shape.width, shape.height, fromRgb, toRgb);
    std::string frame(frameBytes(shape), '\0');
    const auto rgbAt = [&](std::size_t x, std::size_t y) {
        // Bitmap rows run bottom-up.
        const std::size_t at = ((height - 1 - y) * width + x) * 3;
        return std::array<double, 3>{double(static_cast<unsigned char>(bgr[at + 2])),
                                     double(static_cast<unsigned char>(bgr[at + 1])),
                                     double(static_cast<unsigned char>(bgr[at]))};
    };
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const auto [r, g, b] = rgbAt(x, y);
            frame[y * width + x] = byteOf(16 + 0.257 * r + 0.504 * g + 0.098 * b);
        }
    }
    const std::size_t luma = lumaBytes(shape);
    const std::size_t chromaBytes = luma / 4;
    for (std::size_t y = 0; y < height / 2; ++y) {
        for (std::size_t x = 0; x < width / 2; ++x) {
            const auto [r, g, b] = rgbAt(x * 2, y * 2);
            const std::size_t at = y * (width / 2) + x;
            frame[luma + at] = byteOf(128 - 0.148 * r - 0.291 * g + 0.439 * b);
            frame[luma + chromaBytes + at] = byteOf(128 + 0.439 * r - 0.368 * g - 0.071 * b);
        }
    }
    return frame;
}

// The yellow block's side, a sixth of the picture's height.
int blockSide(VideoShape shape) {
    return shape.height / 6 & ~1;
}

// The yellow block drawn into an I420 frame with its left edge at left (an even column).
void drawBlock(VideoShape shape, std::string& frame, int left) {
    const int side = blockSide(shape);
    const int top = (shape.height * 5 / 12) & ~1;
    const auto width = std::ptrdiff_t(shape.width);
    for (int y = top; y < top + side; ++y)
        std::fill_n(frame.begin() + y * width + left, side, char(194));
    const auto luma = std::ptrdiff_t(lumaBytes(shape));
    const std::ptrdiff_t chromaBytes = luma / 4;
    for (int y = top / 2; y < (top + side) / 2; ++y) {
        const std::ptrdiff_t row = y * (width / 2) + left / 2;
        std::fill_n(frame.begin() + luma + row, side / 2, char(20));
        std::fill_n(frame.begin() + luma + chromaBytes + row, side / 2, char(149));
    }
}

std::string aviHeader(VideoShape shape, std::uint32_t frames, std::uint64_t fileBytes) {
    const auto bytesPerFrame = static_cast<std::uint32_t>(frameBytes(shape));
    const auto rate = static_cast<std::uint32_t>(shape.framesPerSecond);
    const auto width = static_cast<std::uint32_t>(shape.width);
    const auto height = static_cast<std::uint32_t>(shape.height);
    std::string strl;
    putTag(strl, "strh");
    put32(strl, 56);
    putTag(strl, "vids");
    putTag(strl, "I420");
    for (std::uint32_t value : {0u, 0u, 0u, 1u, rate, 0u, frames, bytesPerFrame, 0xFFFFFFFFu, 0u})
        put32(strl, value);
    for (std::uint16_t value :
         {std::uint16_t(0), std::uint16_t(0), std::uint16_t(width), std::uint16_t(height)})
        put16(strl, value);
    putTag(strl, "strf");
    put32(strl, 40);
    videoFormat(strl, shape);

    std::string hdrl;
    putTag(hdrl, "avih");
    put32(hdrl, 56);
    for (std::uint32_t value : {1000000u / rate, bytesPerFrame * rate, 0u, 0x10u, frames, 0u, 1u,
                                bytesPerFrame, width, height, 0u, 0u, 0u, 0u})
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
    put32(header, static_cast<std::uint32_t>(4 + std::uint64_t(frames) * (8 + bytesPerFrame)));
    putTag(header, "movi");
    return header;
}

// An AVI of frames pictures with its index at the end, where a player reads the length.
void writeVideo(std::ostream& out, VideoShape shape, std::uint32_t frames) {
    const std::size_t bytesPerFrame = frameBytes(shape);
    const std::uint64_t moviBytes = 4 + std::uint64_t(frames) * (8 + bytesPerFrame);
    const std::uint64_t indexBytes = 8 + std::uint64_t(frames) * 16;
    const std::string probe = aviHeader(shape, frames, 0);
    const std::uint64_t fileBytes = probe.size() - 4 + moviBytes + indexBytes;
    out << aviHeader(shape, frames, fileBytes);
    const std::string base = gradientFrame(shape, 0x2E7D32, 0x0090C5);
    // A block crossing the picture, half its width a second, so each frame differs.
    const int travel = shape.width - blockSide(shape);
    const int step = std::max(2, shape.width / (2 * shape.framesPerSecond));
    std::string frame;
    std::string chunkHead;
    putTag(chunkHead, "00dc");
    put32(chunkHead, static_cast<std::uint32_t>(bytesPerFrame));
    for (std::uint32_t i = 0; i < frames; ++i) {
        frame = base;
        drawBlock(shape, frame,
                  static_cast<int>((i * std::uint32_t(step)) % std::uint32_t(travel)) & ~1);
        out << chunkHead << frame;
    }
    std::string index;
    putTag(index, "idx1");
    put32(index, frames * 16);
    for (std::uint32_t i = 0; i < frames; ++i) {
        putTag(index, "00dc");
        put32(index, 0x10);
        put32(index, static_cast<std::uint32_t>(4 + std::uint64_t(i) * (8 + bytesPerFrame)));
        put32(index, static_cast<std::uint32_t>(bytesPerFrame));
    }
    out << index;
}

// The large videos this process made, by size: each a file already removed from the
// temporary folder and reached through the descriptor the process holds open, so that it goes
// however the process ends (the app ends without running destructors, a run may be killed).
struct MadeVideos {
    std::mutex mutex;
    std::map<std::size_t, std::string> paths;
};

// A path to the video through a descriptor of this process (and of a fork of it), after the
// file's own name is gone; empty when the video cannot be written.
std::string writeUnlinkedVideo(const VideoShape& shape, std::uint32_t frames) {
    std::string name = (std::filesystem::temp_directory_path() / "vlm-demo-video-XXXXXX").string();
    const int made = ::mkstemp(name.data());
    if (made < 0)
        return {};
    ::close(made);
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        writeVideo(out, shape, frames);
        if (!out.flush()) {
            ::unlink(name.c_str());
            return {};
        }
    }
    const int kept = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    ::unlink(name.c_str());
    return kept < 0 ? std::string() : "/proc/self/fd/" + std::to_string(kept);
}

std::string drawPicture(int width, int height, unsigned fromRgb, unsigned toRgb) {
    const std::string pixels = gradientPixels(width, height, fromRgb, toRgb);
    std::string bmp;
    bmp.append("BM", 2);
    put32(bmp, static_cast<std::uint32_t>(54 + pixels.size()));
    put32(bmp, 0);
    put32(bmp, 54);
    bitmapInfo(bmp, width, height);
    return bmp + pixels;
}

}  // namespace

std::string largeDemoVideo(std::size_t minimumBytes) {
    static MadeVideos videos;
    std::lock_guard lock(videos.mutex);
    auto& made = videos.paths;
    if (const auto found = made.find(minimumBytes); found != made.end())
        return found->second;
    const std::size_t bytesPerFrame = frameBytes(kLargeVideo);
    const auto frames =
        static_cast<std::uint32_t>((minimumBytes + bytesPerFrame - 1) / bytesPerFrame + 1);
    const std::string path = writeUnlinkedVideo(kLargeVideo, frames);
    if (!path.empty())
        made.emplace(minimumBytes, path);
    return path;
}

const std::string& shortDemoVideo() {
    static const std::string video = [] {
        std::ostringstream out;
        writeVideo(out, kShortVideo,
                   static_cast<std::uint32_t>(kShortVideo.framesPerSecond * kShortVideoSeconds));
        return std::move(out).str();
    }();
    return video;
}

// Each picture is drawn once in the process: the demo is installed again for every test of
// a content screen, which drew all its pictures pixel by pixel each time.
std::string demoPicture(int width, int height, unsigned fromRgb, unsigned toRgb) {
    static std::mutex mutex;
    static std::map<std::array<unsigned, 4>, std::string> drawn;
    const std::array<unsigned, 4> key{static_cast<unsigned>(width), static_cast<unsigned>(height),
                                      fromRgb, toRgb};
    std::lock_guard lock(mutex);
    auto& picture = drawn[key];
    if (picture.empty())
        picture = drawPicture(width, height, fromRgb, toRgb);
    return picture;
}

}  // namespace vlm::devserver
