// The device log's masker on any text. A text that names no secret comes out unchanged.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "fuzz/walk.h"
#include "platform/foundation/log.h"

namespace {

// Matches substrings, not whole words: "decode" contains "code" and counts. Only ASCII letters are
// lowered, whatever the locale, so kWords must stay lowercase.
bool namesASecret(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    constexpr std::array<std::string_view, 5> kWords = {"bearer", "token", "code", "hash",
                                                        "authorization"};
    return std::any_of(kWords.begin(), kWords.end(), [&](std::string_view word) {
        return lower.find(word) != std::string::npos;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = vlm::fuzz::textOf(data, size);
    const auto masked = vlm::foundation::maskSecrets(text);
    // Checked in one direction only: text with one of the words may come out changed or not. The
    // masker still runs on every input, so a crash inside it shows up either way.
    if (!namesASecret(text) && masked != text)
        std::abort();
    return 0;
}
