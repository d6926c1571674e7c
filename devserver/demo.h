#pragma once

#include <string>

namespace vlm::devserver {

class Server;

// Every demo reply of the executable's embedded API.
void installDemoData(Server& server);

// Demo replies by area, called by installDemoData().
void installShellDemo(Server& server);
void installSignInDemo(Server& server);
void installCatalogueDemo(Server& server);
void installAccountDemo(Server& server);
void installMediaDemo(Server& server);
void installCropDemo(Server& server);
void installHomeDemo(Server& server);
void installFarmDemo(Server& server);
void installAgridataDemo(Server& server);
void installQrDemo(Server& server);
void installQuestionDemo(Server& server);
void installSurveyDemo(Server& server);

// Where the demo's upload route keeps what it receives (the stand-in's own temporary folder).
std::string demoUploadFolder();

}  // namespace vlm::devserver
