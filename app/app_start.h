#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/shell/app_launcher.h"
#include "devserver/server.h"

// The start of the demo as `make run` serves it, in process, for the test that walks it:
// the demo API and the application, with the executable's settings (app/api_settings.h) and
// launch path, without the process's own concerns (options, exit status, screenshots, the
// launch screen, the demo API's own library).
namespace vlm::app {

struct StartedApplication {
    // The embedded demo API (nullptr when the app talks to another API). It outlives the
    // application, whose requests it answers.
    std::unique_ptr<devserver::Server> demoApi;
    shell::LaunchedApplication launched;
};

// Starts the embedded demo API on loopback and points every build setting at it, or, with
// api, points the API base at that address (which must form an absolute address); then
// launches the application. The platform must be initialised.
StartedApplication startApplication(const std::optional<std::string>& api);

}  // namespace vlm::app
