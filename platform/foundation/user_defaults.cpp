#include "platform/foundation/user_defaults.h"

#include <QByteArray>
#include <filesystem>
#include <utility>

#include "platform/foundation/app_home.h"
#include "platform/foundation/atomic_file_p.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"

namespace vlm::foundation {

namespace {

// File form: one JSON object; each key holds {"value": <json>} or, for data,
// {"data": "<base64>"}, so data and texts stay apart and numbers keep integer or double.
constexpr const char* kValueField = "value";
constexpr const char* kDataField = "data";

// Temporary files of a write sit beside the file: "<name>.tmp-XXXXXX" (see atomic_file_p.h).
constexpr const char* kTemporarySuffix = ".tmp-";

bool interruptNextWrite = false;

std::string toBase64(const Data& data) {
    const QByteArray bytes(reinterpret_cast<const char*>(data.data()),
                           static_cast<qsizetype>(data.size()));
    return bytes.toBase64().toStdString();
}

std::optional<Data> fromBase64(const std::string& text) {
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return Data(decoded.decoded.begin(), decoded.decoded.end());
}

bool isWellFormedEntry(const json::Json& entry) {
    if (!entry.is_object() || entry.size() != 1) {
        return false;
    }
    return entry.contains(kValueField) ||
           (entry.contains(kDataField) && entry[kDataField].is_string());
}

std::string preferencesPath() {
    return (std::filesystem::path(dataFolder()) / "Preferences.json").string();
}

}  // namespace

// Changes are kept in memory and written together on a later turn of the run loop, so the
// many changes of one turn (a launch sets several keys) cost one write. Writes on the main
// thread never wait for the disk: the wait (fsync) for a written file happens on a thread of
// its own, which touches nothing but the file. The destructor writes whatever is left and
// waits for the disk, so nothing is lost at a normal exit.
struct UserDefaults::Impl {
    std::string path;
    json::Json entries = json::Json::object();
    bool dirty = false;  // changes not yet in the file (or whose write failed)
    std::size_t writes = 0;
    // Posted writes hold this weakly: a store gone before its turn has nothing to write.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);

    explicit Impl(std::string filePath) : path(std::move(filePath)) {
        removeLeftoverTemporaryFiles();
        load();
        restrictFileToOwner();
    }

