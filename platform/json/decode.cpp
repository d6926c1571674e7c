/*
 * Joins what was being decoded and the reason into one line for the log.
 */
#include "platform/json/decode.h"

#include "platform/foundation/log.h"

namespace vlm::json {

void logDecodeFailure(std::string_view what, std::string_view reason) {
    foundation::log("Decoding " + std::string(what) + " failed: " + std::string(reason));
}

}  // namespace vlm::json
