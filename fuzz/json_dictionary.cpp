// Reply parsing read the way the older screens read it: every value through the
// dictionary reading.
#include "fuzz/walk.h"
#include "platform/json/dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vlm;
    const auto reply = json::parse(fuzz::textOf(data, size));
    if (!reply)
        return 0;
    (void)json::dict::path(*reply, {"data", "popup", "id"});
    (void)json::dict::description(&*reply);
    fuzz::forEachValue(*reply, [](const json::Json& value) {
        const json::Json* member = json::dict::find(value, "status");
        (void)json::dict::integerValue(member);
        (void)json::dict::boolValue(member);
        if (!value.is_structured())  // a structured value's text is its whole subtree
            (void)json::dict::description(&value);
        (void)json::dict::integerValue(&value);
        (void)json::dict::boolValue(&value);
        (void)json::dict::string(&value);
        (void)json::dict::description(json::dict::firstValue(&value));
    });
    return 0;
}
