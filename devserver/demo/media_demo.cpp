#include <cstddef>
#include <string>

#include "devserver/demo.h"
#include "devserver/server.h"

// Demo media: the product introduction video the player screen plays. The bytes are
// embedded (devserver/demo/data/tanitim_webm.cpp, made by make_demo_video.sh there).
namespace vlm::devserver {

extern const unsigned char kDemoVideoWebm[];
extern const std::size_t kDemoVideoWebmSize;

void installMediaDemo(Server& server) {
    const std::string video(reinterpret_cast<const char*>(kDemoVideoWebm), kDemoVideoWebmSize);
    server.onPath("/static/demo/catalogue/video/tanitim.webm", Reply::bytes(video, "video/webm"));
}

}  // namespace vlm::devserver
