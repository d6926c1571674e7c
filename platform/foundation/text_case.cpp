#include "platform/foundation/text_case.h"

#include <QString>

namespace vlm::foundation {
namespace {

constexpr char16_t kDottedCapitalI = u'\u0130';  // İ
constexpr char16_t kDotlessSmallI = u'\u0131';   // ı

// Turkish pairs the dotted and the dotless i each with its own capital; the default mapping
// would turn İ into i plus a combining dot and I into a dotted i.
QString turkishUpper(QChar c) {
    if (c == u'i')
        return QString(QChar(kDottedCapitalI));
    if (c == QChar(kDotlessSmallI))
        return QStringLiteral("I");
    return QString(c).toUpper();
}

QString turkishLower(QChar c) {
    if (c == QChar(kDottedCapitalI))
        return QStringLiteral("i");
    if (c == u'I')
        return QString(QChar(kDotlessSmallI));
    return QString(c).toLower();
}

}  // namespace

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
        result += wordStart ? turkishUpper(c) : turkishLower(c);
        wordStart = false;
    }
    return result.toStdString();
}

}  // namespace vlm::foundation
