#include "platform/ui/web_engine_loader_p.h"

#include <QCoreApplication>
#include <QTimer>

#include <functional>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/foundation/module_library_p.h"
#include "platform/ui/startup_probe.h"
#include "platform/ui/view_p.h"
#include "platform/ui/web_view.h"
#include "platform/ui/web_view_engine_p.h"

namespace vlm::ui {
namespace {

constexpr const char* kLibraryName = "libvlm_webengine.so";

QString libraryPath() {
    return foundation::moduleLibraryPath(kLibraryName, VLM_WEB_ENGINE_LIBRARY_DIR);
}

engine::Host platformHost() {
    return {[](const QUrl& url) { return mayPageFetch(url); },
            [](const QString& message, int line) {
                foundation::log("Web page console (line " + std::to_string(line) +
                                "): " + fromQString(message));
            }};
}

struct LoadedEngine {
    bool tried = false;
    engine::Backend* backend = nullptr;
};

LoadedEngine& loaded() {
    static LoadedEngine engine;
    return engine;
}

}  // namespace

engine::Backend* webEngine() {
    LoadedEngine& engine = loaded();
    if (engine.tried)
        return engine.backend;
    engine.tried = true;
    const auto [entry, error] =
        foundation::moduleEntry(libraryPath(), VLM_WEB_ENGINE_BACKEND_SYMBOL);
    auto make = reinterpret_cast<VlmWebEngineBackendFunction>(entry);
    if (!make) {
        foundation::log("Web view: the web engine could not be loaded: " + fromQString(error));
        return nullptr;
    }
    engine.backend = make(platformHost());
    return engine.backend;
}

engine::Backend* loadedWebEngine() {
    return loaded().backend;
}

namespace {

// Each step on an idle turn of its own, so a tap that comes in between is served first.
void startOnIdleTurns(std::vector<std::function<void(engine::Backend&)>> steps, std::size_t next) {
    if (next == steps.size())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [steps = std::move(steps), next] {
        if (engine::Backend* backend = loadedWebEngine()) {
            steps[next](*backend);
            startOnIdleTurns(steps, next + 1);
        }
    });
}

}  // namespace

// After the first frame: maps the engine's libraries, starts its profile, then its renderer,
// so the first web view shown finds them ready.
void WebView::startEngineWhenIdle() {
    static bool asked = false;
    if (std::exchange(asked, true))
        return;
    whenFirstWindowPaints([](std::int64_t) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            if (webEngine())
                startOnIdleTurns({[](engine::Backend& backend) { backend.startProfile(); },
                                  [](engine::Backend& backend) { backend.keepRenderer(); }},
                                 0);
        });
    });
}

}  // namespace vlm::ui
