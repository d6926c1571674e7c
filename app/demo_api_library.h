#pragma once

#include <future>
#include <memory>
#include <string>

#include "app/demo_api_module.h"

namespace vlm::app {

struct LoadedDemoApi {
    std::unique_ptr<DemoApi> api;  // null when it could not start
    std::string error;             // why, then
};

// Maps the demo API's library and starts the API on a worker thread. The platform must be
// initialised (the library is looked for beside the executable).
std::future<LoadedDemoApi> loadDemoApi();

}  // namespace vlm::app
