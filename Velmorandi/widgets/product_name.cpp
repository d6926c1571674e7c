#include "Velmorandi/widgets/product_name.h"

namespace vlm::widgets {
namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

}  // namespace

std::string cleanProductName(std::string name) {
    replaceAll(name, "<sup>&reg;</sup>", "®");
    replaceAll(name, "<sup>", "");
    replaceAll(name, "</sup>", "");
    return name;
}

}  // namespace vlm::widgets
