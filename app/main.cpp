// The executable: the platform, the application and, unless --api names another, the
// embedded demo API on loopback (its own library, loaded after the first frame; exit status 1
// when it does not start).
//
//   velmorandi [--api URL] [--screenshot FILE] [--bench-startup | --bench-sign-in] [--help]
//
// The bench options serve bench/startup_bench.cpp and print one line of key=value figures:
//   --bench-startup  at the first paint of the window: first-frame-ms (since the process
//                    started), first-frame-at-ns (monotonic clock), first-frame-cpu-ms
//                    (processor time used), launch-picture (1 when the splash picture
//                    shows), rss-kb, hwm-kb and the web engine's processes
//                    (webengine-processes, webengine-rss-kb) and whether the engine's
//                    libraries are loaded (webengine-mapped); at the first paint showing
//                    the sign-in screen with no launch picture or splash over it,
//                    sign-in-visible-ms and -at-ns; then, 2 s after the first paint (or
//                    once the web engine's idle start has mapped its libraries, at most
//                    30 s), the same memory figures as settled-*, and exits.
//   --bench-sign-in  signs the demo farmer in through the sign-in screen, waits 3 s on the
//                    first screen, prints the memory figures and exits (2 when it could not).
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/shell/app_launcher.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/root_view_controller.h"
#include "app/api_settings.h"
#include "app/demo_api_library.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/image_view.h"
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
    bool help = false;
};

// As the shell's own commands: 2 for a command line that cannot be used.
constexpr int kUsageExitCode = 2;
constexpr int kBenchFailedExitCode = 2;
constexpr int kDemoApiFailedExitCode = 1;

constexpr const char* kUsage =
    "usage: velmorandi [--api URL] [--screenshot FILE] [--bench-startup | --bench-sign-in]\n"
    "\n"
    "Opens Velmorandi against the embedded demo API on loopback.\n"
    "\n"
    "  --api URL          use the API at URL (an absolute address) instead of the demo API\n"
    "  --screenshot FILE  write a picture of the window 3 s after start-up to FILE and exit\n"
    "  --bench-startup    print start-up figures at the first paint and exit\n"
    "  --bench-sign-in    sign the demo farmer in, print memory figures and exit\n"
    "  --help             show this text\n"
    "\n"
    "The data folder (preferences, keychain) is $VELMORANDI_HOME, else the platform's data\n"
    "location.\n";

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
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else {
            std::fprintf(stderr, "velmorandi: cannot use the option %s\n", argument.c_str());
            return std::nullopt;
        }
    }
    if (options.api && !net::formsAddress(*options.api, true)) {
        std::fputs("velmorandi: --api needs an absolute address\n", stderr);
        return std::nullopt;
    }
    return options;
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
           "webengine-rss-kb=" + std::to_string(memory.webEngineResidentKb) + " " + prefix +
           "webengine-mapped=" + std::to_string(memory.webEngineMapped ? 1 : 0);
}

void printFigures(const std::string& figures) {
    std::printf("%s\n", figures.c_str());
    std::fflush(stdout);
}

std::shared_ptr<shell::LoginViewController> signInScreen(const ui::Window& window) {
    auto root = std::dynamic_pointer_cast<shell::RootViewController>(window.rootViewController());
    auto content =
        root ? std::dynamic_pointer_cast<ui::NavigationController>(root->contentViewController())
             : nullptr;
    return content
               ? std::dynamic_pointer_cast<shell::LoginViewController>(content->topViewController())
               : nullptr;
}

// The sign-in screen is visible at the first paint of the window that shows it as the
// content with neither the launch picture nor the splash (subviews of these names) over it.
void reportWhenSignInShows(const std::weak_ptr<ui::Window>& window) {
    ui::whenWindowPaints([window](std::int64_t paintedAt) {
        auto shown = window.lock();
        if (shown && (shown->findByName("launchImage") || shown->findByName("imgLoading") ||
                      !signInScreen(*shown)))
            return false;
        if (shown)
            printFigures(
                "sign-in-visible-ms=" + std::to_string(ui::millisecondsSinceProcessStart()) +
                " sign-in-visible-at-ns=" + std::to_string(paintedAt));
        return true;
    });
}

