#pragma once

// Private to platform/: the media backend's library, loaded when the first player, thumbnail,
// camera probe or capture session needs it, never at process start.

#include <functional>
#include <optional>
#include <string>

namespace vlm::media::backend {
class Backend;  // platform/media/multimedia_backend_p.h
}

namespace vlm::media {

// The backend, its library loaded on this call if need be (the caller waits for it); none
// when the library cannot be loaded, which is logged once.
backend::Backend* multimediaBackend();

// Calls done on a later turn of the main loop with the backend (or none, as above). The
// library and the decoders it brings are mapped on a worker thread, so the main thread does
// not wait for them.
void whenMultimediaBackendLoaded(std::function<void(backend::Backend*)> done);

// Tests: how many times the pages of the backend's libraries have been given back, once no
// player or camera was left.
int backendPageReleasesForTesting();
// Tests: gives the pages back again, as when the last player goes. Pages that another
// process also held are left to it, and become this process's alone when that one ends.
void releaseBackendPagesForTesting();

// Tests: loads the library from path from now on (nothing: the build's own), as if it had
// never been loaded. A library already mapped stays mapped.
void setMultimediaLibraryForTesting(std::optional<std::string> path);

}  // namespace vlm::media
