#include "platform/ui/attributed_string.h"

#include <QString>

namespace vlm::ui {
namespace {

QString utf16(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void merge(AttributedString::Attributes& into, const AttributedString::Attributes& from) {
    if (from.foregroundColor)
        into.foregroundColor = from.foregroundColor;
    if (from.backgroundColor)
        into.backgroundColor = from.backgroundColor;
    if (from.font)
        into.font = from.font;
    if (from.underline)
        into.underline = true;
}

}  // namespace

AttributedString::AttributedString(std::string text) : text_(std::move(text)) {}

AttributedString::AttributedString(std::string text, const Attributes& whole)
    : text_(std::move(text)) {
    addAttributes(0, length(), whole);
}

std::size_t AttributedString::length() const {
    return utf16Length(text_);
}

void AttributedString::addAttributes(std::size_t location, std::size_t length,
                                     const Attributes& attributes) {
    const std::size_t total = this->length();
    if (location > total)
        location = total;
    if (length > total - location)
        length = total - location;
    runs_.push_back({location, length, attributes});
}

AttributedString::Attributes AttributedString::attributesAt(std::size_t location) const {
    Attributes result;
    for (const auto& run : runs_)
        if (location >= run.location && location < run.location + run.length)
            merge(result, run.attributes);
    return result;
}

std::size_t utf16Length(const std::string& utf8) {
    return static_cast<std::size_t>(utf16(utf8).size());
}

std::optional<std::size_t> utf16Find(const std::string& haystack, const std::string& needle) {
    const qsizetype at = utf16(haystack).indexOf(utf16(needle));
    if (at < 0)
        return std::nullopt;
    return static_cast<std::size_t>(at);
}

}  // namespace vlm::ui
