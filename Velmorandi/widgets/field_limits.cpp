#include "Velmorandi/widgets/field_limits.h"

#include <map>

#include "platform/ui/text_limit.h"

namespace vlm::widgets {
namespace {

constexpr std::size_t kPersonName = 60;
constexpr std::size_t kTradeName = 100;
constexpr std::size_t kPlaceName = 50;
// The longest address a mail path carries.
constexpr std::size_t kMailAddress = 254;
// A mobile number with its country code and spacing; the sign-in screen keeps its own rule
// for the digits within this bound.
constexpr std::size_t kPhoneNumber = 32;
constexpr std::size_t kSmsCode = 16;
// A national identity number has 11 digits, a tax number 10 (a sole trader's is the 11-digit
// identity number).
constexpr std::size_t kIdentityNumber = 11;
constexpr std::size_t kTaxNumber = 11;
constexpr std::size_t kFieldSize = 10;

}  // namespace

std::size_t fieldLengthLimit(const std::string& outletName) {
    static const std::map<std::string, std::size_t> limits{
        {"txtName", kPersonName},
        {"txtLastName", kPersonName},
        {"txtMail", kMailAddress},
        {"txtCity", kPlaceName},
        {"txtCounty", kPlaceName},
        {"txtLoginPhone", kPhoneNumber},
        {"txtLoginPhoneCode", kPhoneNumber},
        {"txtRegisterPhone", kPhoneNumber},
        {"txtRegisterPhoneCode", kPhoneNumber},
        {"txtLoginCode", kSmsCode},
        {"txtRegisterCode", kSmsCode},
        {"bayiAdiText", kTradeName},
        {"txtDealerName", kTradeName},
        {"vergiNoText", kTaxNumber},
        {"txtDealerTaxNumber", kTaxNumber},
        {"tcKimlikText", kIdentityNumber},
        {"txtDealerIdNumber", kIdentityNumber},
        {"txtFarmSize", kFieldSize},
    };
    const auto found = limits.find(outletName);
    return found == limits.end() ? ui::kDefaultMaxTextLength : found->second;
}

}  // namespace vlm::widgets
