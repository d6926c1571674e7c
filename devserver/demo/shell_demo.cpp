#include "devserver/demo.h"
#include "devserver/server.h"

namespace vlm::devserver {

void installShellDemo(Server&) {}

}  // namespace vlm::devserver
