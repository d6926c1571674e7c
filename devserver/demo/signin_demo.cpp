#include "devserver/demo.h"
#include "devserver/server.h"

namespace vlm::devserver {

void installSignInDemo(Server&) {}

}  // namespace vlm::devserver
