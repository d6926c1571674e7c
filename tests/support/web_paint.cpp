/*
 * Holds a test back until the web views on show have painted, and measures how much of a saved
 * picture lies in a range of greys. The wait and the loading check start from the same walk, which
 * gathers the web views below a root. The measuring part reads only the picture file and needs no
 * view.
 */
#include "tests/support/web_paint.h"

#include <QImage>
#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/web_view.h"

namespace vlm::testing {
namespace {

void collectShownWebViews(const ui::View& view, std::vector<std::shared_ptr<ui::WebView>>& out) {
    // Only subviews are tested: the root's own hidden flag is not read, nor is the root itself
    // gathered as a web view.
    for (const auto& subview : view.subviews()) {
        if (subview->isHidden())
            continue;
        if (auto webView = std::dynamic_pointer_cast<ui::WebView>(subview))
            out.push_back(webView);
        collectShownWebViews(*subview, out);
    }
}

}  // namespace

bool waitForWebViewsToPaint(const ui::View& root) {
    std::vector<std::shared_ptr<ui::WebView>> webViews;
    collectShownWebViews(root, webViews);
    // The count is shared with the callbacks because one may still run after the wait has timed
    // out and this function has returned. With no web views it starts at 0 and the condition
    // already holds.
    auto waiting = std::make_shared<std::size_t>(webViews.size());
    for (const auto& webView : webViews)
        webView->whenPainted([waiting] { --*waiting; });
    return foundation::RunLoop::main().runUntil([waiting] { return *waiting == 0; },
                                                std::chrono::seconds(60));
}

bool shownPageLoading(const ui::View& root) {
    std::vector<std::shared_ptr<ui::WebView>> webViews;
    collectShownWebViews(root, webViews);
    return std::any_of(webViews.begin(), webViews.end(),
                       [](const auto& webView) { return webView->isLoading(); });
}

bool grabWhenPainted(const ui::View& view, const std::string& path) {
    return waitForWebViewsToPaint(view) && view.grabToFile(path);
}

double darkShareOfPicture(const std::string& path, std::optional<ui::Rect> region) {
    // Grey 127 still counts as dark, 128 does not.
    return greyShareOfPicture(path, 0, 127, region);
}

double greyShareOfPicture(const std::string& path, int low, int high,
                          std::optional<ui::Rect> region) {
    const QImage picture(QString::fromStdString(path));
    const ui::Rect whole{0, 0, static_cast<double>(picture.width()),
                         static_cast<double>(picture.height())};
    const ui::Rect area = region.value_or(whole);
    // The region is clipped to the picture: x = -5 and width 20 on a picture 100 wide give left 0
    // and right 15.
    const int left = std::max(0, static_cast<int>(area.x));
    const int top = std::max(0, static_cast<int>(area.y));
    const int right = std::min(picture.width(), static_cast<int>(area.x + area.width));
    const int bottom = std::min(picture.height(), static_cast<int>(area.y + area.height));
    // This also keeps the division at the end from a zero area.
    if (picture.isNull() || right <= left || bottom <= top)
        return -1;
    long inRange = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const int grey = qGray(picture.pixel(x, y));
            if (grey >= low && grey <= high)
                ++inRange;
        }
    }
    return static_cast<double>(inRange) / (static_cast<double>(right - left) * (bottom - top));
}

}  // namespace vlm::testing
