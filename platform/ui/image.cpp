/*
 * Turns encoded bytes into the pixels behind Image and holds decoded pictures to the pixel limit.
 * Named lookups, files, raw bytes and pictures shown at a given size all end in decode(), which
 * sends SVG markup to renderSvg() and the rest to readBitmap(); makeImpl() then wraps the result.
 * A picture that cannot be read gives an empty Image, not an error. The search folders and the
 * cache of named images are shared by the whole process, and adding a folder empties the cache.
 */
#include "platform/ui/image_p.h"

#include "platform/ui/image_decode.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace vlm::ui {
namespace {

std::vector<std::string>& searchPaths() {
    static std::vector<std::string> paths;
    return paths;
}

// The images named() found (or did not find) in the search folders, each decoded once: the
// names are the application's own, and a new folder starts the cache afresh.
struct NamedImages {
    // named() holds this through the file reading and decoding too, so findNamed() must not call
    // named(): the mutex is not recursive.
    std::mutex mutex;
    std::map<std::string, Image> byName;
};

NamedImages& namedImages() {
    static NamedImages images;
    return images;
}

Image findNamed(const std::string& name);

// Only the first 512 bytes are trimmed and tested for how the document opens, but after an XML
// declaration the svg element may come anywhere, since a long comment can stand before it.
bool looksLikeSvg(const QByteArray& bytes) {
    const QByteArray head = bytes.left(512).trimmed();
    return head.startsWith("<svg") || (head.startsWith("<?xml") && bytes.contains("<svg"));
}

// Whether a size a picture declares is over the limit (an unknown size is not).
bool overPixelLimit(QSize size) {
    // The product is taken in 64 bits, as 65536 x 65536 would overflow an int. Exactly 4096 x 4096
    // still passes.
    return size.isValid() &&
           std::int64_t{size.width()} * std::int64_t{size.height()} > kMaxImagePixels;
}

double screenScale() {
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? std::max(1.0, screen->devicePixelRatio()) : 1.0;
}

// A linear look at the document before the parser sees it: its length, its elements and
// its references, and no entity declarations (they expand inside the parser).
bool svgWithinBounds(const QByteArray& bytes) {
    if (static_cast<std::size_t>(bytes.size()) > kMaxSvgBytes)
        return false;
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (text.find("<!ENTITY") != std::string_view::npos)
        return false;
    std::size_t elements = 0;
    std::size_t references = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        // Only a letter after the bracket opens an element, so closing tags, comments and
        // declarations are not counted. A bracket that is the last byte gets a null character
        // instead of a read past the end.
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (std::isalpha(static_cast<unsigned char>(next)) == 0)
            continue;
        ++elements;
        references += text.compare(at + 1, 3, "use") == 0 ? 1 : 0;
        if (elements > kMaxSvgElements || references > kMaxSvgReferences)
            return false;
    }
    return true;
}

// The SVG rendered at shownSize (points) when given, else at its declared size; empty when
// it does not parse or the pixels would be over the limit.
QImage renderSvg(const QByteArray& bytes, std::optional<Size> shownSize) {
    if (!svgWithinBounds(bytes))
        return {};
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return {};
    QSize size = renderer.defaultSize();
    double scale = 1.0;
    if (shownSize) {
        // 100 x 50 points at scale 2 give 200 x 100 pixels; with the ratio set at the end,
        // Image::size() still reports 100 x 50.
        scale = screenScale();
        size = QSize(static_cast<int>(std::lround(shownSize->width * scale)),
                     static_cast<int>(std::lround(shownSize->height * scale)));
    } else if (size.isEmpty()) {
        // Stands in only for a missing declared size; a shown size that rounds to zero gives an
        // empty image below.
        size = QSize(64, 64);
    }
    if (size.isEmpty() || overPixelLimit(size))
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}

QImage readBitmap(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The reader takes this size from the header, before decoding. A format that does not tell it
    // gives an invalid size, which passes here, so the decoded image is measured again below.
    // Turning a picture upright may swap its sides but keeps the pixel count.
    if (overPixelLimit(reader.size()))
        return {};
    QImage image = reader.read();
    return overPixelLimit(image.size()) ? QImage() : image;
}

QImage decode(const QByteArray& bytes, std::optional<Size> shownSize = std::nullopt) {
    if (bytes.isEmpty())
        return {};
    if (looksLikeSvg(bytes))
        return renderSvg(bytes, shownSize);
    return readBitmap(bytes);
}

// The bytes without a copy, for use within the call.
QByteArray bytesOf(const std::string& bytes) {
    // The array points into the string, which must stay alive and unchanged while the array or a
    // buffer sharing it is in use.
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::shared_ptr<Image::Impl> makeImpl(QImage image, std::string name = {}) {
    auto impl = std::make_shared<Image::Impl>();
    impl->image = std::move(image);
    impl->name = std::move(name);
    return impl;
}

}  // namespace

