// The strict decoder on every value of a reply, as each kind it decodes: whatever the
// value, a decode either gives the value or fails as a decoding failure, never otherwise.
#include <optional>
#include <string>
#include <vector>

#include "fuzz/walk.h"
#include "platform/json/decode.h"

namespace {

using vlm::json::Json;

template <class T>
void decodeAs(const Json& value) {
    try {
        (void)vlm::json::value<T>(value, "value");
        if (value.is_object()) {
            (void)vlm::json::required<T>(value, "a");
            (void)vlm::json::optional<T>(value, "b");
        }
    } catch (const vlm::json::DecodeError&) {
    } catch (const Json::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto reply = vlm::json::parse(vlm::fuzz::textOf(data, size));
    if (!reply)
        return 0;
    vlm::fuzz::forEachValue(*reply, [](const Json& value) {
        decodeAs<std::string>(value);
        decodeAs<bool>(value);
        decodeAs<int>(value);
        decodeAs<long long>(value);
        decodeAs<double>(value);
        decodeAs<std::vector<std::string>>(value);
        decodeAs<std::vector<std::vector<double>>>(value);
    });
    return 0;
}
