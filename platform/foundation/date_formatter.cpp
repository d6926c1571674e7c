/*
 * Formats and parses dates by splitting the pattern into tokens on each call and taking them in
 * order. Formatting breaks the instant into local calendar fields and prints the one each token
 * names. Parsing moves a position through the text, fills the same kind of fields, checks them and
 * has mktime turn them back into an instant. Both directions share the tokenizer, so a change to
 * the pattern rules affects both.
 */
#include "platform/foundation/date_formatter.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace vlm::foundation {

namespace {

// One piece of a pattern: a run of one field letter, or literal text.
struct Token {
    char field = '\0';  // '\0' for literal text
    int width = 0;
    std::string literal;
};

bool isFieldLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's' || c == 'S';
}

// Letters other than the supported fields, and text in single quotes, are literal;
// two single quotes stand for one.
std::vector<Token> tokenize(const std::string& pattern) {
    std::vector<Token> tokens;
    auto appendLiteral = [&tokens](char c) {
        // Neighbouring literal characters join one token; a new one starts only at the beginning
        // or after a field. "yyyy-MM" becomes y with width 4, "-" and M with width 2.
        if (tokens.empty() || tokens.back().field != '\0') {
            tokens.push_back(Token{});
        }
        tokens.back().literal += c;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (isFieldLetter(c)) {
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == c) {
                ++end;
            }
            tokens.push_back(Token{c, static_cast<int>(end - i), {}});
            i = end;
        } else if (c == '\'' && i + 1 < pattern.size() && pattern[i + 1] == '\'') {
            appendLiteral('\'');
            i += 2;
        } else if (c == '\'') {
            // Without a closing quote the rest of the pattern is literal, and the step after the
            // loop just moves past the end.
            for (++i; i < pattern.size() && pattern[i] != '\''; ++i) {
                appendLiteral(pattern[i]);
            }
            ++i;
        } else {
            appendLiteral(c);
            ++i;
        }
    }
    return tokens;
}

struct Fields {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The width is a minimum: 7 with width 2 gives "07", while 2024 with width 1 stays "2024".
std::string padded(long long value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, value);
    return text;
}

std::string formatField(const Token& token, const Fields& fields) {
    switch (token.field) {
        case 'y':
            return token.width == 2 ? padded(fields.year % 100, 2)
                                    : padded(fields.year, token.width);
        case 'M':
            return padded(fields.month, token.width);
        case 'd':
            return padded(fields.day, token.width);
        case 'H':
            return padded(fields.hour, token.width);
        case 'm':
            return padded(fields.minute, token.width);
        case 's':
            return padded(fields.second, token.width);
        case 'S': {
            // These are digits of a fraction, so they are cut or extended on the right, without
            // rounding: 45 ms is "045", giving "04" for width 2 and "04500" for width 5.
            std::string digits = padded(fields.millisecond, 3);
            digits.resize(static_cast<std::size_t>(token.width), '0');
            return digits;
        }
        default:
            return {};
    }
}

