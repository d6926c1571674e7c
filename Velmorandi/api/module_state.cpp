#include "Velmorandi/api/module_state.h"

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {
namespace {

// Empty until first use, so baseUrl sees the base address the executable set at start.
std::optional<ModuleState>& sharedState() {
    static std::optional<ModuleState> state;
    return state;
}

}  // namespace

ModuleState& moduleState() {
    auto& state = sharedState();
    if (!state) {
        state.emplace();
        state->baseUrl = baseAddress();
    }
    return *state;
}

void resetModuleStateForTesting() {
    sharedState().reset();
}

}  // namespace vlm::api
