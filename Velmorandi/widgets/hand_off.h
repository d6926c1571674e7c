#pragma once

#include <optional>
#include <string>

// What the app hands to the system (a call, a mail) comes from server text; these rules
// decide what of it may be handed over at all.
namespace vlm::widgets {

// The number a call dials: the digits of text with one leading "+" kept, after dropping the
// spacing a person writes ("0332 555-12 34", "(0332)"). Any other character, no digit or
// more than kMaxDialledDigits digits: none, and no call is made.
inline constexpr std::size_t kMaxDialledDigits = 20;
std::optional<std::string> dialNumber(const std::string& text);

// The recipient of a "mailto:" address: the whole rest of url must be one address, a local
// part, "@" and a host name (labels of letters, digits and "-", joined by "."). Header fields,
// several recipients, escapes or anything else: none, and no mail is composed.
std::optional<std::string> mailRecipient(const std::string& url);

}  // namespace vlm::widgets
