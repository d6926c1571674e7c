/*
 * Reduces server text to a dialable number or a single mail address, or to nothing at all.
 * dialNumber filters character by character and then counts the digits. mailRecipient cuts off the
 * scheme, splits the rest at the first "@" and passes the halves to isLocalPart and isHostName.
 * Both work by listing what is allowed, so an unforeseen character refuses the whole text.
 */
#include "Velmorandi/widgets/hand_off.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace vlm::widgets {
namespace {

constexpr std::string_view kMailScheme = "mailto:";
// The longest address a mail path carries.
constexpr std::size_t kMaxMailAddressLength = 254;
constexpr std::size_t kMaxHostLabelLength = 63;

bool isAsciiAlnum(char c) {
    // std::isalnum is undefined for negative values, hence the cast; the bound keeps out letters
    // that a locale may add above ASCII.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80;
}

bool isWrittenSpacing(char c) {
    return c == ' ' || c == '-' || c == '(' || c == ')';
}

// Characters of a local part (the dot-atom of a mail address, without quoting).
bool isLocalPartCharacter(char c) {
    // "?", "&", "%" and "," are absent, which rules out header fields, escapes and recipient
    // lists. Dots pass here; isLocalPart checks where they stand.
    return isAsciiAlnum(c) ||
           std::string_view("!#$'*+/=^_`{|}~.-").find(c) != std::string_view::npos;
}

bool isLocalPart(std::string_view text) {
    return !text.empty() && text.front() != '.' && text.back() != '.' &&
           text.find("..") == std::string_view::npos &&
           std::all_of(text.begin(), text.end(), isLocalPartCharacter);
}

bool isHostLabel(std::string_view label) {
    return !label.empty() && label.size() <= kMaxHostLabelLength && label.front() != '-' &&
           label.back() != '-' && std::all_of(label.begin(), label.end(), [](char c) {
               return isAsciiAlnum(c) || c == '-';
           });
}

bool isHostName(std::string_view host) {
    while (true) {
        const auto dot = host.find('.');
        // With no dot left, substr takes the whole rest. "a..b" and "a.b." both leave an empty
        // label and are refused.
        if (!isHostLabel(host.substr(0, dot)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        host.remove_prefix(dot + 1);
    }
}

}  // namespace

std::optional<std::string> dialNumber(const std::string& text) {
    std::string number;
    for (char c : text) {
        // A "+" counts only while number is still empty: "(+90) 332" gives "+90332", but "90+1"
        // falls through to the refusal.
        if (c >= '0' && c <= '9')
            number += c;
        else if (c == '+' && number.empty())
            number += c;
        else if (!isWrittenSpacing(c))
            return std::nullopt;
    }
    // The "+" is not counted, so a lone "+" has no digits and is refused.
    const auto digits =
        std::count_if(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits == 0 || static_cast<std::size_t>(digits) > kMaxDialledDigits)
        return std::nullopt;
    return number;
}

std::optional<std::string> mailRecipient(const std::string& url) {
    if (!url.starts_with(kMailScheme))
        return std::nullopt;
    const std::string_view address = std::string_view(url).substr(kMailScheme.size());
    const auto at = address.find('@');
    // The npos test must come before the substr calls that use at. A second "@" lands in the host
    // part and fails there.
    if (address.size() > kMaxMailAddressLength || at == std::string_view::npos ||
        !isLocalPart(address.substr(0, at)) || !isHostName(address.substr(at + 1)))
        return std::nullopt;
    return std::string(address);
}

}  // namespace vlm::widgets
