#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vlm::media {

// What the video service knows of one video: its stream addresses keyed by quality ("live"
// for the live-streaming variant, else the service's format codes such as "22", "18", "36").
struct VideoRecord {
    std::map<std::string, std::string> streamURLs;
};

// Whether id is a video id of the service: letters, digits, "-" and "_", at least one.
bool isVideoId(const std::string& id);

// The address of the video's thumbnail on the video service: "/vi/<id>/0.jpg" on its host
// (a build setting); empty for an id outside the service's alphabet.
std::string thumbnailAddress(const std::string& id);

// Asks the video service for the streams of one video. The completion runs once, on the
// main loop and never inside this call, with the record or with nothing (an id outside the
// alphabet, a failed or unreadable answer, no stream at all). The answer is
// GET <host>/streams/<id>: {"streams": {"<quality>": "<address>", ...}}; entries that are
// not texts are left out.
void resolveVideo(const std::string& id,
                  std::function<void(const std::optional<VideoRecord>&)> completion);

}  // namespace vlm::media