    ~Impl() {
        // A store whose folder is gone (a test's case folder) has nowhere left to write.
        std::error_code error;
        if (dirty &&
            std::filesystem::is_directory(std::filesystem::path(path).parent_path(), error)) {
            write(true);
        }
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void load() {
        const auto text = detail::readFile(path);
        if (!text) {
            return;
        }
        const auto parsed = json::parse(*text);
        if (!parsed || !parsed->is_object()) {
            log("UserDefaults: unreadable preference file, starting empty");
            return;
        }
        for (const auto& [key, entry] : parsed->items()) {
            if (isWellFormedEntry(entry)) {
                entries[key] = entry;
            }
        }
    }

    // A write interrupted before its rename leaves its temporary file behind.
    void removeLeftoverTemporaryFiles() const {
        const std::filesystem::path file(path);
        const std::string prefix = file.filename().string() + kTemporarySuffix;
        std::error_code error;
        for (const auto& item : std::filesystem::directory_iterator(file.parent_path(), error)) {
            if (item.path().filename().string().rfind(prefix, 0) == 0) {
                std::filesystem::remove(item.path(), error);
            }
        }
    }

    void restrictFileToOwner() const {
        std::error_code error;
        std::filesystem::permissions(
            path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::replace, error);
    }

    const json::Json* entry(const std::string& key) const {
        const auto found = entries.find(key);
        return found == entries.end() ? nullptr : &*found;
    }

    const json::Json* value(const std::string& key) const {
        const auto* found = entry(key);
        if (found == nullptr || !found->contains(kValueField)) {
            return nullptr;
        }
        return &(*found)[kValueField];
    }

    bool write(bool syncToDisk) {
        const bool stop = std::exchange(interruptNextWrite, false);
        const bool written = detail::writeFileAtomically(
            path, entries.dump(2, ' ', false, json::Json::error_handler_t::replace), stop,
            syncToDisk);
        if (!written && !stop) {
            log("UserDefaults: could not write the preference file");
        }
        if (written) {
            ++writes;
            dirty = false;
            if (!syncToDisk) {
                detail::syncToDiskLater(path);
            }
        }
        return written;
    }

    // Every change asks for a write on a later turn; the first of those writes everything
    // changed until then and the others find nothing left to write.
    void changed() {
        dirty = true;
        dispatchAsync([this, alive = std::weak_ptr<int>(lifetime)] {
            if (!alive.expired() && dirty) {
                write(false);
            }
        });
    }

    void set(const std::string& key, json::Json entryValue) {
        entries[key] = std::move(entryValue);
        changed();
    }
};

UserDefaults::UserDefaults(std::string path) : impl_(std::make_unique<Impl>(std::move(path))) {}

UserDefaults::~UserDefaults() = default;

// One object for the process; it reopens when the data folder has changed, so references
// taken earlier stay valid.
UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults(preferencesPath());
    if (const auto current = preferencesPath(); defaults.impl_->path != current) {
        defaults.impl_ = std::make_unique<Impl>(current);
    }
    return defaults;
}

bool UserDefaults::hasKey(const std::string& key) const {
    return impl_->entry(key) != nullptr;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    const auto* found = impl_->value(key);
    if (found == nullptr || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

std::optional<Data> UserDefaults::dataForKey(const std::string& key) const {
    const auto* found = impl_->entry(key);
    if (found == nullptr || !found->contains(kDataField)) {
        return std::nullopt;
    }
    return fromBase64((*found)[kDataField].get<std::string>());
}

std::optional<json::Json> UserDefaults::objectForKey(const std::string& key) const {
    const auto* found = impl_->value(key);
    if (found == nullptr) {
        return std::nullopt;
    }
    return *found;
}

long long UserDefaults::integerForKey(const std::string& key) const {
    const auto* found = impl_->value(key);
    if (found == nullptr) {
        return 0;
    }
    if (found->is_boolean()) {
        return found->get<bool>() ? 1 : 0;
    }
    if (found->is_number_integer()) {
        return found->get<long long>();
    }
    if (found->is_number_float()) {
        return static_cast<long long>(found->get<double>());
    }
    return 0;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    const auto* found = impl_->value(key);
    if (found == nullptr) {
        return false;
    }
    if (found->is_boolean()) {
        return found->get<bool>();
    }
    if (found->is_number()) {
        return found->get<double>() != 0.0;
    }
    return false;
}

void UserDefaults::setString(const std::string& key, const std::string& value) {
    impl_->set(key, json::Json::object({{kValueField, value}}));
}

void UserDefaults::setData(const std::string& key, const Data& value) {
    impl_->set(key, json::Json::object({{kDataField, toBase64(value)}}));
}

// A null value removes the key, as setting nil does on the phone.
void UserDefaults::setObject(const std::string& key, const json::Json& value) {
    if (value.is_null()) {
        removeObjectForKey(key);
        return;
    }
    impl_->set(key, json::Json::object({{kValueField, value}}));
}

void UserDefaults::setInteger(const std::string& key, long long value) {
    impl_->set(key, json::Json::object({{kValueField, value}}));
}

void UserDefaults::setBool(const std::string& key, bool value) {
    impl_->set(key, json::Json::object({{kValueField, value}}));
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    if (impl_->entries.erase(key) > 0) {
        impl_->changed();
    }
}

bool UserDefaults::synchronize() {
    return !impl_->dirty || impl_->write(false);
}

std::size_t UserDefaults::fileWritesForTesting() const {
    return impl_->writes;
}

std::string UserDefaults::path() const {
    return impl_->path;
}

void UserDefaults::interruptNextWriteBeforeRenameForTesting() {
    interruptNextWrite = true;
}

}  // namespace vlm::foundation
