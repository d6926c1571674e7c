/*
 * Decodes a spray programme and joins its site paths to the configured site address.
 */
#include "Velmorandi/catalogue/spray_element.h"

#include "platform/foundation/bundle.h"
#include "platform/json/decode.h"
#include "platform/net/http_client.h"

namespace vlm::catalogue {

SprayElement SprayElement::decode(const json::Json& object) {
    return SprayElement{json::required<std::string>(object, "title"),
                        json::required<std::string>(object, "image"),
                        json::required<std::string>(object, "link")};
}

std::optional<std::string> makerSiteAddress(const std::string& path) {
    // "/\" is refused along with "//" because browsers read a backslash there as a slash. "/a/b"
    // passes; "a/b" and an empty path do not.
    if (!path.starts_with('/') || path.starts_with("//") || path.starts_with("/\\"))
        return std::nullopt;
    std::string address = foundation::Bundle::main().infoValue(foundation::kMakerSiteKey) + path;
    // The gate sees the joined text, so it covers the configured part as well as path.
    if (!net::isLoadableAddress(address))
        return std::nullopt;
    return address;
}

}  // namespace vlm::catalogue
