/*
 * Keeps at most three farm fields in memory and answers requests that list, set and delete them.
 * One FarmState, held by the handlers through a shared pointer, carries the fields and the next
 * id, and its mutex is taken around each access once the handlers are in place. A set request is
 * validated before the lock is taken, then replaces or adds an entry. What goes out is a copy of
 * the stored entry in which kept paths have become addresses. The seeded entries point at pictures
 * and a PDF that installFarmDemo registers under the same folder, so both places must agree on the
 * file names.
 */
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "devserver/demo.h"
#include "devserver/demo/demo_pdf.h"
#include "devserver/server.h"

// Demo replies of the farmer's fields: the list ("farmer/produces"), adding and changing a
// field ("produce/set") and deleting one ("produce/delete"), kept in memory for the life of
// the server so every change shows at the next load. The crop and product lists come from
// the sign-in demo; the ids here are theirs.
namespace vlm::devserver {
namespace {

constexpr const char* kStatic = "/static/demo/farm/";
constexpr std::size_t kMaxFields = 3;
constexpr double kMaxFieldSize = 10000;

struct Named {
    long long id;
    const char* name;
};

constexpr Named kCrops[] = {{1, "Buğday"},   {2, "Arpa"},  {3, "Mısır"},
                            {4, "Ayçiçeği"}, {5, "Pamuk"}, {6, "Şeker Pancarı"}};
constexpr Named kProducts[] = {{11, "Velora<sup>&reg;</sup> 250 EC"},
                               {12, "Tarvix<sup>&reg;</sup> WG"},
                               {13, "Agrosan 500 SC"}};

// Null means the id is unknown: productsOf skips such an id and invalidField refuses it.
const char* nameOf(const Named* begin, const Named* end, long long id) {
    for (auto entry = begin; entry != end; ++entry) {
        if (entry->id == id)
            return entry->name;
    }
    return nullptr;
}

// A field of the given colours under a sky, as an SVG picture.
std::string fieldSvg(const std::string& ground, const std::string& rows) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"360\" height=\"190\" "
           "viewBox=\"0 0 360 190\"><rect width=\"360\" height=\"190\" fill=\"#9FD3EA\"/>"
           "<circle cx=\"300\" cy=\"40\" r=\"22\" fill=\"#FAD65A\"/>"
           "<rect y=\"90\" width=\"360\" height=\"100\" fill=\"" +
           ground + "\"/><path d=\"M0 120 L360 105 M0 150 L360 135 M0 180 L360 165\" stroke=\"" +
           rows + "\" stroke-width=\"7\"/></svg>";
}

// Builds the product list of a field from ids sent as numbers or as text. Anything else, or text
// that is no number, counts as 0, which no product has, so it is dropped: [11, "13", 99] gives
// products 11 and 13. Repeated ids are kept.
Json productsOf(const Json& ids) {
    Json products = Json::array();
    for (const auto& id : ids) {
        const long long number = id.is_number()   ? id.get<long long>()
                                 : id.is_string() ? std::atoll(id.get<std::string>().c_str())
                                                  : 0;
        if (auto name = nameOf(std::begin(kProducts), std::end(kProducts), number))
            products.push_back({{"id", number}, {"name", name}});
    }
    return products;
}

// Builds an entry in the shape in which it is both stored and sent. The crop must be one of
// kCrops, since its name is looked up without a check for null; setField makes sure of that by
// calling invalidField first.
Json field(long long id, long long crop, const Json& range, const Json& productIds,
           const Json& image, const Json& period, const Json& periodPdf) {
    return {{"id", id},
            {"name", nameOf(std::begin(kCrops), std::end(kCrops), crop)},
            {"produceId", crop},
            {"range", range},
            {"aps", productsOf(productIds)},
            {"image", image},
            {"period", period},
            {"period_pdf", periodPdf}};
}

// A refusal goes out with HTTP status 200; the 400 stands in the JSON body, next to errors keyed
// by the request's field name.
Reply refused(const Json& errors) {
    return Reply::json(
        200, {{"status", 400}, {"data", nullptr}, {"message", nullptr}, {"errors", errors}});
}

// Pictures and documents are kept as paths on the server: their addresses are made from the
// server's address when a reply goes out, since the port is known only once it listens.
struct FarmState {
    // Guards fields and nextId. Only seed works without it, before any handler can reach the
    // state.
    std::mutex mutex;
    Json fields = Json::array();
    // The first id after the seeded 101 to 103. It only goes up, so a deleted field's id is not
    // given out again.
    long long nextId = 104;
};

// The crop detail's demo knows the periods of these three fields.
void seed(FarmState& state) {
    const std::string document = std::string(kStatic) + "donem-ciceklenme.pdf";
    // The three entries already fill kMaxFields, so adding a field is refused until one has been
    // deleted. The third has no picture and no products.
    state.fields = Json::array(
        {field(101, 1, 120, Json::array({11, 13}), std::string(kStatic) + "tarla-bugday.svg",
               "Kardeşlenme", nullptr),
         field(102, 3, 45.5, Json::array({12}), std::string(kStatic) + "tarla-misir.svg",
               "Tepe Püskülü", {{"title", "Çiçeklenme Dönemi Önerileri"}, {"pdf", document}}),
         field(103, 4, 80, Json::array(), nullptr, "Çıkış", nullptr)});
}

// A kept path as an address on the server at root; other values as they are.
Json addressed(const Json& value, const std::string& root) {
    // The type is tested first because reading a null as a string would throw; a field without a
    // picture holds null here.
    return value.is_string() && value.get<std::string>().starts_with('/')
               ? Json(root + value.get<std::string>())
               : value;
}

// The entry is taken by value, so the addresses go into the copy and the stored field keeps its
// bare paths.
Json shownField(Json entry, const std::string& root) {
    entry["image"] = addressed(entry["image"], root);
    // A period without a document holds null here, and only an object has a "pdf" member to
    // complete.
    if (entry["period_pdf"].is_object())
        entry["period_pdf"]["pdf"] = addressed(entry["period_pdf"]["pdf"], root);
    return entry;
}

Json shownFields(const Json& fields, const std::string& root) {
    Json shown = Json::array();
    for (const Json& entry : fields)
        shown.push_back(shownField(entry, root));
    return shown;
}

// Reads a number sent as a number or as text. A missing key, empty text or another type gives
// none, so setField treats an "id" of "" as a request to add. Text that is no number gives 0.
std::optional<long long> numberIn(const Json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end())
        return std::nullopt;
    if (found->is_number())
        return found->get<long long>();
    if (found->is_string() && !found->get<std::string>().empty())
        return std::atoll(found->get<std::string>().c_str());
    return std::nullopt;
}

