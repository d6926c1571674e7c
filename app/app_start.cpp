/*
 * Builds the in-process demo: the server if needed, then the settings, then the launch.
 */
#include "app/app_start.h"

#include "app/api_settings.h"
#include "devserver/demo.h"

namespace vlm::app {

StartedApplication startApplication(const std::optional<std::string>& api) {
    StartedApplication started;
    if (api) {
        pointApiBaseAt(*api);
    } else {
        started.demoApi = std::make_unique<devserver::Server>();
        devserver::installDemoData(*started.demoApi);
        started.demoApi->start();
        // Read only after start(), because the root address carries the port being listened on.
        pointSettingsAtDemoApi(started.demoApi->rootAddress(), started.demoApi->baseAddress());
    }
    started.launched = shell::launchApplication();
    return started;
}

}  // namespace vlm::app
