#include "platform/foundation/app_home.h"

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

// The stores compare their file with the current folder on every standard() call, so
// setting the folder is all it takes to make them reopen there.
void setDataFolder(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    chosenFolder() = path;
}

}  // namespace vlm::foundation
