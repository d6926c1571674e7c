#include "platform/foundation/keychain.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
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

// Tells a file apart from its later versions: a write replaces the file (a new inode), and a
// change in place or of its mode moves its change time.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    long changedSeconds = 0;
    long changedNanoseconds = 0;

    static FileIdentity of(const std::string& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            return {};
        }
        return {true,
                info.st_dev,
                info.st_ino,
                info.st_size,
                info.st_mtim.tv_sec,
                info.st_mtim.tv_nsec,
                info.st_ctim.tv_sec,
                info.st_ctim.tv_nsec};
    }
    bool operator==(const FileIdentity&) const = default;

    // Whether any later change of the file is sure to show in its times: they are as coarse
    // as the file system's clock, so a file changed in the last moments may change again
    // within the same tick.
    bool isSettled() const {
        using namespace std::chrono;
        constexpr long kSettledSeconds = 2;
        const long now = static_cast<long>(
            duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
        return !exists || now - std::max(modifiedSeconds, changedSeconds) >= kSettledSeconds;
    }
};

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

// The items as the file held them, and which version of which file that was.
struct Keychain::Snapshot {
    std::string path;
    FileIdentity file;
    json::Json items = json::Json::object();
    bool settled = false;  // kept for later calls only when the file was settled
};

Keychain::Keychain(std::string path) : path_(std::move(path)) {}

Keychain::~Keychain() = default;

// One object for the process, following the current data folder.
Keychain& Keychain::standard() {
    static Keychain keychain(keychainPath());
    const std::string path = keychainPath();
    std::lock_guard lock(keychain.mutex_);
    keychain.path_ = path;
    return keychain;
}

const Keychain::Snapshot& Keychain::currentItems() const {
    // Taken before the read: a change during the read is seen at the next call.
    const FileIdentity file = FileIdentity::of(path_);
    if (!snapshot_ || !snapshot_->settled || snapshot_->path != path_ ||
        !(snapshot_->file == file)) {
        snapshot_ = std::make_unique<Snapshot>(Snapshot{
            path_, file, file.exists ? readItems(path_) : json::Json::object(), file.isSettled()});
    }
    return *snapshot_;
}

// On failure the file keeps its items and the snapshot is dropped, so the next call reads
// the file again.
bool Keychain::storeItems(Snapshot& items) {
    if (!writeItems(path_, items.items)) {
        snapshot_.reset();
        return false;
    }
    items.file = FileIdentity::of(path_);
    items.settled = false;
    snapshot_ = std::make_unique<Snapshot>(std::move(items));
    return true;
}

bool Keychain::setString(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    Snapshot changed = currentItems();
    changed.items[name] = value;
    return storeItems(changed);
}

std::optional<std::string> Keychain::stringForName(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const json::Json& items = currentItems().items;
    const auto found = items.find(name);
    if (found == items.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

bool Keychain::remove(const std::string& name) {
    std::lock_guard lock(mutex_);
    Snapshot changed = currentItems();
    if (changed.items.erase(name) == 0) {
        return true;
    }
    return storeItems(changed);
}

std::string Keychain::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

void Keychain::removeLeftoverTemporaryFiles() {
    const std::filesystem::path store(path());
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
