#include "platform/media/multimedia_loader_p.h"

#include "platform/media/multimedia_backend_p.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLibraryInfo>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/foundation/module_library_p.h"

namespace vlm::media {
namespace {

constexpr const char* kLibraryName = "libvlm_multimedia.so";

QString defaultLibraryPath() {
    return foundation::moduleLibraryPath(kLibraryName, VLM_MULTIMEDIA_LIBRARY_DIR);
}

// The decoding backend that works without a display server or sound device, unless
// QT_MEDIA_BACKEND already names one. Set before the first media object is made.
void selectMediaBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

// The chosen decoding backend's plugin, so that its libraries are mapped by whoever loads the
// media library rather than later, by the first media object on the main thread.
QString decoderPluginPath() {
    return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/multimedia/lib") +
           qEnvironmentVariable("QT_MEDIA_BACKEND") + QStringLiteral("mediaplugin.so");
}

enum class LoadState { NotTried, Loading, Done };

struct Loader {
    std::mutex mutex;
    LoadState state = LoadState::NotTried;
    std::optional<QString> pathForTesting;
    backend::Backend* backend = nullptr;
    std::set<std::string> backendObjects;  // the shared objects that mapping the backend added
    std::vector<std::function<void(backend::Backend*)>> waiting;
    int generation = 0;  // a test's reset ends the loads that were on their way
};

Loader& loader() {
    static Loader instance;
    return instance;
}

// Any thread: maps the library (never unloaded: the decoders' threads live as long as the
// process) and finds its entry; what went wrong otherwise.
std::pair<VlmMultimediaBackendFunction, QString> mapLibrary(const QString& path) {
    const std::set<std::string> before = foundation::loadedObjectPaths();
    const auto [entry, error] = foundation::moduleEntry(path, VLM_MULTIMEDIA_BACKEND_SYMBOL);
    auto make = reinterpret_cast<VlmMultimediaBackendFunction>(entry);
    if (!make)
        return {nullptr, error};
    QLibrary decoders(decoderPluginPath());
    decoders.setLoadHints(QLibrary::PreventUnloadHint);
    decoders.load();  // only a head start: Qt loads it again where this fails
    // A library another thread maps meanwhile counts too: giving back its pages later only
    // costs reading them in again.
    std::set<std::string> added;
    std::ranges::set_difference(foundation::loadedObjectPaths(), before,
                                std::inserter(added, added.end()));
    std::lock_guard lock(loader().mutex);
    loader().backendObjects.merge(added);
    return {make, QString()};
}

std::atomic<int> pageReleases = 0;

// Qt never unloads its media backend, whose decoders bring some ninety libraries: once no
// player or camera is left, the pages of their code go back to the system, on a thread of
// their own (about 18 MB). The next video reads them in again, which adds some 25 ms to its
// first frame.
void releaseBackendPages() {
    std::set<std::string> objects;
    {
        std::lock_guard lock(loader().mutex);
        objects = loader().backendObjects;
    }
    std::thread([objects = std::move(objects)] {
        foundation::releaseObjectPages(objects);
        ++pageReleases;
    }).detach();
}

QString libraryPath() {
    std::lock_guard lock(loader().mutex);
    return loader().pathForTesting.value_or(defaultLibraryPath());
}

// Main thread: makes the backend from what was mapped, once, and answers who waited on a
// later turn.
void finishLoading(VlmMultimediaBackendFunction make, const QString& error, int generation) {
    std::vector<std::function<void(backend::Backend*)>> waiting;
    backend::Backend* made = nullptr;
    {
        std::lock_guard lock(loader().mutex);
        Loader& state = loader();
        if (generation != state.generation)
            return;
        if (state.state != LoadState::Done) {
            state.state = LoadState::Done;
            state.backend = make != nullptr ? make() : nullptr;
            if (state.backend)
                state.backend->setWhenUnused(releaseBackendPages);
            if (!make)
                foundation::log("Media: the media backend could not be loaded: " +
                                error.toStdString());
        }
        made = state.backend;
        waiting.swap(state.waiting);
    }
    for (auto& done : waiting) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done = std::move(done), made] { done(made); },
            Qt::QueuedConnection);
    }
}

}  // namespace

backend::Backend* multimediaBackend() {
    int generation = 0;
    {
        std::lock_guard lock(loader().mutex);
        if (loader().state == LoadState::Done)
            return loader().backend;
        generation = loader().generation;
    }
    selectMediaBackend();
    const auto [make, error] = mapLibrary(libraryPath());
    finishLoading(make, error, generation);
    std::lock_guard lock(loader().mutex);
    return loader().backend;
}

void whenMultimediaBackendLoaded(std::function<void(backend::Backend*)> done) {
    std::unique_lock lock(loader().mutex);
    Loader& state = loader();
    if (state.state == LoadState::Done) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [done = std::move(done), made = state.backend] { done(made); }, Qt::QueuedConnection);
        return;
    }
    state.waiting.push_back(std::move(done));
    if (state.state == LoadState::Loading)
        return;
    state.state = LoadState::Loading;
    const int generation = state.generation;
    const QString path = state.pathForTesting.value_or(defaultLibraryPath());
    lock.unlock();
    selectMediaBackend();
    std::thread([path, generation] {
        const auto [make, error] = mapLibrary(path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [make = make, error = error, generation] { finishLoading(make, error, generation); },
            Qt::QueuedConnection);
    }).detach();
}

int backendPageReleasesForTesting() {
    return pageReleases;
}

void releaseBackendPagesForTesting() {
    releaseBackendPages();
}

void setMultimediaLibraryForTesting(std::optional<std::string> path) {
    std::lock_guard lock(loader().mutex);
    Loader& state = loader();
    state.pathForTesting =
        path ? std::optional<QString>(QString::fromStdString(*path)) : std::nullopt;
    state.state = LoadState::NotTried;
    state.backend = nullptr;
    state.waiting.clear();
    ++state.generation;
}

}  // namespace vlm::media
