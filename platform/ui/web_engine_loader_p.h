#pragma once

// Private to platform/: the web engine's library, loaded when the first web view needs it or
// when the application is idle after its first frame, never at process start.

#include "platform/ui/web_engine_backend_p.h"

namespace vlm::ui {

// The web engine, its library loaded at the first call (the engine itself starts with the
// first page, or startWebEngineWhenIdle()); none when the library cannot be loaded, which is
// logged once.
engine::Backend* webEngine();
// The web engine when its library has been loaded, without loading it.
engine::Backend* loadedWebEngine();

// While one of these lives, the renderer kept for the next web view
// (WebView::startEngineWhenIdle) is let go, and it ends once no page is left. A screen that
// covers every page for long holds one, as the full-screen video player does: the renderer's
// memory is then free for the decoder. A second after the last of these goes, the renderer
// starts again on an idle turn.
class KeptRendererRelease {
  public:
    KeptRendererRelease();
    ~KeptRendererRelease();
    KeptRendererRelease(const KeptRendererRelease&) = delete;
    KeptRendererRelease& operator=(const KeptRendererRelease&) = delete;
};

}  // namespace vlm::ui
