// Reply parsing read the way the records read it: a strict decode of a small record.
#include <optional>
#include <string>
#include <vector>

#include "fuzz/walk.h"
#include "platform/json/decode.h"

namespace {

struct Item {
    long long id = 0;
    std::string name;
    std::optional<std::string> url;
    std::optional<double> price;

    static Item decode(const vlm::json::Json& node) {
        using namespace vlm::json;
        // Values fill the members by position, so a change in the order of the fields must be
        // repeated here. Braces evaluate left to right: id is decoded before name.
        return {required<long long>(node, "id"), required<std::string>(node, "name"),
                optional<std::string>(node, "url"), optional<double>(node, "price")};
    }
};

struct Reply {
    int status = 0;
    std::vector<Item> data;
    std::optional<bool> more;

    static Reply decode(const vlm::json::Json& node) {
        using namespace vlm::json;
        return {required<int>(node, "status"), required<std::vector<Item>>(node, "data"),
                optional<bool>(node, "more")};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vlm;
    const auto reply = json::parse(fuzz::textOf(data, size));
    // Text that does not parse is skipped. Nothing is caught here, so an exception leaving
    // decodeRecord would end the fuzz run as a crash.
    if (reply)
        (void)json::decodeRecord<Reply>(*reply, "Reply");
    return 0;
}
