/*
 * Renders PDF pages away from the main thread and hands the images back on it. A request runs as a
 * job in the global thread pool, fetches the library's function through the shared loader state,
 * draws, then queues the callback to the application object. The loader state is one process-wide
 * instance behind a mutex, which both the workers and the test hook take before touching it.
 */
#include "platform/ui/pdf_loader_p.h"

#include <QCoreApplication>
#include <QImage>
#include <QThreadPool>

#include <mutex>
#include <utility>

#include "platform/foundation/log.h"
#include "platform/foundation/module_library_p.h"
#include "platform/ui/pdf_backend_p.h"

namespace vlm::ui {
namespace {

constexpr const char* kLibraryName = "libvlm_pdf.so";

struct Loader {
    std::mutex mutex;
    // Set before the load is attempted, so a failed load is not repeated: later calls get a null
    // function and an empty error, and their callbacks receive no pages.
    bool tried = false;
    VlmPdfRenderFunction render = nullptr;
    std::optional<QString> pathForTesting;
};

Loader& loader() {
    static Loader instance;
    return instance;
}

// Any thread: the library's function, the library mapped at the first call (never unmapped);
// what went wrong otherwise, on that call only.
std::pair<VlmPdfRenderFunction, QString> renderFunction() {
    // Held through the load itself, so a second worker arriving meanwhile waits for the outcome
    // instead of starting another load.
    std::lock_guard lock(loader().mutex);
    Loader& state = loader();
    if (state.tried)
        return {state.render, QString()};
    state.tried = true;
    const auto [entry, error] =
        foundation::moduleEntry(state.pathForTesting.value_or(foundation::moduleLibraryPath(
                                    kLibraryName, VLM_PDF_LIBRARY_DIR)),
                                VLM_PDF_RENDER_SYMBOL);
    state.render = reinterpret_cast<VlmPdfRenderFunction>(entry);
    return {state.render, error};
}

}  // namespace

void renderPdfPages(std::string bytes, int widthPixels, int maxPages,
                    std::function<void(std::vector<QImage>)> done) {
    // The global pool: the application waits for its work before it ends.
    QThreadPool::globalInstance()->start(
        [bytes = std::move(bytes), widthPixels, maxPages, done = std::move(done)]() mutable {
            const auto [render, error] = renderFunction();
            std::vector<QImage> pages;
            if (render) {
                // Wraps the bytes without copying them. They belong to the enclosing job, which
                // outlives the draw call.
                const QByteArray data =
                    QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
                render(&data, widthPixels, maxPages, &pages);
            }
            // The application object lives on the main thread, so the queued call runs there even
            // though it is posted from a worker.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [done = std::move(done), pages = std::move(pages), error = error]() mutable {
                    if (!error.isEmpty())
                        foundation::log("Document: the PDF library could not be loaded: " +
                                        error.toStdString());
                    done(std::move(pages));
                },
                Qt::QueuedConnection);
        });
}

void setPdfLibraryForTesting(std::optional<std::string> path) {
    std::lock_guard lock(loader().mutex);
    Loader& state = loader();
    state.pathForTesting =
        path ? std::optional<QString>(QString::fromStdString(*path)) : std::nullopt;
    state.tried = false;
    state.render = nullptr;
}

}  // namespace vlm::ui
