#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vlm::foundation {

// The secure credential store: a file in the data folder readable only by its owner
// (mode 0600), written atomically. Items are texts under a name. The file is the truth: what
// was last read or written is kept in memory only as long as the file is unchanged.
class Keychain {
  public:
    static Keychain& standard();

    // Returns false when the item could not be stored; the previous value then stays.
    [[nodiscard]] bool setString(const std::string& name, const std::string& value);
    std::optional<std::string> stringForName(const std::string& name) const;
    // Returns false when the store could not be written.
    bool remove(const std::string& name);

    std::string path() const;

    // Removes temporary files a write interrupted by the end of the process left beside the
    // store (they may hold a credential). Called at start, before anything is read.
    void removeLeftoverTemporaryFiles();

    explicit Keychain(std::string path);
    ~Keychain();

  private:
    struct Snapshot;
    // Under mutex_: the items of the file now, read again only when the file changed.
    const Snapshot& currentItems() const;
    bool storeItems(Snapshot& items);

    std::string path_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<Snapshot> snapshot_;
};

}  // namespace vlm::foundation
