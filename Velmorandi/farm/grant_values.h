#pragma once

#include <optional>
#include <string>

#include "platform/json/json.h"

// The grant search's and grant detail's texts and rules, free of any view.
namespace vlm::farm {

inline constexpr const char* kGrantTitle = "Hibe Destek";
inline constexpr const char* kCityPrompt = "İl Seçiniz";
inline constexpr const char* kCountyPrompt = "İlçe Seçiniz";
inline constexpr const char* kCropPrompt = "Ürün Seçiniz";
inline constexpr const char* kNoCropMessage = "Hibe Desteği sorgulamak için ürün seçmelisiniz.";
inline constexpr const char* kNoCountyMessage = "Hibe Desteği sorgulamak için ilçe seçmelisiniz.";
inline constexpr const char* kChooseCityFirstMessage = "Önce şehir seçiniz.";
// A failed search, or a refusal without an error text of its own.
inline constexpr const char* kGrantSearchFailedMessage =
    "Hibe destekleri alınamadı, lütfen tekrar deneyiniz.";
inline constexpr const char* kNoDocumentsMessage = "Belge bulunamadı.";
inline constexpr const char* kDocsTitle = "Başvuru Belgeleri";
inline constexpr const char* kNoMailAccountMessage = "Mail hesabınız telefonunuza kurulu değildir.";
inline constexpr const char* kDocumentDownloadFailedMessage =
    "Belge indirilemedi, e-posta oluşturulamadı. Lütfen tekrar deneyiniz.";
inline constexpr const char* kAttachmentName = "grantdoc.pdf";
inline constexpr const char* kAttachmentType = "application/pdf";
// The largest grant document the mail takes.
inline constexpr std::size_t kMaxGrantDocumentBytes = 10 * 1024 * 1024;

// The search's checks, in order: the crop, then the county; none when it may search.
std::optional<std::string> grantSearchCheck(const std::string& cropTitle,
                                            const std::string& countyTitle);

// The `id` (as text) of the first entry whose `name` is name; none without one (the find
// functions of the grant search).
std::optional<std::string> firstIdForName(const json::Json& entries, const std::string& name);

// What a reply of "agridata/grants" makes of the card list.
struct GrantSearchOutcome {
    enum class Kind { Refused, Hidden, Shown } kind = Kind::Hidden;
    std::string message;                      // Refused: the alert's text
    json::Json grants = json::Json::array();  // Shown: the cards
};
// data null (or not an object) is a refusal with the first text among the values of
// errors (the general message when errors is missing, empty, not an object or its first
// value is no text); data.grants null (or missing, or not an array) hides the list; an
// array, empty or not, is shown.
GrantSearchOutcome grantSearchOutcome(const json::Json& reply);

// The card's and the detail's texts of a grant entry.
std::string grantTitleText(const json::Json& grant);
std::string grantTypeText(const json::Json& grant);        // "Destek Tipi: " + TypeName
std::string grantCardDateText(const json::Json& grant);    // "  Son Başvuru Tarihi: %@  "
std::string grantDetailDateText(const json::Json& grant);  // "Son Başvuru Tarihi: %@"
std::string grantDescriptionHtml(const json::Json& grant);
// FileList when it is an array; empty otherwise (absent, null).
json::Json grantDocuments(const json::Json& grant);

}  // namespace vlm::farm
