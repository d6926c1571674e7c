#include <string>

#include "devserver/demo.h"
#include "devserver/server.h"

// Demo media: the product introduction video the player screen plays.
namespace vlm::devserver {

void installMediaDemo(Server& server) {
    server.onPath("/static/demo/catalogue/video/tanitim.avi",
                  Reply::bytes(shortDemoVideo(), "video/x-msvideo"));
}

}  // namespace vlm::devserver
