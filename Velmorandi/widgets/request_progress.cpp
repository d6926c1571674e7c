/*
 * Tracks one request from its start to its first callback, together with its overlay. Copies and
 * the wrapped callbacks point to the same Request, so whichever callback comes first ends it for
 * all of them. begin puts a fresh Request in place, and a late callback of an older one cannot end
 * the new one.
 */
#include "Velmorandi/widgets/request_progress.h"

#include "platform/ui/progress_hud.h"

namespace vlm::widgets {

struct RequestProgress::Request {
    std::shared_ptr<ui::ProgressHUD> hud;  // none for a request without overlay
    bool ended = false;
};

RequestProgress::RequestProgress(std::shared_ptr<Request> request) : request_(std::move(request)) {}

RequestProgress RequestProgress::show(const std::shared_ptr<ui::View>& host,
                                      const std::string& text) {
    auto request = std::make_shared<Request>();
    request->hud = ui::ProgressHUD::showHUDAddedTo(host, true);
    if (!text.empty())
        request->hud->setText(text);
    return RequestProgress(std::move(request));
}

bool RequestProgress::begin(const std::shared_ptr<ui::View>& host, const std::string& text) {
    if (inFlight())
        return false;
    *this = show(host, text);
    return true;
}

bool RequestProgress::beginWithoutOverlay() {
    if (inFlight())
        return false;
    request_ = std::make_shared<Request>();
    return true;
}

void RequestProgress::finish(foundation::Duration hideDelay) const {
    end(request_, hideDelay);
}

bool RequestProgress::inFlight() const {
    return request_ && !request_->ended;
}

void RequestProgress::end(const std::shared_ptr<Request>& request, foundation::Duration hideDelay) {
    if (!request || request->ended)
        return;
    // Marked before the overlay is hidden, so a second callback stops at the check above. then
    // calls end before its callback, which may therefore begin the next request at once.
    request->ended = true;
    if (!request->hud)
        return;
    if (hideDelay.count() > 0)
        request->hud->hideAfterDelay(true, hideDelay);
    else
        request->hud->hide(true);
}

// The argument only documents the call; the result is the same for each value.
std::function<void(const std::optional<json::Json>&)> silentFailure(Silent) {
    return [](const std::optional<json::Json>&) {};
}

}  // namespace vlm::widgets
