#include "bench/support/screen_stage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/resources/main_storyboard.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/view_p.h"

namespace vlm::bench {

ScreenStage::ScreenStage(const std::function<void(devserver::Server&)>& routes) {
    if (routes)
        routes(server);
    server.start();
    auto& bundle = foundation::Bundle::main();
    bundle.setInfoValue(foundation::kApiBaseKey, server.baseAddress());
    bundle.setInfoValue(foundation::kMakerSiteKey, server.rootAddress());
    api::moduleState().baseUrl = server.baseAddress();
    resources::registerMainStoryboard();
    navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    window = ui::Window::make(ui::Screen::main().bounds());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
}

void draw(ui::View& view) {
    view.impl().widget()->repaint();
}

// A benchmark drives the screens from outside any event loop, so the views it lets go are
// queued for deletion at loop level 0, which Qt only delivers when asked for explicitly.
// Left queued, they pile up and every later post scans them; the application's own loop
// deletes them on its next turn, and so does this one.
bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return foundation::RunLoop::main().runUntil(condition, limit);
}

bool settle(std::chrono::milliseconds limit) {
    return runUntil(
        [] {
            return net::HttpClient::openRequestCount() == 0 &&
                   foundation::RunLoop::main().pendingPostedCount() == 0;
        },
        limit);
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace vlm::bench
