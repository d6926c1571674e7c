#include "platform/foundation/text_case.h"

#include <QString>

namespace vlm::foundation {

std::string lowercased(std::string_view utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return text.toLower().toStdString();
}

}  // namespace vlm::foundation
