#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.h"

namespace vlm::foundation {

using Data = std::vector<std::uint8_t>;

// The preference store: one file in the application's data folder, written atomically
// (temporary file, then rename) after every change. Values are texts, numbers, booleans,
// data, arrays and dictionaries, as on the phone.
class UserDefaults {
  public:
    // The store of the current data folder (see setDataFolder in app_home.h).
    static UserDefaults& standard();

    bool hasKey(const std::string& key) const;
    // Text values only; another kind of value reads as none.
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<Data> dataForKey(const std::string& key) const;
    // Any non-data value as JSON (text, number, boolean, array, dictionary).
    std::optional<json::Json> objectForKey(const std::string& key) const;
    // Number or boolean value, 0 / false when absent or of another kind.
    long long integerForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;

    void setString(const std::string& key, const std::string& value);
    void setData(const std::string& key, const Data& value);
    void setObject(const std::string& key, const json::Json& value);
    void setInteger(const std::string& key, long long value);
    void setBool(const std::string& key, bool value);
    void removeObjectForKey(const std::string& key);

    // Writes the store now; returns whether the file was written. Every change is already
    // written when it is made; this is kept for callers that synchronise.
    bool synchronize();

    // The file the store lives in.
    std::string path() const;

    // Tests: makes the next write stop after the temporary file, before the rename, as a
    // crash at that moment would.
    static void interruptNextWriteBeforeRenameForTesting();

    explicit UserDefaults(std::string path);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vlm::foundation
