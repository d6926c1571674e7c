/*
 * Answers two requests from one constant table of crops. At install time the table is walked to
 * register the drawings and pages, and the request handlers later walk the same table to build
 * JSON that names their addresses, so both sides must derive an address from the same id or slug.
 * A crop number is checked against the table before it is looked up, because the later lookups
 * throw on an unknown one. The periods chosen at run time sit in a mutex-guarded map shared by
 * both handlers, while the table is read without a lock.
 */
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/demo.h"
#include "devserver/demo/demo_pdf.h"
#include "devserver/server.h"

// Demo replies of the crop detail: the growth periods of the three demo fields' crops (the
// fields 101, 102 and 103 of "farmer/produces": wheat, maize and sunflower; the crop detail
// asks by field), each in another period, with their weeds, pests and
// diseases and the products that treat them; "produce/set-period" moves a crop's period for
// as long as the server runs. Pictures are small SVG drawings, the pest documents short
// HTML pages and the period document a one-page PDF, all made here.
namespace vlm::devserver {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kStatic = "/static/demo/crop/";
constexpr const char* kDocuments = "/bitki-sagligi/";

// The id also names the picture file, so it must be unique across all crops, not just within one.
struct DemoPeriod {
    long long id;
    const char* name;
    const char* colour;
};

// The slug names both the card's picture and its document page, so two cards sharing one, even
// under different crops, would claim the same addresses. It enters the address unescaped and is
// therefore plain ASCII, unlike the name. A number in products needs an entry in kLogos, since the
// reply builds a logo address from it without checking.
struct DemoCard {
    const char* name;
    const char* slug;
    const char* colour;
    std::vector<long long> products;
};

struct DemoGroup {
    const char* name;
    std::vector<DemoCard> cards;
};

// startPeriod must be the id of one of the periods; nothing checks this at run time.
struct DemoCrop {
    std::vector<DemoPeriod> periods;
    long long startPeriod;
    std::vector<DemoGroup> groups;
};

struct DemoLogo {
    long long id;
    const char* letter;
    const char* colour;
};

// Kept apart from the crops because cards share products: 1204 appears on four cards, yet its logo
// is registered once.
const std::vector<DemoLogo> kLogos = {
    {1201, "T", "#0090C5"}, {1202, "V", "#78B930"}, {1203, "K", "#C8553D"},
    {1204, "A", "#6B4E9B"}, {1205, "M", "#D9B44A"},
};

const std::vector<DemoPeriod> kCerealPeriods = {
    {11, "Çimlenme", "#C9A66B"},   {12, "Kardeşlenme", "#9BC46A"}, {13, "Sapa Kalkma", "#78B930"},
    {14, "Başaklanma", "#D9B44A"}, {15, "Olgunlaşma", "#E3C16F"},
};
const std::vector<DemoPeriod> kMaizePeriods = {
    {21, "Çıkış", "#9BC46A"},
    {22, "4-6 Yaprak", "#78B930"},
    {23, "Tepe Püskülü", "#D9B44A"},
    {24, "Koçan Oluşumu", "#E3C16F"},
};
const std::vector<DemoPeriod> kSunflowerPeriods = {
    {31, "Çıkış", "#9BC46A"},
    {32, "Tabla Oluşumu", "#78B930"},
    {33, "Çiçeklenme", "#F2D15C"},
    {34, "Olgunlaşma", "#C8553D"},
};

const std::map<long long, DemoCrop>& crops() {
    // Built on the first call and constant afterwards, so handlers on several threads may keep
    // references into it. The period lists above are copied in and must already be constructed, so
    // this must not be called from another file's static initialisation.
    static const std::map<long long, DemoCrop> all = {
        {101,
         {kCerealPeriods,
          12,
          {{"Yabancı Otlar",
            {{"Yabani Yulaf", "yabani-yulaf", "#8FA35B", {1202}},
             {"Gelincik", "gelincik", "#C8553D", {1202, 1204}}}},
           {"Zararlı Canlılar", {{"Süne", "sune", "#7A5C3E", {1203, 1205}}}},
           {"Hastalıklar",
            {{"Septorya Yaprak Lekesi", "septorya", "#B9A04C", {1201}},
             {"Sarı Pas", "sari-pas", "#D9B44A", {1201, 1204, 1205}}}}}}},
        {102,
         {kMaizePeriods,
          23,
          {{"Yabancı Otlar", {{"Kanyaş", "kanyas", "#8FA35B", {1202}}}},
           {"Zararlı Canlılar",
            {{"Mısır Koçan Kurdu", "kocan-kurdu", "#7A5C3E", {1203}},
             {"Yaprak Biti", "yaprak-biti", "#9BC46A", {1203, 1205}}}},
           {"Hastalıklar", {{"Mısır Pası", "misir-pasi", "#C8553D", {1201}}}}}}},
        {103,
         {kSunflowerPeriods,
          31,
          {{"Yabancı Otlar", {{"Canavar Otu", "canavar-otu", "#8C6B45", {1202}}}},
           {"Zararlı Canlılar", {{"Tel Kurdu", "tel-kurdu", "#B9A04C", {1203, 1205}}}},
           {"Hastalıklar",
            {{"Mildiyö", "mildiyo", "#6B7F4E", {1201, 1204}},
             {"Külleme", "kulleme", "#D7D7D7", {1204}}}}}}},
    };
    return all;
}

// A round picture of one colour, for the periods' pictures and the crops' banners.
std::string plantSvg(const std::string& colour) {
    // The colour is pasted into the attribute as it stands, so it must be a valid SVG colour
    // without quotes, such as #9BC46A.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"120\" "
           "viewBox=\"0 0 120 120\"><rect width=\"120\" height=\"120\" fill=\"#F4F1E6\"/>"
           "<rect y=\"80\" width=\"120\" height=\"40\" fill=\"#8C6B45\"/>"
           "<path d=\"M60 95 V40\" stroke=\"#4E7F24\" stroke-width=\"5\"/>"
           "<ellipse cx=\"44\" cy=\"52\" rx=\"16\" ry=\"8\" fill=\"" +
           colour + "\"/><ellipse cx=\"76\" cy=\"44\" rx=\"16\" ry=\"8\" fill=\"" + colour +
           "\"/></svg>";
}

// A card's background: a leaf of the given colour with a few spots.
std::string cardSvg(const std::string& colour) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"340\" height=\"120\" "
           "viewBox=\"0 0 340 120\"><rect width=\"340\" height=\"120\" fill=\"#DDE8CF\"/>"
           "<ellipse cx=\"250\" cy=\"60\" rx=\"90\" ry=\"40\" fill=\"" +
           colour +
           "\"/><circle cx=\"230\" cy=\"50\" r=\"7\" fill=\"#5A4632\"/>"
           "<circle cx=\"270\" cy=\"70\" r=\"5\" fill=\"#5A4632\"/></svg>";
}

