#include "platform/ui/platform_main.h"

#include <QApplication>
#include <filesystem>
#include <memory>

#include "platform/foundation/app_home.h"
#include "platform/foundation/run_loop.h"

namespace vlm::ui {

namespace {

// The Qt application of the process; destroyed at exit, after every function-local static
// that was created once it existed (the run loop among them).
std::unique_ptr<QApplication> application;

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
