/*
 * Builds two JSON replies of a chosen size as text, by plain string appends. Each reply function
 * opens an envelope, appends numbered objects until the text reaches the requested size, then
 * closes the brackets. The values come from the counters alone, so the same size gives the same
 * text.
 */
#include "bench/support/json_replies.h"

namespace vlm::bench {

namespace {

constexpr std::size_t kKeysPerObject = 100;

std::string keyedObject(std::size_t index) {
    std::string object = "{";
    for (std::size_t key = 0; key < kKeysPerObject; ++key) {
        if (key > 0)
            object += ',';
        object += "\"alan" + std::to_string(key) + "\":";
        // The remainder picks the type: integer, string, fraction, literal. Key 3 gives true and
        // key 7 gives null, since 7 % 8 is not 3.
        switch (key % 4) {
            case 0:
                object += std::to_string(index * kKeysPerObject + key);
                break;
            case 1:
                object += "\"Değer " + std::to_string(key) + "\"";
                break;
            case 2:
                object += std::to_string(key) + ".25";
                break;
            default:
                object += key % 8 == 3 ? "true" : "null";
                break;
        }
    }
    return object + "}";
}

std::string record(std::size_t index) {
    const auto id = std::to_string(index);
    return R"({"id":)" + id + R"(,"name":"Ürün )" + id + R"(","price":)" + id +
           R"(.5,"active":true,"url":"https://h.invalid/p/)" + id + R"(","tags":["a","b"]})";
}

}  // namespace

std::string keyedObjectsReply(std::size_t bytes) {
    std::string reply = R"({"status":200,"data":{)";
    // The size is tested before each object, so the reply may run over by one object and the
    // closing braces; 0 bytes gives an empty data object.
    for (std::size_t index = 0; reply.size() < bytes; ++index) {
        if (index > 0)
            reply += ',';
        reply += "\"p" + std::to_string(index) + "\":" + keyedObject(index);
    }
    return reply + "}}";
}

std::string recordsReply(std::size_t bytes) {
    std::string reply = R"({"status":200,"data":[)";
    for (std::size_t index = 0; reply.size() < bytes; ++index) {
        if (index > 0)
            reply += ',';
        reply += record(index);
    }
    return reply + "]}";
}

}  // namespace vlm::bench