std::string logoSvg(const DemoLogo& logo) {
    // The first literal is wrapped in std::string because a literal and the plain pointer
    // logo.colour cannot be added.
    return std::string(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"120\" "
               "viewBox=\"0 0 120 120\"><rect x=\"4\" y=\"4\" width=\"112\" "
               "height=\"112\" rx=\"16\" fill=\"#ffffff\" stroke=\"") +
           logo.colour + "\" stroke-width=\"6\"/><text x=\"60\" y=\"80\" font-size=\"56\" " +
           "font-family=\"sans-serif\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" +
           logo.colour + "\">" + logo.letter + "</text></svg>";
}

std::string documentPage(const std::string& title, const std::string& text) {
    // Title and text are inserted as markup without escaping, so they must not contain & or <.
    return "<!DOCTYPE html><html lang=\"tr\"><head><meta charset=\"utf-8\"><meta "
           "name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           title + "</title></head><body style=\"font-family:sans-serif;padding:16px\"><h2>" +
           title + "</h2><p>" + text + "</p></body></html>";
}

std::string periodPicture(long long id) {
    return std::string(kStatic) + "period-" + std::to_string(id) + ".svg";
}

Json cardEntry(const DemoCard& card, const std::string& root) {
    // An explicit array, since a default Json is null and a card without products would then send
    // null instead of [].
    Json products = Json::array();
    for (const long long id : card.products) {
        products.push_back(
            {{"id", id}, {"image", root + kStatic + "logo-" + std::to_string(id) + ".svg"}});
    }
    // Images carry the server's root in front, while path is left without it: Gelincik gives
    // /bitki-sagligi/gelincik. The file name patterns are spelled again in installCropFiles and
    // must change together.
    return {{"name", card.name},
            {"image", root + kStatic + "card-" + card.slug + ".svg"},
            {"path", std::string(kDocuments) + card.slug},
            {"aps", products}};
}

// The current period of each crop, moved by "produce/set-period"; handlers run on the
// server's threads.
class CropPeriods {
  public:
    // Falls back to startPeriod without storing it, so the map holds just the crops whose period
    // was set. An unknown crop makes at() throw; periodsReply rules that out through knownCrop.
    long long current(long long crop) {
        std::lock_guard lock(mutex_);
        auto found = periods_.find(crop);
        return found != periods_.end() ? found->second : crops().at(crop).startPeriod;
    }
    // Does not check that the period belongs to the crop; setPeriodReply does so before calling.
    void set(long long crop, long long period) {
        std::lock_guard lock(mutex_);
        periods_[crop] = period;
    }

