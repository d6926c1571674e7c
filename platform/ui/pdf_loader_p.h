#pragma once

// Private to platform/: the PDF library, loaded with the first PDF a document view draws,
// never at process start.

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QImage;

namespace vlm::ui {

// Draws the pages of the PDF in bytes widthPixels wide (at most maxPages) on a worker thread,
// loading the PDF library there on the first call, and calls done on a later turn of the main
// loop with the pages: none when the PDF does not open or the library cannot be loaded (which
// is logged once).
void renderPdfPages(std::string bytes, int widthPixels, int maxPages,
                    std::function<void(std::vector<QImage>)> done);

// Tests: loads the library from path from now on (nothing: the build's own), as if it had
// never been loaded. A library already mapped stays mapped.
void setPdfLibraryForTesting(std::optional<std::string> path);

}  // namespace vlm::ui
