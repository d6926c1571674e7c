#pragma once

#include <string>
#include <vector>

namespace vlm::devserver {

// A one-page A4 PDF made here, as the demo's documents: a bold title and lines of text
// under it, in the viewer's standard Helvetica. Texts are UTF-8; the Turkish letters are
// written in the Latin-5 layout of the font's encoding, others outside it as "?".
std::string demoPdf(const std::string& title, const std::vector<std::string>& lines);

}  // namespace vlm::devserver
