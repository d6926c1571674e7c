#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/shell/app_launcher.h"
#include "devserver/server.h"

// The start of the executable, shared with the test that walks the demo as `make run`
// serves it: what runs before the run loop, without the process's own concerns (options,
// exit status, screenshots).
namespace vlm::app {

struct StartedApplication {
    // The embedded demo API (nullptr when the app talks to another API). It outlives the
    // application, whose requests it answers.
    std::unique_ptr<devserver::Server> demoApi;
    shell::LaunchedApplication launched;
};

// The embedded demo API being filled with its data and started on a worker thread, so that
// it is ready by the time the platform has started. Needs no platform.
using PreparedDemoApi = std::future<std::unique_ptr<devserver::Server>>;
PreparedDemoApi prepareDemoApi();

// Starts the embedded demo API on loopback (or takes the prepared one) and points every
// build setting at it, or, with api, points the API base at that address (which must form
// an absolute address); then launches the application. The platform must be initialised.
StartedApplication startApplication(const std::optional<std::string>& api,
                                    PreparedDemoApi prepared = {});

}  // namespace vlm::app
