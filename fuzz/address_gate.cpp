// The address gate on any text: it never fails, and what it lets load forms an absolute
// address.
#include <cstdlib>
#include <string>

#include "fuzz/walk.h"
#include "platform/net/http_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(vlm::fuzz::textOf(data, size));
    const bool loadable = vlm::net::isLoadableAddress(text);
    const bool forms = vlm::net::formsAddress(text);
    const bool absolute = vlm::net::formsAddress(text, true);
    if ((absolute && !forms) || (loadable && !absolute))
        std::abort();
    return 0;
}
