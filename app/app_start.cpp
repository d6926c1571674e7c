#include "app/app_start.h"

#include "devserver/demo.h"
#include "platform/foundation/bundle.h"

namespace vlm::app {
namespace {

// Points every build setting at the embedded API: the API base and every site the screens
// open, so the whole app stays on loopback.
void pointSettingsAt(const devserver::Server& server) {
    auto& bundle = foundation::Bundle::main();
    const std::string root = server.rootAddress();
    bundle.setInfoValue(foundation::kApiBaseKey, server.baseAddress());
    bundle.setInfoValue(foundation::kMakerSiteKey, root);
    bundle.setInfoValue(foundation::kLoyaltySiteKey, root);
    bundle.setInfoValue(foundation::kVideoHostKey, root);
    bundle.setInfoValue(foundation::kWeatherScriptKey,
                        root + "/scripts/include/custom/weather.php");
    bundle.setInfoValue(foundation::kInfoPageKey, root + "/scripts/components/static/page_182.php");
}

std::unique_ptr<devserver::Server> startedDemoApi() {
    auto server = std::make_unique<devserver::Server>();
    devserver::installDemoData(*server);
    server->start();
    return server;
}

}  // namespace

PreparedDemoApi prepareDemoApi() {
    return std::async(std::launch::async, startedDemoApi);
}

StartedApplication startApplication(const std::optional<std::string>& api,
                                    PreparedDemoApi prepared) {
    StartedApplication started;
    if (api) {
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, *api);
    } else {
        started.demoApi = prepared.valid() ? prepared.get() : startedDemoApi();
        pointSettingsAt(*started.demoApi);
    }
    started.launched = shell::launchApplication();
    return started;
}

}  // namespace vlm::app
