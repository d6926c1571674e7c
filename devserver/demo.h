#pragma once

#include <cstddef>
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
void installContentDemo(Server& server);

// Where the demo's upload route keeps what it receives (the stand-in's own temporary folder).
std::string demoUploadFolder();

// A demo video of at least minimumBytes: uncompressed 640x360 frames (planar YUV 4:2:0) at 25
// a second in an AVI file, written the first time a size is asked for (cheap: a few seconds
// for 200 MB) and kept while the process lives, never after; its path (empty when it could
// not be written).
std::string largeDemoVideo(std::size_t minimumBytes);

// The short demo video the content and product screens play: two seconds of uncompressed
// 320x180 frames at 12 a second in an AVI file (about 2 MB, made once, in memory), a format
// whose length the player reads from its header.
const std::string& shortDemoVideo();

// A small picture (a BMP with a diagonal two-colour gradient), for demo thumbnails.
std::string demoPicture(int width, int height, unsigned fromRgb, unsigned toRgb);

}  // namespace vlm::devserver
