/*
 * Fills the development server with fixed demo answers, so an app can show its content screens
 * without a real backend. The install function at the end registers pictures, videos and JSON
 * answers; small static tables supply the news and videos, and the same ids build both the
 * registered paths and the URLs handed out. Answers registered by endpoint name come in the
 * server's envelope, while those registered by full path are raw bytes, files or bare JSON. The
 * only thing that changes between requests is the user's answer to one event, kept in a
 * mutex-guarded state that the three event handlers share.
 */
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/demo.h"
#include "devserver/server.h"

// Demo content: two pages of news, videos with their streams and thumbnails, current,
// coming and past events (one joinable, one without a picture), the three legal texts and
// the maker's information document.
namespace vlm::devserver {

namespace {

// Both prefixes are host-less and end in a slash. Registration uses them as they are, while
// replies put the server's root address in front, so changing one here moves the registered path
// and the URL together.
constexpr const char* kPictures = "/static/demo/content/";
constexpr const char* kVideos = "/static/demo/video/";
// The id whose stream is the large generated video.
constexpr const char* kLargeVideoId = "uzun-hasat-belgeseli";
// 200 * 1024 * 1024 = 209,715,200 bytes, which still fits a 32-bit unsigned value.
constexpr std::size_t kLargeVideoBytes = 200u * 1024 * 1024;

// The id also names the picture: 101 gives haber-101.bmp. The last two values are the colours
// handed to the picture generator for it.
struct DemoNews {
    int id;
    long long date;
    const char* header;
    const char* text;
    unsigned from;
    unsigned to;
};

// Built on the first call and kept for the rest of the program, so references into it stay valid.
// The order matters, because paging goes by index; the dates fall by 86400, one day, per entry.
const std::vector<DemoNews>& demoNews() {
    static const std::vector<DemoNews> news = {
        {101, 1772409600, "Buğdayda hasat dönemi başladı",
         "Trakya'da hasat erken başladı; verim geçen yıla göre yüzde 8 yüksek.", 0xD9B44A,
         0x78B930},
        {102, 1772323200, "Sulama desteklerinde yeni dönem",
         "Damla sulama yatırımlarına yüzde 50 hibe desteği verilecek.", 0x0090C5, 0x78B930},
        {103, 1772236800, "Mısırda yaprak biti uyarısı",
         "Sıcak ve nemli havada yaprak biti hızla çoğalıyor; tarlanızı haftada bir kontrol "
         "edin.",
         0x2E7D32, 0xA5D6A7},
        {104, 1772150400, "Toprak analizi neden önemli?",
         "<b>Doğru gübre</b>, doğru analizle başlar. Toprak örneği 0-30 cm derinlikten alınır.",
         0x795548, 0xD7CCC8},
        {105, 1772064000, "Kanola ekim takvimi", "Kanolada ekim için en uygun dönem eylüldür.",
         0xFDD835, 0x2E7D32},
        {106, 1771977600, "Çiftçi buluşması Konya'da",
         "Bölge çiftçileri yeni ürünleri tarlada gördü.", 0x0090C5, 0xFDD835},
    };
    return news;
}

// Makes the short list form without the article text. Even ids send the date as a string and odd
// ids as a number, so a client meets both forms: 102 gives "1772323200" in quotes, 101 gives plain
// 1772409600. Both branches are wrapped in Json because the conditional needs one common type.
Json newsEntry(const DemoNews& news, const std::string& root) {
    return {{"id", news.id},
            {"newsDate", news.id % 2 == 0 ? Json(std::to_string(news.date)) : Json(news.date)},
            {"header", news.header},
            {"thumbnailUrl", root + kPictures + "haber-" + std::to_string(news.id) + ".bmp"}};
}

Reply newsPage(const Request& request, const std::string& root) {
    // Only the presence of the token counts, its value is not read.
    const bool nextPage = request.queryValue("ptoken").has_value();
    Json entries = Json::array();
    const auto& news = demoNews();
    // The first page is indexes 0 to 2 (ids 101 to 103), the next page is index 3 to the end (104
    // to 106). The first page reads three entries without checking the size, so the table must
    // keep at least three.
    for (std::size_t i = nextPage ? 3 : 0; i < (nextPage ? news.size() : 3); ++i)
        entries.push_back(newsEntry(news[i], root));
    return Reply::envelope({{"news", entries}});
}

Reply newsDetail(const Request& request, const std::string& root) {
    const auto id = request.queryValue("id").value_or("");
    for (const auto& news : demoNews()) {
        // Compared as text, so a missing or non-numeric id simply matches nothing and no parsing
        // can fail. "0101" does not match 101 either.
        if (std::to_string(news.id) != id)
            continue;
        return Reply::envelope(
            {{"newsItem",
              {{"header", news.header},
               {"newsDate", news.date},
               {"longDescription", news.text},
               {"imageUrl", root + kPictures + "haber-" + std::to_string(news.id) + ".bmp"}}}});
    }
    // An unknown id still gets a normal envelope, with a null item in place of an error status.
    return Reply::envelope({{"newsItem", nullptr}});
}

struct DemoVideo {
    const char* id;
    const char* title;
};

// The order decides the pages: the first two entries make page one, the rest page two, which is
// where the large video appears. Each id here also gets a thumbnail and a stream path at
// installation.
const std::vector<DemoVideo>& demoVideos() {
    static const std::vector<DemoVideo> videos = {
        {"hasat2024-a1", "Hasatta doğru biçerdöver ayarı"},
        {"ilaclama_101", "İlaçlamada dikkat edilecekler"},
        {"tohum-secimi", "Mısırda tohum seçimi"},
        {kLargeVideoId, "Bir yılın hikâyesi: uzun hasat belgeseli"},
    };
    return videos;
}

Reply videoPage(const Request& request) {
    const bool nextPage = request.queryValue("ptoken").has_value();
    Json entries = Json::array();
    const auto& videos = demoVideos();
    // Same paging as the news but with two entries a page, so the table needs at least two.
    for (std::size_t i = nextPage ? 2 : 0; i < (nextPage ? videos.size() : 2); ++i)
        entries.push_back({{"title", videos[i].title}, {"youtubeVideoHash", videos[i].id}});
    return Reply::envelope({{"videos", entries}});
}

// The video service's answer: the short video in two qualities, the large one in one.
Reply streams(const std::string& id, const std::string& root) {
    // Must come before the loop: the large video is in the table too and would otherwise get the
    // short video's answer.
    if (id == kLargeVideoId)
        return Reply::json(200, {{"streams", {{"18", root + kVideos + "uzun.avi"}}}});
    for (const auto& video : demoVideos()) {
        // The std::string on the right makes this a comparison of text, not of pointers. Both keys
        // of the answer lead to the same file.
        if (video.id == id)
            return Reply::json(200, {{"streams",
                                      {{"22", root + kVideos + "tanitim.avi"},
                                       {"18", root + kVideos + "tanitim.avi"}}}});
    }
    return Reply::json(404, {{"error", "not found"}});
}

// The answer has three states: null until the user responds, then true or false. It lives in
// memory only, and every read or write must hold the mutex.
struct EventState {
    std::mutex mutex;
    Json isJoin = nullptr;  // the demo user's answer to the joinable event
};

// Image and isJoin are both Json and sit side by side, so swapping them compiles without
// complaint. Either may be null, as for event 203, which has no picture and no answer.
Json event(int id, const char* name, const char* place, const char* day, const char* month,
           const Json& image, const Json& isJoin) {
    return {{"id", id},           {"name", name},     {"place", place}, {"dayNumber", day},
            {"monthName", month}, {"isJoin", isJoin}, {"image", image}};
}

// Takes the bare name without extension. The name must also be in the list of installPictures, or
// the URL leads to a path not registered here. Returning Json lets the result stand where other
// events pass null.
Json picture(const std::string& root, const char* name) {
    return root + kPictures + name + ".bmp";
}

Reply events(EventState& state, const std::string& root) {
    Json isJoin;
    {
        // The lock covers only the copy; the reply is then built from the copy without holding up
        // other requests.
        std::lock_guard lock(state.mutex);
        isJoin = state.isJoin;
    }
    return Reply::envelope(
        {{"ongoing", Json::array({event(201, "Tarla Günü: Hasat Teknikleri", "Edirne, Uzunköprü",
                                        "14", "Mart", picture(root, "etkinlik-201"), true)})},
         {"coming", Json::array({event(202, "Mısır Çiftçileri Buluşması", "Adana, Ceyhan", "22",
                                       "Mart", picture(root, "etkinlik-202"), isJoin),
                                 event(203, "Dijital Tarım Semineri", "Konya, Çumra", "5", "Nisan",
                                       nullptr, nullptr)})},
         {"past", Json::array({event(204, "Kanola Hasat Şenliği", "Tekirdağ, Malkara", "18",
                                     "Şubat", picture(root, "etkinlik-204"), false),
                               event(205, "Toprak Sağlığı Paneli", "Bursa, Karacabey", "2", "Şubat",
                                     picture(root, "etkinlik-205"), nullptr)})}});
}

// Knows two events: id 202 gives the joinable one, and any other id, even a missing one, gives the
// details of event 201. The texts here repeat those of the event list and must be changed in both
// places.
Reply eventDetail(EventState& state, const Request& request) {
    const auto id = request.queryValue("id").value_or("");
    Json isJoin;
    {
        std::lock_guard lock(state.mutex);
        isJoin = state.isJoin;
    }
    // Only event 202 reports the stored answer; the other branch is always shown as joined,
    // matching the fixed true of event 201 in the list.
    const bool joinable = id == "202";
    return Reply::envelope(
        {{"event",
          {{"name", joinable ? "Mısır Çiftçileri Buluşması" : "Tarla Günü: Hasat Teknikleri"},
           {"monthName", "Mart"},
           {"dayNumber", joinable ? "22" : "14"},
           {"dateRange", joinable ? "22 - 23 Mart 2026" : "14 Mart 2026"},
           {"place", joinable ? "Adana, Ceyhan" : "Edirne, Uzunköprü"},
           {"content",
            "<p>Bölgenin çiftçileriyle bir araya geliyoruz. <b>Program:</b></p><ul><li>Tarla "
            "gezisi</li><li>Ürün tanıtımı</li><li>Soru ve cevap</li></ul>"
            "<p>Ayrıntılar için <a href=\"https://www.talvenco.example/etkinlik\">etkinlik "
            "sayfası</a>.</p>"},
           {"isJoinable", joinable},
           {"isJoin", joinable ? isJoin : Json(true)}}}});
}

Reply join(EventState& state, const Request& request) {
    std::lock_guard lock(state.mutex);
    // A status of exactly "1" stores true; anything else, or no status, stores false, so after a
    // first answer the state never returns to null. Other event ids change nothing but get the
    // same empty success reply.
    if (request.queryValue("id").value_or("") == "202")
        state.isJoin = request.queryValue("status").value_or("") == "1";
    return Reply::envelope(nullptr);
}

// The slug must match exactly; an unknown or missing one gives a null page inside a normal
// envelope.
Reply legalPage(const Request& request) {
    const auto slug = request.queryValue("slug").value_or("");
    if (slug == "conditions-of-use")
        return Reply::envelope({{"page",
                                 {{"name", "Genel Kullanım Şartları"},
                                  {"text",
                                   "<h3>1. Taraflar</h3><p>Bu uygulamayı kullanan herkes aşağıdaki "
                                   "şartları kabul etmiş sayılır.</p><h3>2. Hizmet</h3><p>Uygulama "
                                   "tarımsal bilgi ve kampanya hizmeti sunar.</p>"}}}});
    if (slug == "kvkk")
        return Reply::envelope(
            {{"page",
              {{"name", "Kişisel Verilerin Korunması ve İşlenmesi Aydınlatma Metni"},
               {"text",
                "<p>Kişisel verileriniz, hizmetin sunulması amacıyla ve mevzuata "
                "uygun olarak işlenir.</p><p>Haklarınız için bize yazabilirsiniz.</p>"}}}});
    if (slug == "yarisma-kosullar")
        return Reply::envelope(
            {{"page",
              {{"name", "Yarışma Şart ve Koşullar"},
               {"text", "Yarışmaya 18 yaşını doldurmuş, kayıtlı çiftçiler katılabilir."}}}});
    return Reply::envelope({{"page", nullptr}});
}

Json element(const char* item, const char* type, const char* content) {
    return {{"item", item}, {"type", type}, {"content", content}};
}

// Positions 1 to 11 make the first section's text, 13 on the later sections' text.
Json makerDocument() {
    // Positions count from zero: 0 is the first main headline and 12 the second. Adding or
    // removing an element before the end of the first section shifts that boundary, so clients
    // that read by position would pick up the wrong text.
    return Json::array({
        element("headline", "main", "Talvenco Hakkında"),
        element("paragraph", "standard", "Talvenco, 1952'den beri çiftçinin yanında."),
        element("headline", "subtitle", "Vizyonumuz"),
        element("paragraph", "standard", "Sürdürülebilir tarımda öncü olmak."),
        element("headline", "subtitle", "Misyonumuz"),
        element("paragraph", "standard", "Verimli ve güvenli ürünler geliştirmek."),
        element("paragraph", "standard", "Türkiye'nin 81 ilinde bayi ağı."),
        element("paragraph", "standard", "Ar-Ge merkezlerimizde 300 uzman."),
        element("paragraph", "standard", "Her yıl 2.000 tarla denemesi."),
        element("paragraph", "standard", "Çiftçi eğitimleri ve tarla günleri."),
        element("paragraph", "standard", "Dijital tarım çözümleri."),
        element("paragraph", "standard", "Bize her zaman ulaşabilirsiniz."),
        element("headline", "main", "İletişim"),
        element("paragraph", "standard", "Müşteri hattı: 0850 000 00 00"),
        element("paragraph", "standard", "E-posta: bilgi@talvenco.example"),
    });
}

// Generates each picture once at installation and serves the same bytes from then on. Event 203 is
// left out on purpose of its null image in the list.
void installPictures(Server& server) {
    const std::vector<std::pair<std::string, std::pair<unsigned, unsigned>>> pictures = {
        {"etkinlik-201", {0x78B930, 0x0090C5}},
        {"etkinlik-202", {0xFDD835, 0x78B930}},
        {"etkinlik-204", {0x0090C5, 0x2E7D32}},
        {"etkinlik-205", {0xD9B44A, 0x795548}},
    };
    for (const auto& [name, colours] : pictures)
        server.onPath(
            std::string(kPictures) + name + ".bmp",
            Reply::bytes(demoPicture(320, 180, colours.first, colours.second), "image/bmp"));
    for (const auto& news : demoNews())
        server.onPath(std::string(kPictures) + "haber-" + std::to_string(news.id) + ".bmp",
                      Reply::bytes(demoPicture(320, 180, news.from, news.to), "image/bmp"));
    // The path ends in .jpg, but the body is a BMP and is declared as such, so clients must go by
    // the content type.
    for (const auto& video : demoVideos())
        server.onPath(std::string("/vi/") + video.id + "/0.jpg",
                      Reply::bytes(demoPicture(320, 180, 0x202020, 0x0090C5), "image/bmp"));
}

void installVideos(Server& server) {
    server.onPath(std::string(kVideos) + "tanitim.avi",
                  Reply::bytes(shortDemoVideo(), "video/x-msvideo"));
    // Made on the first request only: the app's start never waits for it.
    server.onPath(std::string(kVideos) + "uzun.avi", Handler([](const Request&) {
                      return Reply::file(largeDemoVideo(kLargeVideoBytes), "video/x-msvideo");
                  }));
    for (const auto& video : demoVideos()) {
        // The handler runs long after this loop, so it captures its own copy of the id.
        const std::string id = video.id;
        server.onPath("/streams/" + id, Handler([&server, id](const Request&) {
                          return streams(id, server.rootAddress());
                      }));
    }
}

}  // namespace

// The handlers keep a reference to the server, which must therefore outlive them. They ask for its
// root address on each request, so the address need not be known yet when this runs.
void installContentDemo(Server& server) {
    installPictures(server);
    installVideos(server);
    server.on("agricultural-news", Handler([&server](const Request& request) {
                  return newsPage(request, server.rootAddress());
              }));
    server.on("agricultural-news/detail", Handler([&server](const Request& request) {
                  return newsDetail(request, server.rootAddress());
              }));
    server.on("videos", Handler([](const Request& request) { return videoPage(request); }));
    // Each handler holds a shared pointer to this one state, which keeps it alive after this
    // function returns and lets an answer sent to event/join show up in the next events or
    // event/detail reply. A second call of this function would start with a fresh, unanswered
    // state.
    auto state = std::make_shared<EventState>();
    server.on("events", Handler([state, &server](const Request&) {
                  return events(*state, server.rootAddress());
              }));
    server.on("event/detail",
              Handler([state](const Request& request) { return eventDetail(*state, request); }));
    server.on("event/join",
              Handler([state](const Request& request) { return join(*state, request); }));
    server.on("page/detail", Handler([](const Request& request) { return legalPage(request); }));
    server.onPath("/scripts/components/static/page_182.php", Reply::json(200, makerDocument()));
}

}  // namespace vlm::devserver