// The size as the app sends it (a number); none when missing.
std::optional<double> sizeIn(const Json& body) {
    const auto found = body.find("range");
    return found != body.end() && found->is_number() ? std::optional(found->get<double>())
                                                     : std::nullopt;
}

// Whole sizes are stored as integers, so 120.0 goes out as 120 while 45.5 stays as it is. The cast
// fits because invalidField has already limited the size to kMaxFieldSize.
Json sizeValue(double size) {
    return size == std::trunc(size) ? Json(static_cast<long long>(size)) : Json(size);
}

// Returns the refusal for the first problem found, crop before size, or nothing when the body can
// be used. Sizes above 0 up to and including 10000 pass. After it returns nothing, numberIn for
// "produceId" and sizeIn are both known to hold a value.
std::optional<Reply> invalidField(const Json& body) {
    const auto crop = numberIn(body, "produceId");
    if (!crop || !nameOf(std::begin(kCrops), std::end(kCrops), *crop))
        return refused({{"produceId", "Lütfen ürün seçiniz."}});
    const auto size = sizeIn(body);
    if (!size || *size <= 0)
        return refused({{"range", "Lütfen tarla büyüklüğünü giriniz."}});
    // The message spells out the limit, so it has to change together with kMaxFieldSize.
    if (*size > kMaxFieldSize)
        return refused({{"range", "Tarla büyüklüğü 10000 dekardan büyük olamaz."}});
    return std::nullopt;
}

