#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace vlm::testing {

// Waits until every web view shown in the tree of root (neither it nor a view above it
// hidden) has drawn its page (ui::WebView::whenPainted); false when one has not after a
// generous limit. Every screenshot of a screen with a web view waits for it first.
bool waitForWebViewsToPaint(const ui::View& root);

// Whether a web view shown in the tree of root is loading its page.
bool shownPageLoading(const ui::View& root);

// Waits for the web views of view to paint, then grabs view into path; false when either
// fails.
bool grabWhenPainted(const ui::View& view, const std::string& path);

// The share (0 to 1) of the pixels of a picture file (or of a region of it, in pixels) whose
// grey level is below half: a grabbed page with its text drawn has some, a blank one none.
// -1 when it does not decode or the region is empty.
double darkShareOfPicture(const std::string& path, std::optional<ui::Rect> region = {});

// The share (0 to 1) of the pixels of a picture file (or of a region of it) whose grey level
// lies in [low, high] (0 black to 255 white); -1 when it does not decode or the region is empty.
double greyShareOfPicture(const std::string& path, int low, int high,
                          std::optional<ui::Rect> region = {});

}  // namespace vlm::testing
