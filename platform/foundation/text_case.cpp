#include "platform/foundation/text_case.h"

#include <QString>

namespace vlm::foundation {

std::string lowercased(std::string_view utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return text.toLower().toStdString();
}

std::string capitalized(std::string_view utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QString result;
    bool wordStart = true;
    for (const QChar c : text) {
        if (c.isSpace()) {
            result += c;
            wordStart = true;
            continue;
        }
        result += wordStart ? QString(c).toUpper() : QString(c).toLower();
        wordStart = false;
    }
    return result.toStdString();
}

}  // namespace vlm::foundation
