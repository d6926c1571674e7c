#pragma once

#include <optional>
#include <string>

namespace vlm::foundation {

// The secure credential store: a file in the data folder readable only by its owner
// (mode 0600), written atomically. Items are texts under a name.
class Keychain {
  public:
    static Keychain& standard();

    // Returns false when the item could not be stored; the previous value then stays.
    [[nodiscard]] bool setString(const std::string& name, const std::string& value);
    std::optional<std::string> stringForName(const std::string& name) const;
    // Returns false when the store could not be written.
    bool remove(const std::string& name);

    std::string path() const;

    explicit Keychain(std::string path);

  private:
    std::string path_;
};

}  // namespace vlm::foundation
