#include "platform/foundation/keychain.h"

#include <filesystem>

#include "platform/foundation/app_home.h"
#include "platform/foundation/atomic_file_p.h"
#include "platform/foundation/log.h"
#include "platform/json/json.h"

namespace vlm::foundation {

namespace {

std::string keychainPath() {
    return (std::filesystem::path(dataFolder()) / "Keychain.json").string();
}

// Items as name -> text; a missing or unreadable file holds no items.
json::Json readItems(const std::string& path) {
    const auto text = detail::readFile(path);
    if (!text) {
        return json::Json::object();
    }
    auto parsed = json::parse(*text);
    if (!parsed || !parsed->is_object()) {
        return json::Json::object();
    }
    return std::move(*parsed);
}

bool writeItems(const std::string& path, const json::Json& items) {
    if (detail::writeFileAtomically(
            path, items.dump(-1, ' ', false, json::Json::error_handler_t::replace))) {
        return true;
    }
    log("Keychain: could not write the credential store");
    return false;
}

}  // namespace

Keychain::Keychain(std::string path) : path_(std::move(path)) {}

// One object for the process, following the current data folder.
Keychain& Keychain::standard() {
    static Keychain keychain(keychainPath());
    keychain.path_ = keychainPath();
    return keychain;
}

bool Keychain::setString(const std::string& name, const std::string& value) {
    auto items = readItems(path_);
    items[name] = value;
    return writeItems(path_, items);
}

std::optional<std::string> Keychain::stringForName(const std::string& name) const {
    const auto items = readItems(path_);
    const auto found = items.find(name);
    if (found == items.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

bool Keychain::remove(const std::string& name) {
    auto items = readItems(path_);
    if (items.erase(name) == 0) {
        return true;
    }
    return writeItems(path_, items);
}

std::string Keychain::path() const {
    return path_;
}

void Keychain::removeLeftoverTemporaryFiles() {
    const std::filesystem::path store(path_);
    // The names writeFileAtomically gives its temporary files.
    const std::string prefix = store.filename().string() + ".tmp-";
    std::error_code error;
    const auto folder = store.has_parent_path() ? store.parent_path() : ".";
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

}  // namespace vlm::foundation
