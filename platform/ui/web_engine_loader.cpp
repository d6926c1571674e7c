#include "platform/ui/web_engine_loader_p.h"

#include <QCoreApplication>

#include <functional>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/foundation/module_library_p.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/startup_probe.h"
#include "platform/ui/view_p.h"
#include "platform/ui/web_view.h"
#include "platform/ui/web_view_engine_p.h"

namespace vlm::ui {
namespace {

constexpr const char* kLibraryName = "libvlm_webengine.so";
// After the last KeptRendererRelease goes, until the renderer starts again.
constexpr foundation::Duration kRendererReturnDelay = std::chrono::seconds(1);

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
    bool rendererWanted = false;  // startEngineWhenIdle asked for the kept renderer
    int rendererReleases = 0;     // KeptRendererRelease objects alive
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
    if (!QCoreApplication::instance())
        return;
    foundation::RunLoop::main().postAfterEvents([steps = std::move(steps), next] {
        if (engine::Backend* backend = loadedWebEngine()) {
            steps[next](*backend);
            startOnIdleTurns(steps, next + 1);
        }
    });
}

void keepRendererUnlessReleased(engine::Backend& backend) {
    loaded().rendererWanted = true;
    if (loaded().rendererReleases == 0)
        backend.keepRenderer();
}

}  // namespace

KeptRendererRelease::KeptRendererRelease() {
    if (++loaded().rendererReleases == 1 && loaded().backend)
        loaded().backend->releaseRenderer();
}

// Not at once: a person who closes a video often opens the next one from the same list, and
// the renderer's start would only compete with the list coming back.
KeptRendererRelease::~KeptRendererRelease() {
    if (--loaded().rendererReleases > 0 || !loaded().rendererWanted)
        return;
    foundation::dispatchAfter(kRendererReturnDelay, [] {
        if (loaded().rendererReleases == 0)
            startOnIdleTurns({keepRendererUnlessReleased}, 0);
    });
}

// After the first frame: maps the engine's libraries, starts its profile, then its renderer,
// so the first web view shown finds them ready.
void WebView::startEngineWhenIdle() {
    static bool asked = false;
    if (std::exchange(asked, true))
        return;
    whenFirstWindowPaints([](std::int64_t) {
        foundation::RunLoop::main().postAfterEvents([] {
            if (webEngine())
                startOnIdleTurns({[](engine::Backend& backend) { backend.startProfile(); },
                                  keepRendererUnlessReleased},
                                 0);
        });
    });
}

}  // namespace vlm::ui
