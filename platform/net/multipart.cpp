/*
 * Builds the three kinds of form part, each filling only the fields that mark its kind, and checks
 * that parts backed by a file can be opened.
 */
#include "platform/net/multipart.h"

#include <QFile>
#include <utility>

namespace vlm::net {

FormPart FormPart::field(std::string name, std::string value) {
    return {std::move(name), {}, {}, std::move(value), {}};
}

FormPart FormPart::data(std::string name, std::string fileName, std::string contentType,
                        std::string bytes) {
    return {std::move(name), std::move(fileName), std::move(contentType), std::move(bytes), {}};
}

FormPart FormPart::file(std::string name, std::string fileName, std::string contentType,
                        std::string filePath) {
    return {std::move(name), std::move(fileName), std::move(contentType), {}, std::move(filePath)};
}

bool filePartsReadable(const MultipartForm& form) {
    for (const auto& part : form.parts) {
        // Parts without a path carry their own bytes, so a form made only of those passes.
        if (part.filePath.empty())
            continue;
        // Nothing is read; the file closes again at the end of each round.
        QFile file(QString::fromStdString(part.filePath));
        if (!file.open(QIODevice::ReadOnly))
            return false;
    }
    return true;
}

}  // namespace vlm::net
