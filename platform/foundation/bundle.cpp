/*
 * Keeps the build settings in one map for the whole process, filled from macros on first use;
 * lookups read it, overrides change it and a reset fills it again. The map has no lock, so replace
 * values before other threads read them.
 */
#include "platform/foundation/bundle.h"

#include <map>

namespace vlm::foundation {

namespace {

std::map<std::string, std::string> compiledInInfo() {
    return {
        {kApiBaseKey, VLM_API_BASE},
        {kMakerSiteKey, VLM_MAKER_SITE},
        {kLoyaltySiteKey, VLM_LOYALTY_SITE},
        {kVideoHostKey, VLM_VIDEO_HOST},
        {kWeatherScriptKey, VLM_WEATHER_SCRIPT},
        {kInfoPageKey, VLM_INFO_PAGE},
        {kStoreVersionKey, VLM_STORE_VERSION},
        {kShortVersionKey, VLM_APP_VERSION},
    };
}

std::map<std::string, std::string>& info() {
    static std::map<std::string, std::string> values = compiledInInfo();
    return values;
}

}  // namespace

Bundle::Bundle() = default;

Bundle& Bundle::main() {
    static Bundle bundle;
    return bundle;
}

std::string Bundle::infoValue(const std::string& key) const {
    // find leaves the map unchanged, where operator[] would insert an empty entry for an unknown
    // key.
    const auto found = info().find(key);
    return found == info().end() ? std::string() : found->second;
}

void Bundle::setInfoValue(const std::string& key, const std::string& value) {
    info()[key] = value;
}

void Bundle::reset() {
    info() = compiledInInfo();
}

}  // namespace vlm::foundation