// The settled figures: 2 s after the first paint, or later once the web engine's idle start
// has mapped its libraries (a slow build can take longer), at most 30 s.
void reportSettledOnceEngineStarted(int checksLeft = 280) {
    if (!ui::currentProcessMemory().webEngineMapped && checksLeft > 0) {
        foundation::dispatchAfter(100ms,
                                  [checksLeft] { reportSettledOnceEngineStarted(checksLeft - 1); });
        return;
    }
    printFigures(memoryFigures("settled-"));
    foundation::RunLoop::main().quit(0);
}

// The clock figures are taken in the first paint; the memory figures, which read every
// process's entry in /proc, on the next turn, still ahead of the making of the application:
// read in the paint, they would hold up the launch picture's own first-paint time, from which
// the splash counts, by several milliseconds.
void benchStartup(const std::shared_ptr<ui::Window>& launchWindow) {
    ui::whenFirstWindowPaints([launchWindow](std::int64_t paintedAt) {
        const auto picture =
            std::dynamic_pointer_cast<ui::ImageView>(launchWindow->findByName("launchImage"));
        const std::string clockFigures =
            "first-frame-ms=" + std::to_string(ui::millisecondsSinceProcessStart()) +
            " first-frame-at-ns=" + std::to_string(paintedAt) +
            " first-frame-cpu-ms=" + std::to_string(ui::processorMillisecondsUsed()) +
            " launch-picture=" + (picture && !picture->image().isEmpty() ? "1" : "0");
        foundation::dispatchAsync(
            [clockFigures] { printFigures(clockFigures + " " + memoryFigures("")); });
        reportWhenSignInShows(launchWindow);
        foundation::dispatchAfter(2s, [] { reportSettledOnceEngineStarted(); });
    });
}

// Signs the demo farmer in as a person would: phone, code, then the first screen.
void benchSignIn(const shell::LaunchedApplication& app) {
    constexpr auto kStep = 50ms;
    constexpr int kMaxSteps = 600;  // 30 s
    auto steps = std::make_shared<int>(0);
    auto askedForCode = std::make_shared<bool>(false);
    auto sentCode = std::make_shared<bool>(false);
    foundation::Timer::scheduledTimer(kStep, true, [=](foundation::Timer& timer) {
        auto login = signInScreen(*app.window);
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
    // The options come first: the usage needs no display, and the platform would ask for one.
    const auto options = parseOptions(argc, argv);
    if (!options || options->help) {
        std::fputs(kUsage, options ? stdout : stderr);
        return options ? 0 : kUsageExitCode;
    }
    ui::initialisePlatform(argc, argv);

    auto& application = ui::Application::shared();
    application.setOpensExternally(true);
    // A maintenance notice ends the process through the run loop, so the window and the
    // application objects go before the platform does.
    application.setExitHook([](int code) { foundation::RunLoop::main().quit(code); });
    int status = 0;
    {
        // The launch screen is the first frame. Then the demo API starts on a worker thread
        // while the application is made, on the turn after that frame.
        const auto launchWindow = shell::showLaunchScreen();
        std::future<app::LoadedDemoApi> loading;
        std::unique_ptr<app::DemoApi> demoApi;  // outlives the application it answers
        std::optional<shell::LaunchedApplication> launched;
        ui::whenFirstWindowPaints([&](std::int64_t) {
            if (!options->api) {
                loading = app::loadDemoApi();
            }
            foundation::RunLoop::main().post([&] {
                if (options->api) {
                    app::pointApiBaseAt(*options->api);
                } else if (auto loaded = loading.get(); loaded.api) {
                    demoApi = std::move(loaded.api);
                    app::pointSettingsAtDemoApi(demoApi->rootAddress(), demoApi->baseAddress());
                } else {
                    std::fprintf(stderr, "velmorandi: the demo API did not start: %s\n",
                                 loaded.error.c_str());
                    foundation::RunLoop::main().quit(kDemoApiFailedExitCode);
                    return;
                }
                launched = shell::launchApplication(launchWindow);
                if (options->screenshot) {
                    scheduleScreenshot(launched->window, *options->screenshot);
                }
                if (options->bench == BenchMode::SignIn) {
                    benchSignIn(*launched);
                }
            });
        });
        // Watching the first paint after the making of the application was posted from it, so
        // that the start-up figures are read ahead of that making (the last watcher installed
        // is called first).
        if (options->bench == BenchMode::Startup) {
            benchStartup(launchWindow);
        }
        status = foundation::RunLoop::main().exec();
        launched.reset();
    }
    application.reset();
    ui::endProcess(status);
}
