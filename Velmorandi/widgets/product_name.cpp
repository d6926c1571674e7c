#include "Velmorandi/widgets/product_name.h"

#include <utility>

namespace vlm::widgets {
namespace {

// Builds the result in one pass: replacing in place moves the rest of the text at every
// match, which a server name full of tags makes quadratic.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    if (at == std::string::npos)
        return;
    std::string replaced;
    replaced.reserve(text.size());
    std::size_t copied = 0;
    for (; at != std::string::npos; at = text.find(from, copied)) {
        replaced.append(text, copied, at - copied).append(to);
        copied = at + from.size();
    }
    replaced.append(text, copied, std::string::npos);
    text = std::move(replaced);
}

}  // namespace

std::string cleanProductName(std::string name) {
    replaceAll(name, "<sup>&reg;</sup>", "®");
    replaceAll(name, "<sup>", "");
    replaceAll(name, "</sup>", "");
    return name;
}

}  // namespace vlm::widgets
