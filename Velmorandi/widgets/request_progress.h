#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/run_loop.h"
#include "platform/json/json.h"
#include "platform/ui/view.h"

namespace vlm::widgets {

// One request of a screen and its progress overlay: the overlay is shown when the request
// starts and hidden exactly once, by whichever of the request's callbacks comes first (or by
// the end of the load the overlay waits for). Copies share the request.
//
// A screen keeps one as a member for each action that sends: while that action's request is
// in flight the action sends nothing more, so a second tap before the reply is lost.
//
//   if (!updating_.begin(progressHost()))
//       return;
//   request.updateDealer(updating_.then(ui::strongAction(this, &Screen::didUpdate)),
//                        updating_.then(widgets::silentFailure(widgets::Silent::Retry)));
class RequestProgress {
  public:
    // No request yet.
    RequestProgress() = default;

    // A request with its overlay over host now; text makes it a wait overlay.
    static RequestProgress show(const std::shared_ptr<ui::View>& host,
                                const std::string& text = "");

    // The next request of an action, with its overlay over host: false, and nothing shown,
    // while the action's last request is still in flight.
    bool begin(const std::shared_ptr<ui::View>& host, const std::string& text = "");
    // The same for a request that shows no overlay (the screen stays as it is meanwhile).
    bool beginWithoutOverlay();

    // callback, preceded by the end of the request.
    template <class Callback>
    auto then(Callback callback) const {
        return [request = request_, callback = std::move(callback)](auto&&... args) {
            end(request, {});
            callback(std::forward<decltype(args)>(args)...);
        };
    }
    // The same, with the overlay staying for delay after the callback came.
    template <class Callback>
    auto thenHidingAfter(foundation::Duration delay, Callback callback) const {
        return [request = request_, delay, callback = std::move(callback)](auto&&... args) {
            end(request, delay);
            callback(std::forward<decltype(args)>(args)...);
        };
    }

    // Ends the request without a reply (the load it waited for finished).
    void finish(foundation::Duration hideDelay = {}) const;

    bool inFlight() const;

  private:
    struct Request;
    explicit RequestProgress(std::shared_ptr<Request> request);
    static void end(const std::shared_ptr<Request>& request, foundation::Duration hideDelay);

    std::shared_ptr<Request> request_;
};

// Why a failure callback shows nothing, in one word at the call site.
enum class Silent {
    Background,  // a refresh the user did not ask for: the screen keeps what it shows
    Retry,       // the screen stays as it was and its button sends again
    Empty,       // a load: what it would fill stays empty, as the screen was designed
};

// A request's failure callback that shows nothing.
std::function<void(const std::optional<json::Json>&)> silentFailure(Silent why);

}  // namespace vlm::widgets
