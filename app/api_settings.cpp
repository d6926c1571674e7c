/*
 * Redirects the app by overwriting address entries in the main bundle's info values, which
 * startApplication does before it launches the application.
 */
#include "app/api_settings.h"

#include "platform/foundation/bundle.h"

namespace vlm::app {

void pointSettingsAtDemoApi(const std::string& rootAddress, const std::string& baseAddress) {
    auto& bundle = foundation::Bundle::main();
    bundle.setInfoValue(foundation::kApiBaseKey, baseAddress);
    bundle.setInfoValue(foundation::kMakerSiteKey, rootAddress);
    bundle.setInfoValue(foundation::kLoyaltySiteKey, rootAddress);
    bundle.setInfoValue(foundation::kVideoHostKey, rootAddress);
    // The path brings its own leading slash, so a rootAddress ending in one would give a double
    // slash here.
    bundle.setInfoValue(foundation::kWeatherScriptKey,
                        rootAddress + "/scripts/include/custom/weather.php");
    bundle.setInfoValue(foundation::kInfoPageKey,
                        rootAddress + "/scripts/components/static/page_182.php");
}

void pointApiBaseAt(const std::string& api) {
    foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, api);
}

}  // namespace vlm::app
