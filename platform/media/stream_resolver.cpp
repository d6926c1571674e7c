/*
 * Builds addresses on the configured video host and fetches a video's stream list from it. Both
 * thumbnailAddress and resolveVideo put the id through isVideoId before it goes into a path.
 * resolveVideo then sends the request, and recordOf reduces the response to a record or to
 * nothing, so the completion sees no difference between a refused id, a failed request and an
 * unusable answer.
 */
#include "platform/media/stream_resolver.h"

#include <utility>

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/json/json.h"
#include "platform/net/http_client.h"

namespace vlm::media {
namespace {

// A stream list is a few addresses.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

// The value is joined directly to paths that begin with a slash, so the setting has to carry the
// scheme and no trailing slash.
std::string videoHost() {
    return foundation::Bundle::main().infoValue(foundation::kVideoHostKey);
}

std::optional<VideoRecord> recordOf(const net::HttpResponse& response) {
    if (response.transportError || response.status != 200)
        return std::nullopt;
    const auto answer = json::parse(response.body);
    if (!answer || !answer->is_object())
        return std::nullopt;
    const auto streams = answer->find("streams");
    if (streams == answer->end() || !streams->is_object())
        return std::nullopt;
    VideoRecord record;
    for (const auto& [quality, address] : streams->items()) {
        if (address.is_string())
            record.streamURLs[quality] = address.get<std::string>();
    }
    // An answer whose entries were all skipped counts as no answer, so whoever receives a record
    // can rely on at least one address in it.
    if (record.streamURLs.empty())
        return std::nullopt;
    return record;
}

}  // namespace

bool isVideoId(const std::string& id) {
    if (id.empty())
        return false;
    for (const unsigned char c : id) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_')
            return false;
    }
    return true;
}

std::string thumbnailAddress(const std::string& id) {
    if (!isVideoId(id))
        return {};
    return videoHost() + "/vi/" + net::percentEncode(id) + "/0.jpg";
}

void resolveVideo(const std::string& id,
                  std::function<void(const std::optional<VideoRecord>&)> completion) {
    if (!isVideoId(id)) {
        foundation::log("Video: an id outside the service's alphabet is not resolved");
        // Posted rather than called here, so a refused id reports back on a later turn just as a
        // request does.
        foundation::dispatchAsync(
            [completion = std::move(completion)] { completion(std::nullopt); });
        return;
    }
    net::HttpRequest request;
    request.url = videoHost() + "/streams/" + net::percentEncode(id);
    request.maxBodyBytes = kMaxAnswerBytes;
    net::HttpClient::send(std::move(request),
                          [completion = std::move(completion)](const net::HttpResponse& response) {
                              completion(recordOf(response));
                          });
}

}  // namespace vlm::media
