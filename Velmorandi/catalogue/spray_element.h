#pragma once

#include <optional>
#include <string>

#include "platform/json/json.h"

namespace vlm::catalogue {

// One spray programme of the maker's web site, decoded strictly: all three keys required,
// each a text.
struct SprayElement {
    std::string title;  // tile caption and page title
    std::string image;  // path of the tile picture on the maker's site
    std::string link;   // path of the programme page on the maker's site

    static SprayElement decode(const json::Json& object);
    bool operator==(const SprayElement&) const = default;
};

// The maker's web site followed by path: the page address of a programme's `link` or the
// picture address of its `image`. None unless path is an absolute path ("/" but not "//",
// so it cannot change the host) and the joined address passes the address gate.
std::optional<std::string> makerSiteAddress(const std::string& path);

}  // namespace vlm::catalogue
