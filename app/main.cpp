// The executable: the platform, the application and, unless --api names another, the
// embedded demo API on loopback.
//
//   velmorandi [--api URL] [--screenshot FILE]
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/shell/app_launcher.h"
#include "devserver/demo.h"
#include "devserver/server.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/platform_main.h"
#include "platform/ui/window.h"

namespace {

using namespace vlm;
using namespace std::chrono_literals;

struct Options {
    std::optional<std::string> api;
    std::optional<std::string> screenshot;
};

constexpr int kUsageExitCode = 64;

void printUsage() {
    std::fputs("usage: velmorandi [--api URL] [--screenshot FILE]\n", stderr);
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--api" || argument == "--screenshot") && i + 1 < argc) {
            (argument == "--api" ? options.api : options.screenshot) = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    return options;
}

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

void scheduleScreenshot(const std::shared_ptr<ui::Window>& window, const std::string& file) {
    foundation::dispatchAfter(3s, [window, file] {
        const bool written = window->grabToFile(file);
        if (!written) {
            std::fprintf(stderr, "velmorandi: could not write %s\n", file.c_str());
        }
        foundation::RunLoop::main().quit(written ? 0 : 1);
    });
}

}  // namespace

int main(int argc, char** argv) {
    ui::initialisePlatform(argc, argv);
    const auto options = parseOptions(argc, argv);
    if (!options) {
        printUsage();
        return kUsageExitCode;
    }

    std::unique_ptr<devserver::Server> demoApi;
    if (options->api) {
        if (!net::formsAddress(*options->api, true)) {
            std::fputs("velmorandi: --api needs an absolute address\n", stderr);
            return kUsageExitCode;
        }
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, *options->api);
    } else {
        demoApi = std::make_unique<devserver::Server>();
        devserver::installDemoData(*demoApi);
        demoApi->start();
        pointSettingsAt(*demoApi);
    }

    auto& application = ui::Application::shared();
    application.setOpensExternally(true);
    // A maintenance notice ends the process through the run loop, so the window and the
    // application objects go before the platform does.
    application.setExitHook([](int code) { foundation::RunLoop::main().quit(code); });
    int status = 0;
    {
        const auto launched = shell::launchApplication();
        if (options->screenshot) {
            scheduleScreenshot(launched.window, *options->screenshot);
        }
        status = foundation::RunLoop::main().exec();
    }
    application.reset();
    return status;
}
