#include "platform/ui/image_p.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <vector>

namespace vlm::ui {
namespace {

std::vector<std::string>& searchPaths() {
    static std::vector<std::string> paths;
    return paths;
}

bool looksLikeSvg(const QByteArray& bytes) {
    const QByteArray head = bytes.left(512).trimmed();
    return head.startsWith("<svg") || (head.startsWith("<?xml") && bytes.contains("<svg"));
}

QImage renderSvg(const QByteArray& bytes) {
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return {};
    QSize size = renderer.defaultSize();
    if (size.isEmpty())
        size = QSize(64, 64);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage decode(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    if (looksLikeSvg(bytes))
        return renderSvg(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

std::shared_ptr<Image::Impl> makeImpl(QImage image, std::string name = {}) {
    auto impl = std::make_shared<Image::Impl>();
    impl->image = std::move(image);
    impl->name = std::move(name);
    return impl;
}

}  // namespace

Image::Image() : impl_(makeImpl({})) {}

Image::Image(std::shared_ptr<Impl> impl) : impl_(impl ? std::move(impl) : makeImpl({})) {}

void Image::addSearchPath(const std::string& folder) {
    auto& paths = searchPaths();
    if (std::find(paths.begin(), paths.end(), folder) == paths.end())
        paths.push_back(folder);
}

Image Image::named(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return Image();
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

Image Image::fromData(const std::string& bytes) {
    return Image(makeImpl(decode(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))));
}

Image Image::filled(Size size, Color color) {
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
    return {static_cast<double>(impl_->image.width()), static_cast<double>(impl_->image.height())};
}

const std::string& Image::name() const {
    return impl_->name;
}

const QImage& qImageOf(const Image& image) {
    return image.impl()->image;
}

}  // namespace vlm::ui