// Reads the digits of one field: exactly width digits for a padded field, one up to
// maxWidth digits for a single letter.
std::optional<int> readNumber(const std::string& text, std::size_t& at, int width, int maxWidth) {
    // A padded field takes exactly its width, so neighbours need no separator: "HHmm" reads "0930"
    // as 9 and 30.
    const int least = width >= 2 ? width : 1;
    const int most = width >= 2 ? width : maxWidth;
    int count = 0;
    int value = 0;
    while (count < most && at + static_cast<std::size_t>(count) < text.size() &&
           text[at + static_cast<std::size_t>(count)] >= '0' &&
           text[at + static_cast<std::size_t>(count)] <= '9') {
        value = value * 10 + (text[at + static_cast<std::size_t>(count)] - '0');
        ++count;
    }
    if (count < least) {
        return std::nullopt;
    }
    // The position moves only on success, past the digits just read.
    at += static_cast<std::size_t>(count);
    return value;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The month is tested before daysInMonth uses it as an index. The times of day need no lower
// bound, as readNumber accepts no minus sign. A leap second, 60, is refused.
bool isValid(const Fields& f) {
    return f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= daysInMonth(f.year, f.month) &&
           f.hour <= 23 && f.minute <= 59 && f.second <= 59;
}

bool readField(const Token& token, const std::string& text, std::size_t& at, Fields& fields) {
    // The limit counts for a single letter only; longer runs read exactly their own width.
    const int maxWidth = token.field == 'y' ? 4 : (token.field == 'S' ? 3 : 2);
    const auto value = readNumber(text, at, token.width, maxWidth);
    if (!value) {
        return false;
    }
    switch (token.field) {
        case 'y':
            // Two digits mean the years 2000 to 2099, so "99" is 2099.
            fields.year = token.width == 2 ? 2000 + *value : *value;
            break;
        case 'M':
            fields.month = *value;
            break;
        case 'd':
            fields.day = *value;
            break;
        case 'H':
            fields.hour = *value;
            break;
        case 'm':
            fields.minute = *value;
            break;
        case 's':
            fields.second = *value;
            break;
        case 'S':
            // Scales a fraction to milliseconds: "5" under S is 500, "05" under SS is 50, and
            // "005" under SSS is 5.
            fields.millisecond =
                token.width == 1 ? *value * 100 : (token.width == 2 ? *value * 10 : *value);
            break;
        default:
            return false;
    }
    return true;
}

Fields localFields(WallTime date) {
    // Rounding down rather than toward zero keeps the milliseconds from 0 to 999 before 1970 too:
    // 1 ms before the epoch is second -1 plus 999 ms.
    const auto sinceEpoch = std::chrono::floor<std::chrono::milliseconds>(date.time_since_epoch());
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const std::time_t time = seconds.count();
    std::tm local{};
    localtime_r(&time, &local);
    return Fields{local.tm_year + 1900,
                  local.tm_mon + 1,
                  local.tm_mday,
                  local.tm_hour,
                  local.tm_min,
                  local.tm_sec,
                  static_cast<int>((sinceEpoch - seconds).count())};
}

}  // namespace

DateFormatter::DateFormatter(std::string pattern) : pattern_(std::move(pattern)) {}

std::string DateFormatter::stringFromDate(WallTime date) const {
    const Fields fields = localFields(date);
    std::string text;
    for (const auto& token : tokenize(pattern_)) {
        text += token.field == '\0' ? token.literal : formatField(token, fields);
    }
    return text;
}

// Strict: the whole text must follow the pattern and name a real date and time of day.
// Fields the pattern lacks take 1970-01-01 00:00:00.
std::optional<WallTime> DateFormatter::dateFromString(const std::string& text) const {
    Fields fields;
    std::size_t at = 0;
    for (const auto& token : tokenize(pattern_)) {
        if (token.field == '\0') {
            // The position never exceeds the text's length, so compare cannot throw; a text that
            // ends too early just differs.
            if (text.compare(at, token.literal.size(), token.literal) != 0) {
                return std::nullopt;
            }
            at += token.literal.size();
        } else if (!readField(token, text, at, fields)) {
            return std::nullopt;
        }
    }
    // Text left over after the last token is refused, as is a day such as 30 February, which
    // mktime would otherwise roll over into March.
    if (at != text.size() || !isValid(fields)) {
        return std::nullopt;
    }
    std::tm local{};
    local.tm_year = fields.year - 1900;
    local.tm_mon = fields.month - 1;
    local.tm_mday = fields.day;
    local.tm_hour = fields.hour;
    local.tm_min = fields.minute;
    local.tm_sec = fields.second;
    // A negative value lets mktime work out whether daylight saving time applies; 0 would shift
    // summer times in zones that have it.
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    return std::chrono::system_clock::from_time_t(time) +
           std::chrono::milliseconds(fields.millisecond);
}

}  // namespace vlm::foundation
