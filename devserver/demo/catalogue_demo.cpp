/*
 * Serves product data from constant tables and composes each reply on request, with no state kept
 * between calls and so no lock. A list or detail request is first sent by its catalog parameter to
 * the plant-protection or the seed functions; those look up rows, filter them and add the server's
 * root address to picture and document paths. The files behind these paths are generated once at
 * installation from the same tables. What ties it together are the slugs and ids: a path in a
 * reply must match one registered in installStaticFiles(), and the ids in a product must exist in
 * the option tables.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/demo.h"
#include "devserver/demo/demo_pdf.h"
#include "devserver/server.h"

// Demo replies of the product catalogues: the plant-protection catalogue (filters, lists,
// details with contents, documents and media), the maize and canola seed catalogues, the
// regional representative and the spray programmes of the maker's site. Pictures are small
// SVG drawings and documents short HTML pages, all served here.
namespace vlm::devserver {
namespace {

// Ends with a slash, since slugs and file names are appended directly. It is a path without a
// host: replies put the root address before it, registrations use it as it is.
constexpr const char* kStatic = "/static/demo/catalogue/";

// One choice of a filter, used for plants, illnesses and product groups alike; the group is the
// heading the choice belongs to.
struct Option {
    long long id;
    const char* name;
    const char* group;
};

// Products refer to these ids, and doseTable() uses the looked-up row without a null check, so a
// plant may be removed here only after it is gone from the products. The order of the rows is also
// the order in the filter reply.
const std::vector<Option> kPlants = {
    {11, "Buğday", "Tarla Bitkileri"},   {12, "Mısır", "Tarla Bitkileri"},
    {13, "Ayçiçeği", "Tarla Bitkileri"}, {21, "Domates", "Sebzeler"},
    {31, "Bağ (Üzüm)", "Meyveler"},
};
const std::vector<Option> kIllnesses = {
    {101, "Septorya Yaprak Lekesi", "Hastalık"},
    {102, "Külleme", "Hastalık"},
    {103, "Mildiyö", "Hastalık"},
    {201, "Yeşil Kurt", "Zararlı"},
    {202, "Kırmızı Örümcek", "Zararlı"},
    {301, "Yabani Yulaf", "Yabancı Ot"},
    {302, "Geniş Yapraklı Yabancı Otlar", "Yabancı Ot"},
};
const std::vector<Option> kGroups = {
    {51, "Fungisit", "Bitki Koruma"},
    {52, "Herbisit", "Bitki Koruma"},
    {53, "İnsektisit", "Bitki Koruma"},
};

// The group must be an id of kGroups, and plants and illnesses must be ids of their tables. At
// least one illness is required, because doseTable() takes the first one as the target. The slug
// forms the picture and document paths and so has to be unique.
struct DemoProduct {
    long long id;
    const char* slug;
    // May contain HTML, such as the raised registered mark; lists send it unchanged, while
    // plainName() turns it into plain text.
    const char* title;
    long long group;
    std::vector<long long> plants;
    std::vector<long long> illnesses;
    const char* slogan;
    const char* activeSubstance;
    const char* formulation;
    const char* packageSizes;
    const char* colour;  // of the bottle in its picture
};

const std::vector<DemoProduct>& products() {
    // Built at the first call and kept until the process ends, so the pointers findProduct() hands
    // out stay valid. C++ makes this first initialisation safe when several threads arrive
    // together.
    static const std::vector<DemoProduct> all = {
        {1201,
         "talvicor",
         "Talvicor<sup>&reg;</sup> 250 EC",
         51,
         {11, 31},
         {101, 102},
         "Hububatta ve bağda güçlü koruma",
         "250 g/l Tebukonazol",
         "EC (Emülsiyon Konsantre)",
         "250 ml, 1 l",
         "#0090C5"},
        {1202,
         "veriden",
         "Veriden<sup>&reg;</sup> 480 SL",
         52,
         {11, 12},
         {302},
         "Geniş yapraklılara karşı seçici etki",
         "480 g/l Bentazon",
         "SL (Suda Çözünen Konsantre)",
         "1 l, 5 l",
         "#78B930"},
        {1203,
         "krontal",
         "Krontal<sup>&reg;</sup> 5 WG",
         53,
         {12, 21},
         {201},
         "Kurtlara karşı uzun süreli etki",
         "%5 Emamektin Benzoat",
         "WG (Suda Dağılabilen Granül)",
         "100 g, 500 g",
         "#D9822B"},
        {1204,
         "mildoran",
         "Mildoran<sup>&reg;</sup> WP",
         51,
         {21, 31},
         {103},
         "Mildiyöye karşı koruyucu ve tedavi edici",
         "%64 Mankozeb + %8 Simoksanil",
         "WP (Islanabilir Toz)",
         "500 g, 1 kg",
         "#3E7CB1"},
        {1205,
         "avenol",
         "Avenol<sup>&reg;</sup> 100 EC",
         52,
         {11},
         {301},
         "Yabani yulafa karşı çıkış sonrası",
         "100 g/l Klodinafop-propargil",
         "EC (Emülsiyon Konsantre)",
         "250 ml, 1 l",
         "#5C9E2E"},
        {1206,
         "akarsen",
         "Akarsen<sup>&reg;</sup> 18 SC",
         53,
         {13, 21, 31},
         {202},
         "Akarlara karşı tüm dönemlerde etkili",
         "18 g/l Abamektin",
         "SC (Süspansiyon Konsantre)",
         "100 ml, 500 ml",
         "#B8452E"},
    };
    return all;
}

// Returns null for an unknown id. Callers in this document dereference the result directly,
// relying on the tables being consistent.
const Option* findOption(const std::vector<Option>& options, long long id) {
    for (const auto& option : options) {
        if (option.id == id)
            return &option;
    }
    return nullptr;
}

// Compares the id as text, so nothing has to be parsed: "1201" is found, while "01201", "1201x"
// and an empty text give null.
const DemoProduct* findProduct(const std::string& id) {
    for (const auto& product : products()) {
        if (std::to_string(product.id) == id)
            return &product;
    }
    return nullptr;
}

bool contains(const std::vector<long long>& ids, long long id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Reads a filter value strictly. Anything but digits counts as if the filter had not been sent, so
// plant=abc does not narrow the list at all. The limit of 12 digits keeps std::stoll within range,
// so it cannot throw here.
std::optional<long long> numberParameter(const Request& request, const char* key) {
    const auto text = request.queryValue(key);
    if (!text || text->empty() || text->find_first_not_of("0123456789") != std::string::npos ||
        text->size() > 12)
        return std::nullopt;
    return std::stoll(*text);
}

// How many of the filters the request carries product matches, and how many it carries.
std::pair<int, int> matchedFilters(const DemoProduct& product, const Request& request) {
    const auto plant = numberParameter(request, "plant");
    const auto group = numberParameter(request, "pgroup");
    const auto illness = numberParameter(request, "illness");
    const int carried = int(plant.has_value()) + int(group.has_value()) + int(illness.has_value());
    // The test of the optional comes first in each term, so an absent filter is never dereferenced
    // and adds nothing. For plant=11 and pgroup=51, Talvicor yields {2, 2} and Veriden, which has
    // the plant but group 52, yields {1, 2}.
    const int matched = int(plant && contains(product.plants, *plant)) +
                        int(group && product.group == *group) +
                        int(illness && contains(product.illnesses, *illness));
    return {matched, carried};
}

// Whether product matches every filter the request carries.
bool matches(const DemoProduct& product, const Request& request) {
    // With no filter both numbers are 0, so every product matches.
    const auto [matched, carried] = matchedFilters(product, request);
    return matched == carried;
}

// A bottle of the given colour with a white label, as an SVG picture.
std::string bottleSvg(const std::string& colour) {
    // The colour is pasted into the fill attribute as it stands, so it must be a valid SVG colour
    // such as "#0090C5".
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"240\" "
           "viewBox=\"0 0 240 240\"><rect width=\"240\" height=\"240\" fill=\"#ffffff\"/>"
           "<rect x=\"100\" y=\"20\" width=\"40\" height=\"28\" rx=\"4\" fill=\"#333333\"/>"
           "<rect x=\"68\" y=\"48\" width=\"104\" height=\"172\" rx=\"18\" fill=\"" +
           colour +
           "\"/><rect x=\"80\" y=\"100\" width=\"80\" height=\"70\" rx=\"6\" "
           "fill=\"#ffffff\"/></svg>";
}

// A field scene of the given colour, for seed pictures and spray-programme tiles.
std::string fieldSvg(const std::string& colour) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"200\" "
           "viewBox=\"0 0 320 200\"><rect width=\"320\" height=\"200\" fill=\"#BFE3F2\"/>"
           "<circle cx=\"260\" cy=\"50\" r=\"26\" fill=\"#FAD65A\"/>"
           "<rect y=\"110\" width=\"320\" height=\"90\" fill=\"" +
           colour +
           "\"/><path d=\"M0 150 L320 130 M0 175 L320 160\" stroke=\"#4E7F24\" "
           "stroke-width=\"6\"/></svg>";
}

// Title and text are inserted as they are, so callers pass them ready as HTML; the title appears
// both in the head and as the heading.
std::string documentPage(const std::string& title, const std::string& text) {
    return "<!DOCTYPE html><html lang=\"tr\"><head><meta charset=\"utf-8\"><meta "
           "name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           title + "</title></head><body style=\"font-family:sans-serif;padding:16px\"><h2>" +
           title + "</h2><p>" + text + "</p></body></html>";
}

// Walks the option table and not the ids, so the result is in table order and has each option
// once, even if several products contributed the same id. nameFirst changes only the order in
// which the keys are written down, not their content.
Json optionList(const std::vector<Option>& options, const std::vector<long long>& ids,
                bool nameFirst) {
    Json list = Json::array();
    for (const auto& option : options) {
        if (!contains(ids, option.id))
            continue;
        list.push_back(
            nameFirst ? Json{{"name", option.name}, {"group", option.group}, {"id", option.id}}
                      : Json{{"id", option.id}, {"name", option.name}, {"group", option.group}});
    }
    return list;
}

// The options of the products that match the request's one narrowing choice.
Reply filters(const Request& request) {
    // The ids are collected with duplicates, which optionList() absorbs. For pgroup=51 the plants
    // are 11, 31, 21, 31 from Talvicor and Mildoran, and the reply lists Buğday, Domates and Bağ
    // once each.
    std::vector<long long> plants, illnesses, groups;
    for (const auto& product : products()) {
        if (!matches(product, request))
            continue;
        plants.insert(plants.end(), product.plants.begin(), product.plants.end());
        illnesses.insert(illnesses.end(), product.illnesses.begin(), product.illnesses.end());
        groups.push_back(product.group);
    }
    return Reply::envelope({{"plants", optionList(kPlants, plants, false)},
                            {"illness", optionList(kIllnesses, illnesses, false)},
                            {"pgroups", optionList(kGroups, groups, true)}});
}

// The title goes out with its markup. The group is looked up for its name, which relies on the
// product's group being in kGroups.
Json productRow(const DemoProduct& product, const std::string& root) {
    return {{"id", product.id},
            {"title", product.title},
            {"group", findOption(kGroups, product.group)->name},
            {"image", root + kStatic + product.slug + ".svg"}};
}

// The products matching every filter; when a combination of choices matches none, those
// that match the most of them, so every combination the filter screen allows lists some.
Reply protectionProducts(const Request& request, const std::string& root) {
    // A first pass finds the highest number of matched filters, which the second pass needs before
    // it can decide on any row. If some product matches everything, best equals the number carried
    // and both conditions below select the same rows.
    int best = 0;
    for (const auto& product : products())
        best = std::max(best, matchedFilters(product, request).first);
    Json rows = Json::array();
    for (const auto& product : products()) {
        const auto [matched, carried] = matchedFilters(product, request);
        // Plant 11 with group 53 fits no product completely, so best is 1 and all products but
        // Mildoran, which matches neither, are listed. The check best > 0 matters for a request
        // such as plant=99: without it every product would tie at 0 matches and be listed.
        if (matched == carried || (best > 0 && matched == best))
            rows.push_back(productRow(product, root));
    }
    // An empty result is still a success with status 200 and an empty array; only the message
    // tells the difference.
    const bool none = rows.empty();
    return Reply::json(200, {{"status", 200},
                             {"data", rows},
                             {"message", none ? "Seçiminize uygun ürün bulunamadı." : ""},
                             {"errors", nullptr}});
}

// The type is used twice, as the value of "type" and as the key inside "data": a "list" item has
// its texts under data.list.
Json dataItem(const char* type, const Json& texts) {
    return {{"type", type}, {"data", {{type, texts}}}};
}

// The dose table as the server sends it: its quotes escaped with backslashes.
std::string doseTable(const DemoProduct& product) {
    static const char* const kDoses[] = {"100 ml/da", "75 ml/da", "25 ml/100 l su"};
    // The raw string literals keep each backslash as a real character of the text, so it is still
    // there after the JSON itself has been decoded. Ordinary literals would lose it.
    std::string table = R"(<table class=\"doz\" border=\"1\" cellpadding=\"4\"><tr><th>Bitki</th>)"
                        R"(<th>Hedef</th><th>Doz</th><th>Son İlaçlama ile Hasat Arası</th></tr>)";
    // The first illness serves as the target of all rows; the vector must not be empty, as front()
    // would then be undefined.
    const auto* target = findOption(kIllnesses, product.illnesses.front());
    // The doses repeat after three plants and the waiting time grows by a week per row. Akarsen
    // has three plants, so its rows show 100 ml/da with 14 days, 75 ml/da with 21 and 25 ml/100 l
    // su with 28.
    for (std::size_t i = 0; i < product.plants.size(); ++i) {
        table += std::string("<tr><td>") + findOption(kPlants, product.plants[i])->name +
                 "</td><td>" + target->name + "</td><td>" + kDoses[i % 3] + "</td><td>" +
                 std::to_string(14 + 7 * i) + " gün</td></tr>";
    }
    return table + "</table>";
}

// Each section is a header with an array of typed items, and the four sections together use
// headline, paragraph, table and list. The wording is the same for all products except the slogan,
// the active substance and the dose table.
Json protectionContents(const DemoProduct& product) {
    const std::string dose = doseTable(product);
    return Json::array(
        {{{"header", "Ürün Hakkında"},
          {"data",
           Json::array(
               {dataItem("headline", Json::array({product.slogan})),
                dataItem("paragraph", Json::array({std::string(product.activeSubstance) +
                                                       " içeren, sistemik etkili bir bitki koruma "
                                                       "ürünüdür.",
                                                   "Yağmura karşı dayanıklıdır; uygulamadan 2 saat "
                                                   "sonra yağan yağmur etkisini azaltmaz."}))})}},
         {{"header", "Kullanım Alanları ve Dozları"},
          {"data", Json::array({dataItem("table", Json::array({dose}))})}},
         {{"header", "Uygulama Önerileri"},
          {"data", Json::array({dataItem(
                       "list", Json::array({"İlacı önerilen dozda kullanınız.",
                                            "Uygulamayı sabah ya da akşam serinliğinde "
                                            "yapınız.",
                                            "Rüzgarlı havalarda uygulama yapmayınız."}))})}},
         {{"header", "Dikkat Edilecek Hususlar"},
          {"data",
           Json::array({dataItem("paragraph", Json::array({"Çocukların ulaşamayacağı yerde, "
                                                           "gıda ve yemlerden uzak saklayınız."})),
                        dataItem("list", Json::array({"Koruyucu eldiven kullanınız.",
                                                      "Boş ambalajları yakmayınız."}))})}}});
}

// Ids are derived by appending a digit, so 1201 gives 12011 for the label and 12012 for the safety
// sheet, which stay unique as long as there are fewer than ten documents per product. The two file
// endings must match those in installStaticFiles().
Json protectionDocuments(const DemoProduct& product, const std::string& root) {
    const std::string base = root + kStatic + "docs/" + product.slug;
    return Json::array({{{"id", product.id * 10 + 1},
                         {"fileId", product.id * 10 + 1},
                         {"extra", "Ürün Etiketi"},
                         {"path", base + "-etiket.pdf"}},
                        {{"id", product.id * 10 + 2},
                         {"fileId", product.id * 10 + 2},
                         {"extra", "Güvenlik Bilgi Formu"},
                         {"path", base + "-gbf.pdf"}}});
}

// The picture is the product's own bottle, while the video and its extra picture are the same for
// all products.
Json protectionMedia(const DemoProduct& product, const std::string& root) {
    return Json::array({{{"type", "image"}, {"path", root + kStatic + product.slug + ".svg"}},
                        {{"type", "video"},
                         {"path", root + "/static/demo/catalogue/video/tanitim.avi"},
                         {"extraFilePath", root + kStatic + "field-green.svg"}}});
}

// The product's name as a line of text: its registered mark as the sign itself.
std::string plainName(std::string title) {
    // Works on its own copy of the title, as the parameter is taken by value.
    // "Talvicor<sup>&reg;</sup> 250 EC" becomes "Talvicor® 250 EC"; only the first mark is
    // replaced, and a title without one comes back unchanged.
    const std::string mark = "<sup>&reg;</sup>";
    if (const auto at = title.find(mark); at != std::string::npos)
        title.replace(at, mark.size(), "®");
    return title;
}

Reply protectionDetail(const DemoProduct& product, const std::string& root) {
    // The detail screen shows `group` as the product's name line, as given, and `title`
    // under it.
    const auto* group = findOption(kGroups, product.group);
    // The slogan is sent twice, once as the title, and the name is cleaned of its markup first.
    // The name of the product group is found under specialities, not under the outer group key.
    return Reply::envelope({{"id", product.id},
                            {"title", product.slogan},
                            {"group", plainName(product.title)},
                            {"slogan", product.slogan},
                            {"path", root + kStatic + product.slug + ".svg"},
                            {"specialities",
                             {{"group", group->name},
                              {"activeSubstance", product.activeSubstance},
                              {"formulation", product.formulation},
                              {"packageSizes", product.packageSizes}}},
                            {"contents", protectionContents(product)},
                            {"documents", protectionDocuments(product, root)},
                            {"media", protectionMedia(product, root)}});
}

// --- seed catalogues ---

struct DemoSeed {
    long long id;
    const char* title;
    long long group;  // 362 silage, 363 grain, 364 sweet maize; 0 canola
    const char* groupName;
    // Shown as the title of the detail reply and reused as text in the contents.
    const char* note;
};

const std::vector<DemoSeed>& maizeSeeds() {
    static const std::vector<DemoSeed> all = {
        {2101, "TLV 6120", 362, "Silajlık Mısır", "FAO 650, yüksek yeşil aksam verimi"},
        {2102, "TLV 6340", 362, "Silajlık Mısır", "FAO 700, kuraklığa dayanıklı"},
        {2201, "TLV 5510", 363, "Danelik Mısır", "FAO 600, yüksek dane verimi"},
        {2202, "TLV 4470", 363, "Danelik Mısır", "FAO 450, ikinci ürüne uygun"},
        {2301, "TLV Tatlım", 364, "Şekerli Mısır", "Taze tüketime uygun, yüksek şeker"},
    };
    return all;
}

// With group 0 in all rows, a maize group such as 362 in the request leaves the canola list empty.
const std::vector<DemoSeed>& canolaSeeds() {
    static const std::vector<DemoSeed> all = {
        {3101, "TLV Kardelen", 0, "Kışlık Kanola", "Soğuğa dayanıklı, yüksek yağ oranı"},
        {3102, "TLV Polen", 0, "Kışlık Kanola", "Erkenci, dökülmeye dayanıklı"},
    };
    return all;
}

const std::vector<DemoSeed>& seedsOf(const std::string& catalog) {
    // Any name other than "canola-catalog", also an empty one, leads to the maize seeds.
    return catalog == "canola-catalog" ? canolaSeeds() : maizeSeeds();
}

// Unlike the plant-protection list there is no fallback to partial matches: a group that no seed
// has gives an empty array with status 200 and an empty message. All seeds share one picture.
Reply seedProducts(const Request& request, const std::string& root) {
    const auto catalog = request.queryValue("catalog").value_or("");
    const auto group = numberParameter(request, "pgroup");
    Json rows = Json::array();
    for (const auto& seed : seedsOf(catalog)) {
        if (group && seed.group != *group)
            continue;
        rows.push_back({{"id", seed.id},
                        {"title", seed.title},
                        {"group", seed.groupName},
                        {"image", root + kStatic + "field-green.svg"}});
    }
    return Reply::json(200,
                       {{"status", 200}, {"data", rows}, {"message", ""}, {"errors", nullptr}});
}

// Unlike the items of dataItem(), the value under the type key is an object with a source address,
// not an array of texts.
Json imageItem(const std::string& src) {
    Json image = {{"src", src}};
    return {{"type", "image"}, {"data", {{"image", image}}}};
}

Json contentBoxItem(const char* title, const std::string& description, const std::string& src) {
    Json box = {{"title", title}, {"description", description}, {"src", src}};
    return {{"type", "contentBox"}, {"data", {{"contentBox", box}}}};
}

// Only the first box depends on the seed, through its note; the remaining texts and pictures are
// the same for every maize seed.
Json maizeContents(const DemoSeed& seed, const std::string& root) {
    const std::string gold = root + kStatic + "field-gold.svg";
    return Json::array(
        {{{"header", "Ürün Özellikleri"},
          {"data",
           Json::array({imageItem(root + kStatic + "field-green.svg"),
                        contentBoxItem("Olgunlaşma", seed.note, gold),
                        contentBoxItem("Bitki Boyu", "Orta-uzun boylu, sağlam saplı", gold)})}},
         {{"header", "Verim ve Adaptasyon"},
          {"data",
           Json::array(
               {contentBoxItem("Bölgeler", "Çukurova, Ege ve Marmara bölgelerine uygun", gold),
                contentBoxItem("Ekim Sıklığı", "Dekara 7.500 - 8.500 bitki", gold)})}}});
}

Json canolaContents(const DemoSeed& seed, const std::string& root) {
    // Puts the paragraph before its headline, so the heading follows the text it belongs to.
    auto pair = [](const std::string& body, const char* heading) {
        return Json::array({dataItem("paragraph", Json::array({body})),
                            dataItem("headline", Json::array({heading}))});
    };
    Json first = pair(seed.note, "Genel Özellikler");
    // The second pair is appended item by item to keep the section one flat array of four items;
    // pushing the pair as a whole would nest an array inside it.
    for (const auto& item : pair("Dekara 400 - 500 g tohum önerilir.", "Ekim Normu"))
        first.push_back(item);
    return Json::array({{{"header", "Ürün Özellikleri"}, {"data", first}},
                        {{"header", "Tarladan Görüntüler"},
                         {"data", Json::array({imageItem(root + kStatic + "field-gold.svg")})}}});
}

Reply seedDetail(const Request& request, const std::string& root) {
    const auto catalog = request.queryValue("catalog").value_or("");
    const auto id = request.queryValue("id").value_or("");
    for (const auto& seed : seedsOf(catalog)) {
        // The id is compared as text, as in findProduct(). An id from the other catalogue is not
        // found, because only the seeds of the chosen one are searched.
        if (std::to_string(seed.id) != id)
            continue;
        const bool canola = catalog == "canola-catalog";
        // As in the plant-protection detail, group carries the name and title the line under it,
        // here the note. The document id is the seed id times ten, 2101 giving 21010, though every
        // seed points to the same brochure file.
        return Reply::envelope(
            {{"id", seed.id},
             {"title", seed.note},
             {"group", seed.title},
             {"path", root + kStatic + "field-green.svg"},
             {"documents", Json::array({{{"id", seed.id * 10},
                                         {"extra", "Ürün Broşürü"},
                                         {"path", root + kStatic + "docs/tohum-brosur.pdf"}}})},
             {"contents", canola ? canolaContents(seed, root) : maizeContents(seed, root)}});
    }
    // Reached when no seed has the id, or none was sent: the envelope then has null data and the
    // code 400.
    return Reply::envelope(nullptr, 400);
}

Reply productDetail(const Request& request, const std::string& root) {
    const auto catalog = request.queryValue("catalog").value_or("");
    // Here every catalogue but "product-catalog" goes to the seeds, and a missing name therefore
    // to maize. productList() decides the other way round: it names the two seed catalogues and
    // sends the rest to plant protection, so a new catalogue has to be added in both.
    if (catalog != "product-catalog")
        return seedDetail(request, root);
    const auto* product = findProduct(request.queryValue("id").value_or(""));
    return product ? protectionDetail(*product, root) : Reply::envelope(nullptr, 400);
}

Reply productList(const Request& request, const std::string& root) {
    const auto catalog = request.queryValue("catalog").value_or("");
    if (catalog == "maize-catalog" || catalog == "canola-catalog")
        return seedProducts(request, root);
    return protectionProducts(request, root);
}

// --- spray programmes of the maker's site ---

struct DemoProgramme {
    const char* title;
    // Forms both the picture file name and the last part of the page address, so it must be unique
    // and fit for a URL.
    const char* slug;
    const char* colour;
};

const std::vector<DemoProgramme> kProgrammes = {
    {"Buğday İlaçlama Programı", "bugday", "#D9B44A"},
    {"Mısır İlaçlama Programı", "misir", "#78B930"},
    {"Domates İlaçlama Programı", "domates", "#C8553D"},
    {"Bağ İlaçlama Programı", "bag", "#6B4E9B"},
};

Json programmeList() {
    Json list = Json::array();
    for (const auto& programme : kProgrammes) {
        // Image and link are paths without the root address, unlike those in the catalogue
        // replies. Both are registered from the same slugs in installStaticFiles().
        list.push_back({{"title", programme.title},
                        {"image", std::string(kStatic) + "spray/" + programme.slug + ".svg"},
                        {"link", std::string("/urunler/ilaclama-programlari/") + programme.slug}});
    }
    return list;
}

// Registers a reply for the pictures, documents and pages generated from the tables. Everything is
// built once here, so later requests only fetch finished content. A path changed here must also be
// changed in the function that puts it into a reply.
void installStaticFiles(Server& server) {
    for (const auto& product : products()) {
        const std::string base = std::string(kStatic) + product.slug;
        server.onPath(base + ".svg", Reply::bytes(bottleSvg(product.colour), "image/svg+xml"));
        const std::string docs = std::string(kStatic) + "docs/" + product.slug;
        // The label shows the product's name through plainName(), because the title's HTML markup
        // would otherwise be printed literally in the PDF line.
        server.onPath(docs + "-etiket.pdf",
                      Reply::bytes(demoPdf("Ürün Etiketi",
                                           {plainName(product.title),
                                            "Etken madde: " + std::string(product.activeSubstance),
                                            "Formülasyon: " + std::string(product.formulation)}),
                                   "application/pdf"));
        server.onPath(
            docs + "-gbf.pdf",
            Reply::bytes(demoPdf("Güvenlik Bilgi Formu",
                                 {plainName(product.title), "Kullanmadan önce etiketi okuyunuz.",
                                  "Çocukların ulaşamayacağı yerde saklayınız."}),
                         "application/pdf"));
    }
    // The two field drawings are shared: green is the picture of all seeds and accompanies the
    // video, gold illustrates the seed contents.
    server.onPath(std::string(kStatic) + "field-green.svg",
                  Reply::bytes(fieldSvg("#78B930"), "image/svg+xml"));
    server.onPath(std::string(kStatic) + "field-gold.svg",
                  Reply::bytes(fieldSvg("#D9B44A"), "image/svg+xml"));
    server.onPath(std::string(kStatic) + "docs/tohum-brosur.pdf",
                  Reply::bytes(demoPdf("Ürün Broşürü", {"Tohumluk ekim ve bakım önerileri."}),
                               "application/pdf"));
    for (const auto& programme : kProgrammes) {
        server.onPath(std::string(kStatic) + "spray/" + programme.slug + ".svg",
                      Reply::bytes(fieldSvg(programme.colour), "image/svg+xml"));
        // The address is the one programmeList() gives as the link, so a tile in the list leads to
        // this page.
        server.onPath(
            std::string("/urunler/ilaclama-programlari/") + programme.slug,
            Reply::html(200, documentPage(programme.title, "Dönem dönem önerilen uygulamalar.")));
    }
}

}  // namespace

// The list and detail handlers hold a reference to the server and ask for its root address at each
// request, so the server must outlive them. The filter handler needs no address, as its reply
// contains only ids and names.
void installCatalogueDemo(Server& server) {
    server.on("productCatalog/filters", Handler(filters));
    server.on("productCatalog/products", [&server](const Request& request) {
        return productList(request, server.rootAddress());
    });
    server.on("productCatalog/product-detail", [&server](const Request& request) {
        return productDetail(request, server.rootAddress());
    });
    // A fixed reply: the same representative is returned whatever region the request names.
    server.on("productCatalog/region-attendant",
              Reply::envelope({{"fullname", "Murat Demir"}, {"phonenumber", "05321234567"}}));
    // The list is sent as a bare JSON array, without the envelope the catalogue replies have, and
    // is built once at this point.
    server.onPath("/scripts/components/product_groups/page_166.php",
                  Reply::json(200, programmeList()));
    installStaticFiles(server);
}

}  // namespace vlm::devserver