Image::Image() : impl_(makeImpl({})) {}

// A null impl is replaced by an empty one, so isEmpty(), size() and name() can dereference impl_
// without a check.
Image::Image(std::shared_ptr<Impl> impl) : impl_(impl ? std::move(impl) : makeImpl({})) {}

void Image::addSearchPath(const std::string& folder) {
    auto& paths = searchPaths();
    // A folder already listed leaves the cache alone. A new one must clear it, because names
    // remembered as not found may exist there.
    if (std::find(paths.begin(), paths.end(), folder) == paths.end()) {
        paths.push_back(folder);
        std::lock_guard lock(namedImages().mutex);
        namedImages().byName.clear();
    }
}

Image Image::named(const std::string& name) {
    // Path separators and parent steps are refused so that a name stays inside the search folders.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return Image();
    NamedImages& cache = namedImages();
    std::lock_guard lock(cache.mutex);
    if (const auto found = cache.byName.find(name); found != cache.byName.end())
        return found->second;
    // A miss is stored as well, as an empty image, so an unknown name costs one search until the
    // cache is cleared.
    return cache.byName.emplace(name, findNamed(name)).first->second;
}

namespace {

// Folders are tried in the order they were added, and within each .png comes before .svg and .jpg,
// so an earlier folder's .jpg wins over a later folder's .png. A file that does not decode is
// passed over for the next candidate.
Image findNamed(const std::string& name) {
    for (const auto& folder : searchPaths()) {
        for (const char* extension : {".png", ".svg", ".jpg"}) {
            QFile file(QString::fromStdString(folder + "/" + name + extension));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QImage image = decode(file.readAll());
            if (!image.isNull())
                return Image(makeImpl(std::move(image), name));
        }
    }
    return Image(makeImpl({}, name));
}

}  // namespace

Image Image::fromData(const std::string& bytes) {
    return Image(makeImpl(decode(bytesOf(bytes))));
}

Image imageShownAt(const std::string& bytes, Size shownSize) {
    return Image(makeImpl(decode(bytesOf(bytes), shownSize)));
}

namespace {

// The size a picture format reading data says it has (invalid when it says none); none when
// no picture format reads data.
std::optional<QSize> declaredBitmapSize(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Keeps two cases apart: no format reads the data (nullopt), or one does but may not tell the
    // size (an invalid QSize).
    if (!reader.canRead())
        return std::nullopt;
    return reader.size();
}

}  // namespace

bool exceedsPixelLimit(const std::string& bytes) {
    const QByteArray data = bytesOf(bytes);
    if (looksLikeSvg(data)) {
        // An SVG outside the parsing bounds is not parsed to learn its size, so it is not reported
        // as having too many pixels; decoding still gives an empty image for it.
        if (!svgWithinBounds(data))
            return false;
        return overPixelLimit(QSvgRenderer(data).defaultSize());
    }
    const auto size = declaredBitmapSize(data);
    return size && overPixelLimit(*size);
}

bool mayBeginPicture(const std::string& head) {
    const QByteArray data = bytesOf(head);
    // Leans towards yes: the head may be cut before the svg element, so any markup, or a UTF-8
    // byte order mark, is enough.
    if (data.trimmed().startsWith('<') || data.startsWith("\xEF\xBB\xBF"))
        return true;
    return declaredBitmapSize(data).has_value();
}

Image Image::filled(Size size, Color color) {
    // Fractions are dropped and each side is at least 1, so 10.9 x 0.5 becomes 10 x 1 and not a
    // null image.
    QImage image(std::max(1, static_cast<int>(size.width)),
                 std::max(1, static_cast<int>(size.height)), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                                static_cast<float>(color.blue), static_cast<float>(color.alpha)));
    return Image(makeImpl(std::move(image)));
}

bool Image::isEmpty() const {
    return impl_->image.isNull();
}

Size Image::size() const {
    const QSizeF size = impl_->image.deviceIndependentSize();
    return {size.width(), size.height()};
}

const std::string& Image::name() const {
    return impl_->name;
}

const QImage& qImageOf(const Image& image) {
    // The reference points into the shared Impl, so it is valid only while some Image still holds
    // that Impl.
    return image.impl()->image;
}

Image Image::fromFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return Image();
    return fromData(file.readAll().toStdString());
}

std::string Image::jpegData(double quality) const {
    const QImage& image = qImageOf(*this);
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG stores no alpha, hence the opaque format. Quality is clamped before scaling to Qt's 0
    // to 100: 0.75 gives 75 and 2.0 gives 100.
    image.convertToFormat(QImage::Format_RGB32)
        .save(&buffer, "JPEG", static_cast<int>(std::clamp(quality, 0.0, 1.0) * 100));
    return bytes.toStdString();
}

}  // namespace vlm::ui
