/*
 * Resolves the code library's table of functions at the first request and keeps the outcome, good
 * or bad, in one record behind a mutex. Callers on several threads therefore wait for a single
 * load and then share its result, until the testing setter clears the record.
 */
#include "platform/media/codes_loader_p.h"

#include <QString>

#include <mutex>

#include "platform/foundation/log.h"
#include "platform/foundation/module_library_p.h"
#include "platform/media/codes_backend_p.h"

namespace vlm::media {
namespace {

constexpr const char* kLibraryName = "libvlm_codes.so";

struct Loader {
    std::mutex mutex;
    bool tried = false;
    const VlmCodeFunctions* functions = nullptr;
    std::optional<QString> pathForTesting;
};

Loader& loader() {
    static Loader instance;
    return instance;
}

}  // namespace

const VlmCodeFunctions* codeFunctions() {
    std::lock_guard lock(loader().mutex);
    Loader& state = loader();
    if (state.tried)
        return state.functions;
    // Set before the attempt, so a failed load also counts as tried: later calls return null
    // without loading or logging again.
    state.tried = true;
    const auto [entry, error] =
        foundation::moduleEntry(state.pathForTesting.value_or(foundation::moduleLibraryPath(
                                    kLibraryName, VLM_CODES_LIBRARY_DIR)),
                                VLM_CODE_FUNCTIONS_SYMBOL);
    if (entry)
        state.functions = reinterpret_cast<VlmCodeFunctionsEntry>(entry)();
    else
        foundation::log("Codes: the code library could not be loaded: " + error.toStdString());
    return state.functions;
}

void setCodesLibraryForTesting(std::optional<std::string> path) {
    std::lock_guard lock(loader().mutex);
    Loader& state = loader();
    // An empty optional restores the default path at the next load.
    state.pathForTesting =
        path ? std::optional<QString>(QString::fromStdString(*path)) : std::nullopt;
    state.tried = false;
    state.functions = nullptr;
}

}  // namespace vlm::media
