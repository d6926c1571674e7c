/*
 * Answers the market price and grant requests from constant tables, so the same request gets the
 * same reply and nothing is stored between calls. Prices are not listed per city: each is computed
 * from one base price per produce, a factor for the tab and a factor for the city's position in
 * the city table. Grant replies hold absolute addresses of PDFs, so they are built per request
 * from the server's root address, while icons and PDFs are made once at installation and served
 * from fixed paths. The file names in the grants and in the installer must agree.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "devserver/demo.h"
#include "devserver/demo/demo_pdf.h"
#include "devserver/server.h"

// The demo of the market prices and the grants: produce groups, produce with prices for
// both tabs ("H" wholesale market, "B" commodity exchange) and both location filters, each
// produce's prices by variety and city, its icon (a PNG drawn here), and the grants of the
// demo farmer's county with their application documents (PDFs made here).
namespace vlm::devserver {
namespace {

// Ends with a slash because file names are appended directly, both in the grant replies and where
// the PDFs are registered.
constexpr const char* kDocuments = "/static/demo/agridata/";

// One row of the price table. The category refers to an id in categories(), the id also names the
// icon file, and the colour is 0xRRGGBB, as iconPng() takes it apart.
struct Produce {
    int id;
    const char* name;
    int category;
    double price;  // the lowest price in Konya's wholesale market
    std::uint32_t colour;
};

constexpr Produce kProduces[] = {
    {1, "Buğday", 1, 9.45, 0xD9B64E}, {2, "Arpa", 1, 8.1, 0xC9A94A},
    {3, "Mısır", 1, 7.6, 0xF2C12E},   {4, "Domates", 2, 12.5, 0xE5533D},
    {5, "Biber", 2, 18.75, 0x4E9F3D}, {6, "Patates", 2, 6.2, 0xB5895A},
    {7, "Elma", 3, 14.0, 0xD63C3C},   {8, "Üzüm", 3, 22.3, 0x7B3F8C},
    {9, "Nohut", 4, 38.9, 0xE2C27A},  {10, "Mercimek", 4, 41.25, 0xC8553D}};

// The position matters: index 0 is the base city of the prices, and each step further adds 4
// percent in lowestPrice(). The loop in produceDetails() counts to 5, the length of this table.
constexpr const char* kCities[] = {"Konya", "Ankara", "İzmir", "Bursa", "Adana"};

Json categories() {
    return Json::array({{{"id", 1}, {"name", "Tahıllar"}},
                        {{"id", 2}, {"name", "Sebzeler"}},
                        {{"id", 3}, {"name", "Meyveler"}},
                        {{"id", 4}, {"name", "Baklagiller"}}});
}

// Rounds to two decimals by adding a half and cutting off the rest, which is right for values that
// are not negative: 10.206 becomes 1020.6, then 1021.1, then 1021, giving 10.21.
double rounded(double value) {
    return static_cast<double>(static_cast<long long>(value * 100 + 0.5)) / 100;
}

// The exchange is a little dearer than the wholesale market; other cities vary by place.
double lowestPrice(const Produce& produce, const std::string& type, int city) {
    // Wheat at 9.45 on the exchange in Konya (city 0) gives 9.45 * 1.08 = 10.206, rounded to
    // 10.21; in Adana (city 4) the factor 1.16 comes on top. Any type other than "B" is priced as
    // the wholesale market.
    const double tab = type == "B" ? 1.08 : 1.0;
    return rounded(produce.price * tab * (1.0 + 0.04 * city));
}

// The highest price is taken from the already rounded lowest one: 10.21 * 1.25 = 12.7625 gives
// 12.76. The city must be a valid index of kCities.
Json produceEntry(const Produce& produce, const std::string& type, int city) {
    const double low = lowestPrice(produce, type, city);
    return {
        {"name", produce.name},
        {"agridataid", produce.id},
        {"prices",
         Json::array({{{"min", low}, {"max", rounded(low * 1.25)}, {"CityName", kCities[city]}}})}};
}

// strict_location 0: the prices of the farmer's city (Konya); 1: the best-known price of
// each produce anywhere.
Reply produces(const Request& request) {
    const std::string type = request.queryValue("type").value_or("H");
    if (type != "H" && type != "B")
        return Reply::json(
            200, {{"status", 400}, {"data", nullptr}, {"errors", {{"type", "Geçersiz tür."}}}});
    const bool anywhere = request.queryValue("strict_location") == "1";
    // Without a category all produce is listed. A value that does not start with a number becomes
    // 0 in atoi, which is no category here, so the list comes back empty rather than refused.
    const auto category = request.queryValue("category");
    Json list = Json::array();
    for (const auto& produce : kProduces) {
        if (category && std::atoi(category->c_str()) != produce.category)
            continue;
        // 1 + id % 4 lies between 1 and 4, so the index stays inside kCities and is never Konya:
        // tomatoes (id 4) get Ankara and 12.5 * 1.04 = 13.00, wheat (id 1) gets İzmir.
        const int city = anywhere ? 1 + produce.id % 4 : 0;
        list.push_back(produceEntry(produce, type, city));
    }
    return Reply::envelope({{"produces", list}});
}

// The pointer leads into the constant table, so it stays valid and nobody has to free it; null
// means an unknown id.
const Produce* produceWithId(int id) {
    for (const auto& produce : kProduces) {
        if (produce.id == id)
            return &produce;
    }
    return nullptr;
}

Reply produceDetails(const Request& request) {
    const std::string type = request.queryValue("type").value_or("H");
    // A missing or unreadable produce becomes 0, an id the table does not use, so both cases end
    // in the refusal below.
    const Produce* produce =
        produceWithId(std::atoi(request.queryValue("produce").value_or("0").c_str()));
    if (!produce)
        return Reply::json(
            200,
            {{"status", 400}, {"data", nullptr}, {"errors", {{"produce", "Ürün bulunamadı."}}}});
    static const char* const kVarieties[] = {"Yerli", "Standart", "Birinci Kalite"};
    Json prices = Json::array();
    for (int city = 0; city < 5; ++city) {
        for (int variety = 0; variety < 2; ++variety) {
            // The second variety costs 10 percent more. The value is left unrounded here, and both
            // prices below are rounded from it.
            const double low = lowestPrice(*produce, type, city) * (1.0 + 0.1 * variety);
            // The shifted index gives the two rows of a city different varieties: city 2 gets
            // index 2, then 3 % 3 = 0. The date is glued together from single digits, days 10 to
            // 14 and hours 08 and 09, so a third variety would produce a malformed hour.
            prices.push_back({{"CropName", produce->name},
                              {"VarietyName", kVarieties[(city + variety) % 3]},
                              {"CityName", kCities[city]},
                              {"MinPrice", rounded(low)},
                              {"MaxPrice", rounded(low * 1.2)},
                              {"LastUpdatedDate", "2026-12-1" + std::to_string(city % 5) + " 0" +
                                                      std::to_string(8 + variety) + ":30:00"}});
        }
    }
    return Reply::envelope({{"prices", prices}});
}

// A PNG of a filled circle in colour on white, stored without compression (a zlib stream
// of stored blocks), as the produce icons.
std::uint32_t crc32(const std::string& data) {
    // The CRC-32 that PNG prescribes, computed bit by bit: it starts with all bits set and is
    // inverted at the end. Reading the bytes as unsigned char keeps those above 127 from being
    // sign-extended into the upper bits.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
        crc ^= byte;
        // 0 - (crc & 1) is either all ones or zero, so the polynomial is applied only when the bit
        // shifted out was set, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Most significant byte first, the order PNG uses for its numbers and zlib for its checksum: 48 is
// written as 00 00 00 30 in hexadecimal.
void putBig(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& data) {
    // The length counts the data alone, whereas the checksum below covers the four-letter type and
    // the data.
    putBig(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + data;
    png += body;
    putBig(png, crc32(body));
}

std::string iconPng(std::uint32_t colour) {
    constexpr int kSide = 48;
    std::string raw;
    for (int y = 0; y < kSide; ++y) {
        // Each row of a PNG starts with a filter byte; 0 means the pixels follow unfiltered. The
        // raw image is thus 48 * (1 + 48 * 3) = 6960 bytes.
        raw += '\0';
        for (int x = 0; x < kSide; ++x) {
            const int dx = x - kSide / 2;
            const int dy = y - kSide / 2;
            const bool inside = dx * dx + dy * dy <= 20 * 20;
            const std::uint32_t pixel = inside ? colour : 0xFFFFFF;
            raw += static_cast<char>((pixel >> 16) & 0xFF);
            raw += static_cast<char>((pixel >> 8) & 0xFF);
            raw += static_cast<char>(pixel & 0xFF);
        }
    }
    std::string zlib = "\x78\x01";
    std::size_t at = 0;
    // A stored block holds at most 65535 bytes, and the final one is flagged with 1. The length
    // follows low byte first, then its complement: 6960 is 1B30 in hexadecimal, written as 30 1B
    // CF E4. At the present size one block is enough.
    while (at < raw.size()) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        zlib += static_cast<char>(last ? 1 : 0);
        zlib += static_cast<char>(length & 0xFF);
        zlib += static_cast<char>((length >> 8) & 0xFF);
        zlib += static_cast<char>(~length & 0xFF);
        zlib += static_cast<char>((~length >> 8) & 0xFF);
        zlib += raw.substr(at, length);
        at += length;
    }
    // Adler-32 over the uncompressed bytes, which closes the zlib stream. Reducing at each step
    // keeps both sums below 65521, so b fits the upper 16 bits.
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig(zlib, (b << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBig(header, kSide);
    putBig(header, kSide);
    // The explicit length is needed because the literal contains zero bytes; without it the string
    // would end after two bytes and the header would miss its 13.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", "");
    return png;
}

Json document(const std::string& root, const char* name, const char* file) {
    return {{"ConstantValue", name}, {"AppendixA", root + kDocuments + file}};
}

// The last grant has null instead of a file list, so a client meets both forms. The file names
// must be among those registered in installAgridataDemo().
Json grants(const std::string& root) {
    const char* description =
        "<p><b>Kırsal Kalkınma Yatırımlarının Desteklenmesi</b> kapsamında tarımsal ürünlerin "
        "işlenmesi, kurutulması ve depolanmasına yönelik yatırımlara <u>%50 hibe</u> "
        "verilmektedir.</p><ul><li>Başvuru sahibi çiftçi kayıt sistemine kayıtlı olmalıdır.</li>"
        "<li>Yatırım yeri ilçe sınırları içinde bulunmalıdır.</li></ul>";
    return Json::array(
        {{{"GrantSupportName", "Kırsal Kalkınma Yatırım Hibesi"},
          {"TypeName", "Hibe (%50)"},
          {"EndDateStr", "31.01.2027"},
          {"SMSTemplateName", description},
          {"FileList", Json::array({document(root, "Başvuru Formu", "basvuru-formu.pdf"),
                                    document(root, "Proje Özeti Şablonu", "proje-ozeti.pdf"),
                                    document(root, "Taahhütname", "taahhutname.pdf")})}},
         {{"GrantSupportName", "Genç Çiftçi Projeleri Desteği"},
          {"TypeName", "Hibe (30.000 TL)"},
          {"EndDateStr", "15.02.2027"},
          {"SMSTemplateName",
           "<p>18-40 yaş arası genç çiftçilerin <strong>hayvancılık</strong> ve <strong>bitkisel "
           "üretim</strong> projelerine hibe desteği verilir.</p><p>Ayrıntılar için ilçe "
           "müdürlüğüne başvurunuz.</p>"},
          {"FileList", Json::array({document(root, "Genç Çiftçi Başvuru Dilekçesi",
                                             "genc-ciftci-dilekce.pdf")})}},
         {{"GrantSupportName", "Sertifikalı Tohum Kullanım Desteği"},
          {"TypeName", "Dekar Başına Destek"},
          {"EndDateStr", "30.04.2027"},
          {"SMSTemplateName",
           "<p>Sertifikalı tohum kullanan üreticilere dekar başına <b>ödeme</b> yapılır.</p>"},
          {"FileList", nullptr}}});
}

// A crop is needed; cotton (5) finds nothing in the demo; other cities than Konya have
// no programmes.
Reply grantSearch(const Request& request, const std::string& root) {
    const auto produce = request.queryValue("produce");
    if (!produce || produce->empty())
        return Reply::json(200, {{"status", 400},
                                 {"data", nullptr},
                                 {"errors", {{"produce", "Lütfen ürün seçiniz."}}}});
    // A missing city also differs from "42" and so finds nothing. This is a normal reply with null
    // grants, unlike the refusal above.
    if (*produce == "5" || request.queryValue("city") != "42")
        return Reply::envelope({{"grants", nullptr}});
    return Reply::envelope({{"grants", grants(root)}});
}

}  // namespace

// The grants handler keeps a reference to the server and asks for its root address at each
// request, so the server must outlive its handlers.
void installAgridataDemo(Server& server) {
    server.on("produce/categories", Reply::envelope({{"categories", categories()}}));
    server.on("agridata/produces", Handler(produces));
    server.on("agridata/produce/details", Handler(produceDetails));
    server.on("agridata/grants", Handler([&server](const Request& request) {
                  return grantSearch(request, server.rootAddress());
              }));
    for (const auto& produce : kProduces) {
        server.onPath("/static/media/images/icons/ic_" + std::to_string(produce.id) + ".png",
                      Reply::bytes(iconPng(produce.colour), "image/png"));
    }
    const std::string files = kDocuments;
    const std::pair<const char*, const char*> documents[] = {
        {"basvuru-formu.pdf", "Başvuru Formu"},
        {"proje-ozeti.pdf", "Proje Özeti Şablonu"},
        {"taahhutname.pdf", "Taahhütname"},
        {"genc-ciftci-dilekce.pdf", "Genç Çiftçi Başvuru Dilekçesi"}};
    for (const auto& [file, title] : documents) {
        server.onPath(files + file,
                      Reply::bytes(demoPdf(title, {"Hibe başvurusu için bu belgeyi doldurunuz.",
                                                   "Ad Soyad: ..............................",
                                                   "T.C. Kimlik No: ........................",
                                                   "İlçe: ..................................",
                                                   "İmza: ..................................."}),
                                   "application/pdf"));
    }
}

}  // namespace vlm::devserver
