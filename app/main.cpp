// The executable: the platform, the application and, unless --api names another, the
// embedded demo API on loopback.
//
//   velmorandi [--api URL] [--screenshot FILE] [--bench-startup | --bench-sign-in]
//
// The bench options serve bench/startup_bench.cpp and print one line of key=value figures:
//   --bench-startup  at the first paint of the window: first-frame-ms (since the process
//                    started), first-frame-at-ns (monotonic clock), first-frame-cpu-ms
//                    (processor time used), rss-kb, hwm-kb and the web engine's processes
//                    (webengine-processes, webengine-rss-kb); then, 2 s later, the same
//                    memory figures as settled-*, and exits.
//   --bench-sign-in  signs the demo farmer in through the sign-in screen, waits 3 s on the
//                    first screen, prints the memory figures and exits (2 when it could not).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/shell/app_launcher.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/root_view_controller.h"
#include "devserver/demo.h"
#include "devserver/server.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/platform_main.h"
#include "platform/ui/startup_probe.h"
#include "platform/ui/window.h"

namespace {

using namespace vlm;
using namespace std::chrono_literals;

enum class BenchMode { None, Startup, SignIn };

struct Options {
    std::optional<std::string> api;
    std::optional<std::string> screenshot;
    BenchMode bench = BenchMode::None;
};

constexpr int kUsageExitCode = 64;
constexpr int kBenchFailedExitCode = 2;

void printUsage() {
    std::fputs(
        "usage: velmorandi [--api URL] [--screenshot FILE] [--bench-startup | --bench-sign-in]\n",
        stderr);
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--api" || argument == "--screenshot") && i + 1 < argc) {
            (argument == "--api" ? options.api : options.screenshot) = argv[++i];
        } else if (argument == "--bench-startup" && options.bench == BenchMode::None) {
            options.bench = BenchMode::Startup;
        } else if (argument == "--bench-sign-in" && options.bench == BenchMode::None) {
            options.bench = BenchMode::SignIn;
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

// The bench options.

std::string memoryFigures(const std::string& prefix) {
    const auto memory = ui::currentProcessMemory();
    return prefix + "rss-kb=" + std::to_string(memory.residentKb) + " " + prefix +
           "hwm-kb=" + std::to_string(memory.peakResidentKb) + " " + prefix +
           "webengine-processes=" + std::to_string(memory.webEngineProcesses) + " " + prefix +
           "webengine-rss-kb=" + std::to_string(memory.webEngineResidentKb);
}

void printFigures(const std::string& figures) {
    std::printf("%s\n", figures.c_str());
    std::fflush(stdout);
}

void benchStartup() {
    ui::whenFirstWindowPaints([](std::int64_t paintedAt) {
        const double sinceStart = ui::millisecondsSinceProcessStart();
        printFigures("first-frame-ms=" + std::to_string(sinceStart) +
                     " first-frame-at-ns=" + std::to_string(paintedAt) + " first-frame-cpu-ms=" +
                     std::to_string(ui::processorMillisecondsUsed()) + " " + memoryFigures(""));
        foundation::dispatchAfter(2s, [] {
            printFigures(memoryFigures("settled-"));
            foundation::RunLoop::main().quit(0);
        });
    });
}

std::shared_ptr<shell::LoginViewController> signInScreen(const shell::LaunchedApplication& app) {
    auto root =
        std::dynamic_pointer_cast<shell::RootViewController>(app.window->rootViewController());
    auto content =
        root ? std::dynamic_pointer_cast<ui::NavigationController>(root->contentViewController())
             : nullptr;
    return content
               ? std::dynamic_pointer_cast<shell::LoginViewController>(content->topViewController())
               : nullptr;
}

// Signs the demo farmer in as a person would: phone, code, then the first screen.
void benchSignIn(const shell::LaunchedApplication& app) {
    constexpr auto kStep = 50ms;
    constexpr int kMaxSteps = 600;  // 30 s
    auto steps = std::make_shared<int>(0);
    auto askedForCode = std::make_shared<bool>(false);
    auto sentCode = std::make_shared<bool>(false);
    foundation::Timer::scheduledTimer(kStep, true, [=](foundation::Timer& timer) {
        auto login = signInScreen(app);
        if (++*steps > kMaxSteps) {
            timer.invalidate();
            std::fputs("velmorandi: the demo farmer could not sign in\n", stderr);
            foundation::RunLoop::main().quit(kBenchFailedExitCode);
        } else if (login && !*askedForCode) {
            *askedForCode = true;
            login->txtLoginPhone->type("05550000001");
            login->btnLoginGetCode->tap();
        } else if (login && !*sentCode && !login->viewLoginCode->isHidden()) {
            *sentCode = true;
            login->txtLoginCode->type("123456");
            login->btnLoginValidate->tap();
        } else if (!login && *sentCode) {
            timer.invalidate();
            foundation::dispatchAfter(3s, [] {
                printFigures("signed-in=1 " + memoryFigures(""));
                foundation::RunLoop::main().quit(0);
            });
        }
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
        if (options->bench == BenchMode::Startup) {
            benchStartup();
        }
        const auto launched = shell::launchApplication();
        if (options->screenshot) {
            scheduleScreenshot(launched.window, *options->screenshot);
        }
        if (options->bench == BenchMode::SignIn) {
            benchSignIn(launched);
        }
        status = foundation::RunLoop::main().exec();
    }
    application.reset();
    return status;
}