// The pointer leads into state.fields: the caller must hold the mutex and be done with the pointer
// before entries are added or erased.
Json* fieldWithId(FarmState& state, long long id) {
    for (auto& entry : state.fields) {
        if (entry["id"] == id)
            return &entry;
    }
    return nullptr;
}

// With an "id" in the body this replaces that field, without one it adds a new field.
Reply setField(FarmState& state, const Request& request, const std::string& root) {
    // A request without a JSON body becomes an empty object, which invalidField then refuses for
    // its missing crop.
    const Json body = request.jsonBody().value_or(Json::object());
    if (auto invalid = invalidField(body))
        return *invalid;
    const long long crop = *numberIn(body, "produceId");
    const Json range = sizeValue(*sizeIn(body));
    // A body without "aps" means no products, so editing a field that way empties its product
    // list.
    const Json aps = body.value("aps", Json::array());
    // Validation reads only the request, so the lock starts here. It is held until the reply is
    // built, because the entry shown is still the one in the shared array.
    std::lock_guard lock(state.mutex);
    if (const auto id = numberIn(body, "id")) {
        // An edit builds a whole new entry from the request but carries over the picture, period
        // and document, which the request cannot set.
        Json* existing = fieldWithId(state, *id);
        if (!existing)
            return refused({{"id", "Tarla bulunamadı."}});
        *existing = field(*id, crop, range, aps, (*existing)["image"], (*existing)["period"],
                          (*existing)["period_pdf"]);
        return Reply::envelope(shownField(*existing, root));
    }
    // Counting and adding happen under the same lock, so two adds at once cannot both take the
    // last place.
    if (state.fields.size() >= kMaxFields)
        return refused({{"produce", "En fazla 3 tarla ekleyebilirsiniz."}});
    state.fields.push_back(field(state.nextId++, crop, range, aps, nullptr, "Çimlenme", nullptr));
    return Reply::envelope(shownField(state.fields.back(), root));
}

Reply deleteField(FarmState& state, const Request& request) {
    const auto id = request.queryValue("id");
    std::lock_guard lock(state.mutex);
    auto& fields = state.fields;
    for (auto entry = fields.begin(); entry != fields.end(); ++entry) {
        // A request without an id matches no entry and ends in the refusal below.
        if (id && (*entry)["id"] == std::atoll(id->c_str())) {
            // Erasing invalidates the iterator, so the function must return here and not go on
            // with the loop.
            fields.erase(entry);
            return Reply::envelope(nullptr);
        }
    }
    return refused({{"id", "Tarla bulunamadı."}});
}

}  // namespace

void installFarmDemo(Server& server) {
    // Each handler holds a copy of this pointer, so the state lives as long as the handlers do.
    // The server is captured by reference and has to outlive them.
    auto state = std::make_shared<FarmState>();
    seed(*state);
    server.on("farmer/produces", Handler([state, &server](const Request&) {
                  std::lock_guard lock(state->mutex);
                  return Reply::envelope(
                      {{"farmerProduces", shownFields(state->fields, server.rootAddress())}});
              }));
    server.on("produce/set", Handler([state, &server](const Request& request) {
                  return setField(*state, request, server.rootAddress());
              }));
    server.on("produce/delete",
              Handler([state](const Request& request) { return deleteField(*state, request); }));
    const std::string files = kStatic;
    server.onPath(files + "tarla-bugday.svg",
                  Reply::bytes(fieldSvg("#D9B64E", "#B08A2E"), "image/svg+xml"));
    server.onPath(files + "tarla-misir.svg",
                  Reply::bytes(fieldSvg("#7DB342", "#4E7F24"), "image/svg+xml"));
    server.onPath(files + "donem-ciceklenme.pdf",
                  Reply::bytes(demoPdf("Çiçeklenme Dönemi Önerileri",
                                       {"Bu dönemde tarlanızı düzenli olarak gözlemleyin,",
                                        "yabancı ot ve zararlılara karşı önerilen",
                                        "uygulamaları takip edin."}),
                               "application/pdf"));
}

}  // namespace vlm::devserver
