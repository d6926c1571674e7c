#include "platform/json/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vlm::json {

namespace {

// Integral values up to this size are written in full, without an exponent.
constexpr double kLargestPlainIntegral = 1e15;

std::string withPrecision(double value, int precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    return buffer;
}

// The shortest "%g" form that reads back as the same double.
std::string shortestText(double value) {
    for (int precision = 1; precision < 17; ++precision) {
        auto text = withPrecision(value, precision);
        if (std::strtod(text.c_str(), nullptr) == value)
            return text;
    }
    return withPrecision(value, 17);
}

bool isPlainIntegral(double value, double limit) {
    return std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < limit;
}

// Marks an open array among the member counts of open objects.
constexpr std::size_t kOpenArray = static_cast<std::size_t>(-1);

}  // namespace

bool withinLimits(std::string_view text) {
    // One entry per open array or object: the members an object has so far.
    std::vector<std::size_t> open;
    open.reserve(kMaxJsonDepth);
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                if (open.size() == kMaxJsonDepth)
                    return false;
                open.push_back(c == '{' ? 0 : kOpenArray);
                break;
            case '}':
            case ']':
                if (!open.empty())
                    open.pop_back();
                break;
            case ':':
                if (!open.empty() && open.back() != kOpenArray && ++open.back() > kMaxObjectMembers)
                    return false;
                break;
            default:
                break;
        }
    }
    return true;
}

std::optional<Json> parse(std::string_view text) {
    // The scan runs first so that neither the parser nor the destruction of a partly built
    // value ever meets nesting deeper than the limit.
    if (!withinLimits(text))
        return std::nullopt;
    auto parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

std::string numberText(const Json& number) {
    if (number.is_number_unsigned())
        return std::to_string(number.get<unsigned long long>());
    if (number.is_number_integer())
        return std::to_string(number.get<long long>());
    if (!number.is_number_float())
        return {};
    double value = number.get<double>();
    if (isPlainIntegral(value, kLargestPlainIntegral))
        return std::to_string(static_cast<long long>(value));
    return shortestText(value);
}

std::string doubleText(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    if (isPlainIntegral(value, 1e16)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.1f", value);
        return buffer;
    }
    auto text = shortestText(value);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

}  // namespace vlm::json
