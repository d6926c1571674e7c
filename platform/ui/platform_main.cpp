#include "platform/ui/platform_main.h"

#include <QApplication>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/foundation/app_home.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"

namespace vlm::ui {

namespace {

// The Qt application of the process.
std::unique_ptr<QApplication> application;

// Destroying the application from the exit handlers would run after Qt's own globals are
// gone and crash; the process is ending, so the system takes the application back instead.
// Declared after `application`, so it is destroyed first.
struct LeaveApplicationToProcessExit {
    ~LeaveApplicationToProcessExit() { static_cast<void>(application.release()); }
} leaveApplicationToProcessExit;

constexpr int kHeapArenas = 2;

// glibc gives each thread that allocates a heap arena of its own, up to eight per processor,
// and each arena keeps what was freed in it: with the web engine's and the network's many
// threads that is megabytes kept for nothing, more the more processors the machine has. Set
// before any thread starts; the web engine's processes inherit it through the environment.
void limitHeapArenas() {
    if (qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        return;
    mallopt(M_ARENA_MAX, kHeapArenas);
    qputenv("MALLOC_ARENA_MAX", QByteArray::number(kHeapArenas));
}

}  // namespace

void initialisePlatform(int& argc, char** argv) {
    if (application) {
        return;
    }
    limitHeapArenas();
    // The web engine shares its GL contexts with the widgets; this must precede the
    // application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setApplicationName("Velmorandi");
    application = std::make_unique<QApplication>(argc, argv);
    foundation::RunLoop::main();
    std::error_code ignored;
    std::filesystem::create_directories(foundation::dataFolder(), ignored);
}

bool isPlatformInitialised() {
    return application != nullptr;
}

void endProcess(int status) {
    foundation::UserDefaults::standard().synchronize();
    foundation::flushLog();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace vlm::ui
