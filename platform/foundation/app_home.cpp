#include "platform/foundation/app_home.h"

#include "platform/foundation/keychain.h"
#include "platform/foundation/user_defaults.h"

#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace vlm::foundation {

namespace {

std::optional<std::string>& chosenFolder() {
    static std::optional<std::string> folder;
    return folder;
}

}  // namespace

std::string dataFolder() {
    if (chosenFolder()) {
        return *chosenFolder();
    }
    if (const char* home = std::getenv("VELMORANDI_HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
}

// The standard stores reopen from the new folder at once, so references taken earlier
// follow it.
void setDataFolder(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    chosenFolder() = path;
    UserDefaults::standard();
    Keychain::standard();
}

}  // namespace vlm::foundation
