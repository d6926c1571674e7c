// The PDF side of the platform's document view, built as a shared library of its own and
// loaded with the first PDF shown (platform/ui/pdf_loader.cpp). It links Qt and its PDF
// module only.
#include <QBuffer>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

#include "platform/ui/pdf_backend_p.h"

extern "C" __attribute__((visibility("default"))) bool vlmRenderPdfPages(
    const QByteArray* bytes, int widthPixels, int maxPages, std::vector<QImage>* pages) {
    pages->clear();
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready) {
        return false;
    }
    const int count = std::min(document.pageCount(), maxPages);
    for (int page = 0; page < count; ++page) {
        const QSizeF points = document.pagePointSize(page);
        if (points.width() <= 0 || points.height() <= 0) {
            pages->clear();
            return false;
        }
        const int height = std::max(
            1, static_cast<int>(std::lround(widthPixels * points.height() / points.width())));
        QImage image = document.render(page, QSize(widthPixels, height));
        if (image.isNull()) {
            pages->clear();
            return false;
        }
        pages->push_back(std::move(image));
    }
    return !pages->empty();
}
