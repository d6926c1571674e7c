/*
 * Resolves the library's C entry point and turns its raw result into an owned API or an error
 * text, off the calling thread.
 */
#include "app/demo_api_library.h"

#include "platform/foundation/module_library_p.h"

namespace vlm::app {
namespace {

constexpr const char* kLibraryName = "libvlm_demo_api.so";

LoadedDemoApi startedDemoApi() {
    const auto [entry, error] = foundation::moduleEntry(
        foundation::moduleLibraryPath(kLibraryName, VLM_DEMO_API_LIBRARY_DIR),
        VLM_DEMO_API_START_SYMBOL);
    if (!entry)
        return {nullptr, error.toStdString()};
    std::unique_ptr<DemoApi> api(reinterpret_cast<VlmStartDemoApiFunction>(entry)());
    if (!api)
        return {nullptr, "it could not listen on loopback"};
    return {std::move(api), {}};
}

}  // namespace

std::future<LoadedDemoApi> loadDemoApi() {
    // With std::launch::async the future's destructor waits for the worker, so even dropping it
    // unread blocks until the start ends.
    return std::async(std::launch::async, startedDemoApi);
}

}  // namespace vlm::app
