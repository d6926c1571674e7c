/*
 * Fills one server with its demo content by passing it to an installer for each topic in turn,
 * from the shell to the content; nothing is returned.
 */
#include "devserver/demo.h"
#include "devserver/server.h"

namespace vlm::devserver {

void installDemoData(Server& server) {
    installShellDemo(server);
    installSignInDemo(server);
    installCatalogueDemo(server);
    installAccountDemo(server);
    installMediaDemo(server);
    installCropDemo(server);
    installHomeDemo(server);
    installFarmDemo(server);
    installAgridataDemo(server);
    installQrDemo(server);
    installQuestionDemo(server);
    installSurveyDemo(server);
    installContentDemo(server);
}

}  // namespace vlm::devserver
