#include "platform/ui/platform_main.h"

#include <QApplication>
#include <filesystem>
#include <memory>

#include "platform/foundation/app_home.h"
#include "platform/foundation/run_loop.h"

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

}  // namespace

void initialisePlatform(int& argc, char** argv) {
    if (application) {
        return;
    }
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

}  // namespace vlm::ui
