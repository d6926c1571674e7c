#pragma once

#include <string>

namespace vlm::foundation {

// The application's data folder: $VELMORANDI_HOME, else the platform's data location.
// Setting it (tests give every case its own folder) makes UserDefaults::standard() and
// Keychain::standard() reopen from the new folder.
std::string dataFolder();
void setDataFolder(const std::string& path);

// Creates the data folder when missing and sets it to mode 0700 (owner only), whatever the
// umask and even when it already existed with a wider mode. Returns false when it could not.
bool prepareDataFolder();

}  // namespace vlm::foundation