  private:
    std::mutex mutex_;
    std::map<long long, long long> periods_;
};

// Absent, non-numeric and out-of-range values all become nullopt, as both exceptions of stoll
// derive from std::exception. Text after the leading digits is ignored: "12a" reads as 12.
std::optional<long long> numberParameter(const Request& request, const char* key) {
    const auto text = request.queryValue(key);
    if (!text)
        return std::nullopt;
    try {
        return std::stoll(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A value returned from here is sure to be in the table, and the callers use crops().at on that
// strength.
std::optional<long long> knownCrop(const Request& request) {
    const auto crop = numberParameter(request, "id");
    if (!crop || !crops().contains(*crop))
        return std::nullopt;
    return crop;
}

Reply refused(const char* message) {
    // The reply itself is made with 200 and the refusal is told by the 400 in its body. The
    // doubled braces make errors an object keyed by id, even when the period was the cause.
    return Reply::json(200, {{"status", 400}, {"data", nullptr}, {"errors", {{"id", message}}}});
}

Reply periodsReply(const Request& request, CropPeriods& state, const std::string& root) {
    const auto crop = knownCrop(request);
    if (!crop)
        return refused("Ürün bulunamadı.");
    const DemoCrop& demo = crops().at(*crop);
    Json periods = Json::array();
    for (const auto& period : demo.periods) {
        periods.push_back(
            {{"id", period.id}, {"name", period.name}, {"image", root + periodPicture(period.id)}});
    }
    Json groups = Json::array();
    for (const auto& group : demo.groups) {
        Json cards = Json::array();
        for (const auto& card : group.cards)
            cards.push_back(cardEntry(card, root));
        groups.push_back({{"name", group.name}, {"data", cards}});
    }
    // The current period is the one value here that can change, and it is read once under the
    // lock, so a simultaneous change shows as either the old or the new id.
    return Reply::envelope(
        {{"periodId", state.current(*crop)}, {"periods", periods}, {"pests", groups}});
}

Reply setPeriodReply(const Request& request, CropPeriods& state) {
    const auto crop = knownCrop(request);
    const auto period = numberParameter(request, "periodId");
    if (!crop || !period)
        return refused("Dönem kaydedilemedi.");
    // The period must be one of this crop's own: for field 101, 13 is stored, while 23, a maize
    // period, falls through the loop and is refused with the stored value untouched.
    for (const auto& known : crops().at(*crop).periods) {
        if (known.id == *period) {
            state.set(*crop, *period);
            return Reply::envelope(nullptr);
        }
    }
    return refused("Dönem kaydedilemedi.");
}

void installCropFiles(Server& server) {
    for (const auto& [id, crop] : crops()) {
        for (const auto& period : crop.periods) {
            server.onPath(periodPicture(period.id),
                          Reply::bytes(plantSvg(period.colour), "image/svg+xml"));
        }
        for (const auto& group : crop.groups) {
            for (const auto& card : group.cards) {
                server.onPath(std::string(kStatic) + "card-" + card.slug + ".svg",
                              Reply::bytes(cardSvg(card.colour), "image/svg+xml"));
                server.onPath(std::string(kDocuments) + card.slug,
                              Reply::html(200, documentPage(card.name,
                                                            "Belirtiler, yayılma koşulları ve "
                                                            "önerilen mücadele yöntemleri.")));
            }
        }
    }
    for (const auto& logo : kLogos) {
        server.onPath(std::string(kStatic) + "logo-" + std::to_string(logo.id) + ".svg",
                      Reply::bytes(logoSvg(logo), "image/svg+xml"));
    }
    // With no lines given, the page shows its title alone.
    server.onPath(std::string(kStatic) + "period-document.pdf",
                  Reply::bytes(demoPdf("Dönem Bakım Önerileri", {}), "application/pdf"));
}

}  // namespace

void installCropDemo(Server& server) {
    // Both handlers hold a copy of the pointer, so the state outlives this function. Each install
    // makes a new one, which puts the crops back at their startPeriod.
    auto state = std::make_shared<CropPeriods>();
    // The server is captured by reference and must outlive this handler. Its address is asked for
    // on each request, so it need not be known during installation.
    server.on("produce/periods", [&server, state](const Request& request) {
        return periodsReply(request, *state, server.rootAddress());
    });
    server.on("produce/set-period",
              [state](const Request& request) { return setPeriodReply(request, *state); });
    installCropFiles(server);
}

}  // namespace vlm::devserver
