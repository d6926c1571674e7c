/*
 * Draws two small pictures in memory, encodes them as PNG and registers them on a server next to
 * the fixed maintenance, check, popup, unread and logout replies. Pixels go from a Picture through
 * encodePng, which puts them into an uncompressed zlib stream and wraps that in checksummed
 * chunks. Both pictures are encoded once, at installation, and served under the same path
 * constants that the announcement uses for its links. The only state that changes between requests
 * is the flag remembering that the announcement was given out.
 */
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devserver/demo.h"
#include "devserver/server.h"

namespace vlm::devserver {
namespace {

// A tiny PNG writer (RGB, deflate "stored" blocks): the demo pictures are drawn here, so
// no artwork has to be shipped.
struct Pixel {
    std::uint8_t r, g, b;
};

// Pixels are stored row by row, so (x, y) sits at y * width + x: in the 360-wide banner, (10, 2)
// is index 730. They start out black.
class Picture {
  public:
    Picture(int width, int height) : width_(width), height_(height), pixels_(width * height) {}
    int width() const { return width_; }
    int height() const { return height_; }
    void set(int x, int y, Pixel p) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            pixels_[static_cast<std::size_t>(y * width_ + x)] = p;
        }
    }
    // Unlike set(), this does not check the range, so the caller must stay inside width() and
    // height().
    const Pixel& at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y * width_ + x)];
    }

  private:
    int width_;
    int height_;
    std::vector<Pixel> pixels_;
};

// The CRC-32 that PNG chunks require. The table holds the outcome of eight bit steps for each byte
// value, so the main loop needs one lookup per byte. The four letters IEND give AE426082.
std::uint32_t crc32(const std::string& bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// The length counts the data alone, while the checksum covers type and data together. Empty data,
// as for IEND, still makes a full chunk of twelve bytes.
void appendChunk(std::string& png, const std::string& type, const std::string& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    appendBigEndian(png, crc32(body));
}

// A stored block holds at most 65535 bytes, so longer input is split: the banner's 194580 raw
// bytes become two full blocks and a last one of 63510.
std::string zlibStored(const std::string& raw) {
    std::string out = "\x78\x01";
    // Both halves of the Adler-32 checksum run over the uncompressed bytes. Reducing at each byte
    // keeps them below 65521, so b fits the upper 16 bits of the final value.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    std::size_t offset = 0;
    // The body runs at least once because even empty input needs one block marked as last.
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        // The length goes low byte first, then its bitwise complement, which a decoder checks
        // against it. The checksum at the end is big-endian instead.
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    appendBigEndian(out, (b << 16) | a);
    return out;
}

std::string encodePng(const Picture& picture) {
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(picture.width()));
    appendBigEndian(header, static_cast<std::uint32_t>(picture.height()));
    // The explicit length of 5 keeps the zero bytes, which would otherwise end the literal.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
    std::string raw;
    for (int y = 0; y < picture.height(); ++y) {
        // Each row begins with its filter type; 0 means the bytes follow unfiltered.
        raw += '\0';
        for (int x = 0; x < picture.width(); ++x) {
            const Pixel& p = picture.at(x, y);
            raw += static_cast<char>(p.r);
            raw += static_cast<char>(p.g);
            raw += static_cast<char>(p.b);
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlibStored(raw));
    appendChunk(png, "IEND", "");
    return png;
}

// The fraction is cut off, not rounded: mix(144, 185, 0.5) is 164.5 and gives 164.
std::uint8_t mix(int from, int to, double t) {
    return static_cast<std::uint8_t>(from + (to - from) * t);
}

// A field at sunrise: sky from blue to leaf green, a sun, and furrows.
std::string bannerPng() {
    Picture picture(360, 180);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const double t = static_cast<double>(x) / picture.width();
            Pixel p{mix(0, 120, t), mix(144, 185, t), mix(197, 48, t)};
            const double dx = x - 280.0;
            const double dy = y - 50.0;
            if (dx * dx + dy * dy < 26.0 * 26.0) {
                p = {250, 214, 90};
            }
            if (y > 120) {
                // Stripes are 12 pixels wide and move 2 pixels left per row. At y = 121, x = 0
                // gives 2 / 12 = 0, a dark furrow, and x = 10 gives 12 / 12 = 1, a light one.
                const bool furrow = ((x + (y - 120) * 2) / 12) % 2 == 0;
                p = furrow ? Pixel{96, 150, 40} : Pixel{120, 185, 48};
            }
            picture.set(x, y, p);
        }
    }
    return encodePng(picture);
}

// A product bottle on white.
std::string productPng() {
    Picture picture(120, 120);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            Pixel p{255, 255, 255};
            const bool cap = x >= 50 && x < 70 && y >= 10 && y < 24;
            const bool body = x >= 34 && x < 86 && y >= 24 && y < 110;
            const bool label = x >= 40 && x < 80 && y >= 50 && y < 84;
            // The label lies inside the body, so it must be tested first or it would be painted
            // green.
            if (cap) {
                p = {0, 144, 197};
            } else if (label) {
                p = {255, 255, 255};
            } else if (body) {
                p = {120, 185, 48};
            }
            picture.set(x, y, p);
        }
    }
    return encodePng(picture);
}

constexpr const char* kBannerPath = "/static/demo/popup-banner.png";
constexpr const char* kProductPath = "/static/demo/popup-product.png";

Json announcement(const std::string& root) {
    return {
        {"id", 41},
        {"header", "Yeni Sezon Kampanyası"},
        {"content",
         "<p>Değerli üreticimiz, <b>mısır ekim sezonu</b> için bayilerimizde kampanya başladı."
         " Ayrıntılar için bölge temsilcinizle görüşebilirsiniz.</p>"},
        {"file_path", root + kBannerPath},
        {"pest_id", 12},
        {"pest_file_path", root + kProductPath},
        {"pest_name", "Talvicor<sup>&reg;</sup> "},
    };
}

}  // namespace

void installShellDemo(Server& server) {
    server.on("maintenance", Reply::envelope({{"maintenance", false}}));
    server.on("/check", Reply::json(200, {{"status", true}, {"message", ""}}));
    server.onPath(kBannerPath, Reply::bytes(bannerPng(), "image/png"));
    server.onPath(kProductPath, Reply::bytes(productPng(), "image/png"));

    // The announcement is offered once per run of the demo, at the first poll; later polls
    // get none, so the card does not keep coming back.
    auto offered = std::make_shared<std::atomic<bool>>(false);
    // The server is held by reference and must outlive this handler. exchange() sets the flag and
    // returns its old value in one step, so of two simultaneous polls just one gets the
    // announcement.
    server.on("popup", [&server, offered](const Request&) {
        if (offered->exchange(true)) {
            return Reply::envelope({{"popup", nullptr}});
        }
        return Reply::envelope({{"popup", announcement(server.rootAddress())}});
    });

    server.on("subject/message/check", Reply::envelope({{"unread", 1}}));
    server.on("farmer/logout", Reply::envelope(nullptr));
}

}  // namespace vlm::devserver
