#include "platform/foundation/app_home.h"

#include "platform/foundation/keychain.h"
#include "platform/foundation/log.h"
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
    chosenFolder() = path;
    prepareDataFolder();
    UserDefaults::standard();
    Keychain::standard();
}

bool prepareDataFolder() {
    const std::filesystem::path folder = dataFolder();
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Set, not masked: the folder holds the keychain and the user record.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    if (error) {
        log("The data folder could not be made private");
        return false;
    }
    return true;
}

}  // namespace vlm::foundation
