#include "platform/foundation/log.h"

#include <iostream>
#include <regex>

namespace vlm::foundation {

namespace {

struct MaskRule {
    std::regex pattern;
    std::string replacement;
};

// The secret keys are matched as whole keys (bearer, token, code, hash, any case): a key
// such as notifToken or hashCode names no secret value and stays readable.
const std::vector<MaskRule>& maskRules() {
    static const auto flags = std::regex::ECMAScript | std::regex::icase;
    static const std::string keys = "(bearer|token|code|hash)";
    static const std::vector<MaskRule> rules = {
        // JSON member: "token":"abc", "code": 123456, "hash":true
        {std::regex("\"" + keys +
                        "\"(\\s*):(\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|-?[0-9][0-9.eE+-]*|true|false)",
                    flags),
         "\"$1\"$2:$3\"***\""},
        // JSON inside a JSON string: \"token\":\"abc\"
        {std::regex("\\\\\"" + keys + "\\\\\"(\\s*):(\\s*)\\\\\"(?:[^\"\\\\]|\\\\[^\"])*\\\\\"",
                    flags),
         "\\\"$1\\\"$2:$3\\\"***\\\""},
        // URL query or form: ?token=abc&..., also at the start of a body
        {std::regex("(^|[?&;\\s\"'(,])" + keys + "=([^&;\\s\"'#)]*)", flags), "$1$2=***"},
        // Percent-encoded query inside another address: %3Ftoken%3Dabc%26...
        {std::regex("(%3F|%26)" + keys + "%3D((?:(?!%26)[^&;\\s\"'#])*)", flags), "$1$2%3D***"},
        // Authorization header, with or without the Bearer scheme
        {std::regex("(Authorization\"?\\s*[:=]\\s*\"?\\s*)(Bearer\\s+)?[^\\s\",;}]+", flags),
         "$1$2***"},
        // A bearer credential anywhere else
        {std::regex("(\\bBearer\\s+)(?!\\*\\*\\*)[^\\s\",;}]+"), "$1***"},
    };
    return rules;
}

std::vector<std::string>& capturedLines() {
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace

std::string maskSecrets(std::string_view text) {
    std::string masked(text);
    for (const auto& rule : maskRules()) {
        masked = std::regex_replace(masked, rule.pattern, rule.replacement);
    }
    return masked;
}

void log(std::string_view message) {
    auto line = maskSecrets(message);
    std::cerr << "Velmorandi: " << line << '\n';
    capturedLines().push_back(std::move(line));
}

std::vector<std::string> loggedLines() {
    return capturedLines();
}

void clearLoggedLines() {
    capturedLines().clear();
}

}  // namespace vlm::foundation
