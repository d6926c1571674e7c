#pragma once

#include <optional>
#include <string>

namespace vlm::foundation {

// Keys of the build settings readable through the bundle's info.
inline constexpr const char* kApiBaseKey = "VLMApiBase";              // "https://host/api"
inline constexpr const char* kMakerSiteKey = "VLMMakerSite";          // the maker's web site
inline constexpr const char* kLoyaltySiteKey = "VLMLoyaltySite";      // loyalty partner's site
inline constexpr const char* kVideoHostKey = "VLMVideoHost";          // the video service
inline constexpr const char* kWeatherScriptKey = "VLMWeatherScript";  // maker's weather script
inline constexpr const char* kInfoPageKey = "VLMInfoPage";            // maker's info document
inline constexpr const char* kStoreVersionKey = "VLMStoreVersion";    // version in the store
inline constexpr const char* kShortVersionKey = "CFBundleShortVersionString";

// The main bundle's info: the build settings and the version, as compiled in; the
// executable (and tests) may replace a value at start.
class Bundle {
  public:
    static Bundle& main();

    std::string infoValue(const std::string& key) const;  // empty when unknown
    void setInfoValue(const std::string& key, const std::string& value);
    // Back to the compiled-in values.
    void reset();

  private:
    Bundle();
};

}  // namespace vlm::foundation
