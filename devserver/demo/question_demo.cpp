/*
 * Keeps questions and their messages in memory and answers requests to list, read, add, answer and
 * delete them. One QuestionDemo is shared by the handlers, and every request method works under
 * its mutex, which is what keeps the pointers returned by find usable. The caller's user type,
 * taken from the bearer token, decides how a message is signed, how the status moves and whether
 * reading marks a question as read. Messages sent as forms go through upload, which serves the
 * received picture under a new path. Pictures are stored as paths and become full addresses when
 * messages are returned.
 */
#include <unistd.h>
#include <cstdio>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/demo.h"
#include "devserver/server.h"

// Demo questions to experts: the demo farmer's questions in every answer state, with
// replies, pictures and a video message; the dealer and admin users see and answer the same
// questions. Uploaded pictures are kept under the stand-in's own temporary folder and shown
// back in the conversation.
namespace vlm::devserver {
namespace {

// "0D.02.2026" for a day of the month from 1 to 9.
std::string demoDay(int day) {
    char text[16];
    // Pads the day to two digits: 3 gives "03.02.2026", ten characters that fit the buffer with
    // the closing zero.
    std::snprintf(text, sizeof text, "%02d.02.2026", day);
    return text;
}

// The 15 questions made at the start fill one page of 8 and one of 7.
constexpr std::size_t kPageSize = 8;
constexpr std::size_t kMaxUploadBytes = 100 * 1024 * 1024;
// The question the server refuses to delete.
constexpr int kUndeletableQuestion = 505;

struct DemoMessage {
    int id;
    // Holds a user type as userTypeOf returns it, such as "farmer" or "dealer".
    std::string sender;
    std::string text;
    std::string image;  // empty: a text message
    std::string date;
};

struct DemoQuestion {
    int id;
    std::string title;
    std::string description;
    std::string date;
    // Takes the values 0, 1 and 2. A new question starts at 0, and send and setStatus move it
    // according to who is calling.
    int status;
    // Becomes true when a user who answers questions opens the messages; the asker's own reading
    // leaves it alone.
    bool isRead;
    std::vector<DemoMessage> messages;
};

// A picture as an uncompressed 24-bit BMP: a field-like gradient in two colours with a sun.
std::string fieldPicture(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16,
    // while 320 needs 960 and takes no padding.
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes * height);
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Filling with zeros
    // also sets the header fields not written below and the row padding.
    std::string bmp(54 + dataSize, '\0');
    // Writes the lowest byte first, as BMP requires, whatever the byte order of the machine.
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bmp[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The size of the whole file: a 320 by 200 picture has 192000 bytes of pixels and 192054 in
    // all.
    put32(2, 54 + dataSize);
    // The offset at which the pixels begin, right after both headers.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    // A positive height means that rows are stored from the bottom up, so y = 0 below is the
    // bottom row.
    put32(22, static_cast<std::uint32_t>(height));
    // One colour plane, followed by 24 bits for each pixel; both are two-byte fields whose high
    // byte stays zero.
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, dataSize);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With y counted from the bottom, the sky is the upper third: for a height of 200, the
            // rows above 133.
            const bool sky = y > height * 2 / 3;
            const int dx = x - width * 3 / 4, dy = y - height * 5 / 6;
            // Compares squared distances and so needs no root. At 320 by 200 the sun has its
            // centre at (240, 166) and a radius of 20.
            const bool sun = dx * dx + dy * dy < (height / 10) * (height / 10);
            // Runs from 0 to 39 and repeats, which draws slanted stripes over the ground. Red
            // takes all of it, green half and blue none, and the sums are capped at 255 so that
            // they cannot wrap round in a byte.
            const int shade = (x * 7 + y * 3) % 40;
            std::uint8_t pr = sky ? 150 : static_cast<std::uint8_t>(std::min(255, r + shade));
            std::uint8_t pg = sky ? 200 : static_cast<std::uint8_t>(std::min(255, g + shade / 2));
            std::uint8_t pb = sky ? 240 : b;
            if (sun)
                pr = 255, pg = 210, pb = 60;
            const std::size_t at = 54 + static_cast<std::size_t>(y * rowBytes + x * 3);
            // BMP keeps the colours of a pixel in the order blue, green, red.
            bmp[at] = static_cast<char>(pb);
            bmp[at + 1] = static_cast<char>(pg);
            bmp[at + 2] = static_cast<char>(pr);
        }
    }
    return bmp;
}

// Looks for the token in the query, then in the form fields, then in the JSON body. The user type
// is what follows the prefix, so "demo-token-dealer" gives "dealer". No token, or one without the
// prefix, counts as a farmer.
std::string userTypeOf(const Request& request) {
    std::optional<std::string> token = request.queryValue("bearer");
    if (!token) {
        for (const auto& [name, value] : request.formFields)
            if (name == "bearer")
                token = value;
    }
    if (!token) {
        if (auto body = request.jsonBody(); body && body->is_object() && body->contains("bearer"))
            token = (*body)["bearer"].get<std::string>();
    }
    const std::string prefix = "demo-token-";
    if (token && token->starts_with(prefix))
        return token->substr(prefix.size());
    return "farmer";
}

// Separates those who ask from those who answer: every type other than these two, such as a
// dealer, is treated as answering.
bool asksQuestions(const std::string& type) {
    return type == "farmer" || type == "loyalty";
}

// Takes the first value found in the query, the form fields or the JSON body, in that order. A
// JSON value that is no string is written out as text, so an id of 505 and one of "505" both give
// "505". A missing key gives empty text, which atoi reads as 0, an id no question has.
std::string fieldOf(const Request& request, const std::string& key) {
    if (auto value = request.queryValue(key))
        return *value;
    for (const auto& [name, value] : request.formFields)
        if (name == key)
            return value;
    if (auto body = request.jsonBody(); body && body->is_object() && body->contains(key)) {
        const auto& value = (*body)[key];
        return value.is_string() ? value.get<std::string>() : value.dump();
    }
    return {};
}

class QuestionDemo {
  public:
    // The server is kept by reference and used again when requests arrive, so it has to outlive
    // this object.
    QuestionDemo(Server& server, std::string uploadFolder)
        : server_(server), uploadFolder_(std::move(uploadFolder)) {
        picture("/static/demo/questions/bugday.bmp", fieldPicture(320, 200, 190, 170, 40));
        picture("/static/demo/questions/yaprak.bmp", fieldPicture(320, 200, 60, 140, 40));
        picture("/static/demo/questions/uzman.bmp", fieldPicture(320, 200, 120, 90, 50));
        picture("/static/demo/questions/video.bmp", fieldPicture(320, 200, 40, 110, 60));
        // Served addresses are completed with the root when a reply is made: the port is
        // known only once the server has started, after the demo is installed.
        auto image = [](const char* name) { return std::string("/static/demo/questions/") + name; };
        questions_ = {
            {501,
             "Buğdayda sarı lekeler",
             "Buğday tarlamda yapraklarda sarı lekeler oluştu. Pas hastalığı olabilir mi?",
             "12.03.2026",
             1,
             true,
             {{1, "farmer", "Merhaba, tarlanın kuzey tarafında lekeler daha yoğun.", "",
               "12.03.2026 09:12"},
              {2, "farmer", "", image("bugday.bmp"), "12.03.2026 09:13"},
              {3, "dealer",
               "Merhaba Mehmet Bey, fotoğrafa göre sarı pas başlangıcı görünüyor. Uygun bir "
               "fungisit ile ilaçlama öneririz.",
               "", "12.03.2026 11:40"},
              {4, "dealer", "", image("uzman.bmp"), "12.03.2026 11:42"}}},
            {502,
             "Mısırda yaprak kıvrılması",
             "Mısır fidelerinin yaprakları içe doğru kıvrılıyor.",
             "18.03.2026",
             2,
             false,
             {{5, "farmer", "Sabah sulamadan sonra çektiğim video ekte.", "", "18.03.2026 08:05"},
              {6, "farmer", "", image("video.bmp"), "18.03.2026 08:06"}}},
            {503,
             "Domates fidelerinde solgunluk",
             "Seradaki domates fideleri öğleden sonra soluyor.",
             "20.03.2026",
             0,
             true,
             {{7, "farmer", "Sulamayı günde iki kez yapıyorum.", "", "20.03.2026 14:20"}}},
            {504,
             "Ayçiçeğinde gübreleme zamanı",
             "Ayçiçeğine ikinci gübrelemeyi ne zaman yapmalıyım?",
             "22.03.2026",
             0,
             false,
             {}},
            {505,
             "Arpa ekim normu",
             "Dekara kaç kilo arpa tohumu atmalıyım?",
             "02.03.2026",
             1,
             true,
             {{8, "dealer", "Kuru koşullarda dekara 18-20 kg öneriyoruz.", "",
               "03.03.2026 10:00"}}},
        };
        const char* more[] = {"Nohutta antraknoz belirtileri",
                              "Şeker pancarında yabancı ot",
                              "Pamukta yaprak biti",
                              "Fasulyede çiçek dökümü",
                              "Bağda külleme",
                              "Elmada karaleke",
                              "Patateste mildiyö",
                              "Mercimekte sulama",
                              "Yoncada biçim zamanı",
                              "Zeytinde halkalı leke"};
        int id = 506;
        for (const char* title : more) {
            // Varies the questions by their id: 506 gets the third of the month, status 2 and
            // counts as read, because 506 leaves 2 when divided by 9 and by 3, and is even.
            questions_.push_back({id,
                                  title,
                                  std::string(title) + " hakkında bilgi almak istiyorum.",
                                  demoDay(1 + (id % 9)),
                                  id % 3,
                                  id % 2 == 0,
                                  {}});
            ++id;
        }
        // The loop ends one past the last id it used, so the next question added gets 516.
        nextQuestion_ = id;
        // Begins well above the ids 1 to 8 of the messages written out above.
        nextMessage_ = 100;
    }

    Reply subjects(const Request& request) {
        std::lock_guard lock(mutex_);
        const std::string type = userTypeOf(request);
        std::size_t& page = pages_[type];
        // The value of "ptoken" is not looked at: its presence moves on by one page, and a request
        // without it starts again at the first. The position is kept by user type, so callers of
        // the same type share it.
        page = request.queryValue("ptoken") ? page + 1 : 0;
        Json list = Json::array();
        // Page 1 of 15 questions covers the indexes 8 to 14. Page 2 would start at 16, beyond the
        // end, so the list comes back empty.
        for (std::size_t i = page * kPageSize;
             i < std::min(questions_.size(), (page + 1) * kPageSize); ++i)
            list.push_back(entryOf(questions_[i], type));
        return Reply::envelope({{"subjects", list}});
    }

    Reply remove(const Request& request) {
        std::lock_guard lock(mutex_);
        const int id = std::atoi(fieldOf(request, "id").c_str());
        if (id == kUndeletableQuestion) {
            return Reply::json(
                200,
                {{"status", 400},
                 {"data", nullptr},
                 {"message", {{"type", "warning"}, {"text", "Cevaplanmış sorular silinemez."}}},
                 {"errors", nullptr}});
        }
        // An id that no question has erases nothing, and the reply is still a success.
        std::erase_if(questions_, [id](const DemoQuestion& q) { return q.id == id; });
        return Reply::envelope(nullptr);
    }

    Reply messages(const Request& request) {
        std::lock_guard lock(mutex_);
        DemoQuestion* question = find(std::atoi(fieldOf(request, "id").c_str()));
        if (!question)
            return Reply::envelope({{"subject", nullptr}});
        // Opening a question marks it as read only for those who answer; the list then shows it in
        // "isRead".
        if (!asksQuestions(userTypeOf(request)))
            question->isRead = true;
        Json list = Json::array();
        for (const auto& message : question->messages) {
            // A message without a picture sends null for "image" and not an empty string.
            list.push_back(
                {{"id", message.id},
                 {"sender", message.sender},
                 {"text", message.text},
                 {"image", message.image.empty() ? Json(nullptr) : Json(addressOf(message.image))},
                 {"date", message.date}});
        }
        return Reply::envelope({{"subject",
                                 {{"title", question->title},
                                  {"description", question->description},
                                  {"date", question->date},
                                  {"status", question->status},
                                  {"messages", list}}}});
    }

    Reply send(const Request& request) {
        // This has to come before the lock: upload takes the same mutex, which cannot be locked
        // twice by one thread. Form fields alone are enough to go that way, even without a file.
        if (!request.files.empty() || !request.formFields.empty())
            return upload(request);
        std::lock_guard lock(mutex_);
        DemoQuestion* question = find(std::atoi(fieldOf(request, "subjectId").c_str()));
        if (!question)
            return Reply::envelope(nullptr, 400);
        const std::string type = userTypeOf(request);
        question->messages.push_back({nextMessage_++, type, fieldOf(request, "text"), "", "Şimdi"});
        // A message from an asker turns status 1 into 2 and leaves 0 and 2 as they are; a message
        // from anyone else sets the status to 0.
        question->status = asksQuestions(type) ? (question->status == 1 ? 2 : question->status) : 0;
        return Reply::envelope(nullptr);
    }

    // The new status follows from the caller's type alone, and no status is read from the request.
    // An asker moves 1 to 2, the others move 0 to 1, and other values stay, so repeating the
    // request changes nothing more.
    Reply setStatus(const Request& request) {
        std::lock_guard lock(mutex_);
        DemoQuestion* question = find(std::atoi(fieldOf(request, "subjectId").c_str()));
        if (!question)
            return Reply::envelope(nullptr, 400);
        if (asksQuestions(userTypeOf(request)))
            question->status = question->status == 1 ? 2 : question->status;
        else
            question->status = question->status == 0 ? 1 : question->status;
        return Reply::envelope(nullptr);
    }

    Reply add(const Request& request) {
        std::lock_guard lock(mutex_);
        // The id is taken before the title is checked, so a refused question leaves a gap in the
        // numbering.
        DemoQuestion question{nextQuestion_++,
                              fieldOf(request, "title"),
                              fieldOf(request, "description"),
                              "Bugün",
                              0,
                              false,
                              {}};
        if (question.title.empty())
            return Reply::json(200,
                               {{"status", 400},
                                {"data", nullptr},
                                {"message", nullptr},
                                {"errors", {{"title", "Lütfen sorunuza bir başlık yazınız."}}}});
        // New questions go to the front, so the first page shows them first. Inserting moves the
        // other questions in memory, which ends any pointer that find gave out earlier.
        questions_.insert(questions_.begin(), question);
        return Reply::envelope({{"subject", {{"id", question.id}}}});
    }

  private:
    Reply upload(const Request& request) {
        std::lock_guard lock(mutex_);
        DemoQuestion* question = find(std::atoi(fieldOf(request, "subjectId").c_str()));
        if (!question)
            return Reply::envelope(nullptr, 400);
        std::string picture;
        for (const auto& file : request.files) {
            const bool isPicture = file.contentType == "image/jpeg";
            // Uses the first JPEG, but lets one named "upload[0]" take its place even when it
            // comes later. Files of other types are passed over.
            if (isPicture && (picture.empty() || file.name == "upload[0]"))
                picture = servedPathOf(file);
        }
        // An upload without a JPEG, such as a video alone, is shown with this fixed picture so
        // that the message is not empty.
        if (picture.empty())
            picture = "/static/demo/questions/video.bmp";
        // The message carries only a picture, and the question's status stays as it was.
        question->messages.push_back({nextMessage_++, userTypeOf(request), "", picture, "Şimdi"});
        return Reply::envelope(nullptr);
    }

    // Serves a stored picture back under /omr/media/ (what the sender named it is not used).
    std::string servedPathOf(const FormFile& file) {
        const std::string path = file.storedPath;
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file into memory. The extra parentheses round the first iterator keep
        // the line from being parsed as a function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only the last part of the stored path is used, so the folder on disk does not show in
        // the address.
        const std::string served = "/omr/media/" + std::filesystem::path(path).filename().string();
        // If the stored file could not be read or is empty, the bytes held in the request are
        // served instead. This path is registered while requests are being handled, unlike the
        // demo pictures set up in the constructor.
        server_.onPath(served, Reply::bytes(bytes.empty() ? file.bytes : bytes, "image/jpeg"));
        return served;
    }

    // A served path as the address the app loads it from.
    std::string addressOf(const std::string& path) const {
        // Served paths begin with a slash and get the server's root in front; anything else is
        // passed on unchanged.
        return path.starts_with('/') ? server_.rootAddress() + path : path;
    }

    void picture(const std::string& path, std::string bytes) {
        server_.onPath(path, Reply::bytes(std::move(bytes), "image/bmp"));
    }

    // Null means that no question has the id. The caller must hold mutex_ and use the pointer only
    // until questions_ changes.
    DemoQuestion* find(int id) {
        auto it = std::find_if(questions_.begin(), questions_.end(),
                               [id](const DemoQuestion& q) { return q.id == id; });
        return it == questions_.end() ? nullptr : &*it;
    }

    static Json entryOf(const DemoQuestion& question, const std::string& type) {
        Json entry = {{"id", question.id},
                      {"date", question.date},
                      {"title", question.title},
                      {"status", question.status},
                      {"isRead", question.isRead}};
        // Those who answer also see who asked; askers get their entries without the name.
        if (!asksQuestions(type))
            entry["farmer"] = {{"fullname", "Mehmet Yılmaz"}};
        return entry;
    }

    Server& server_;
    std::string uploadFolder_;
    // Guards the questions, the page positions and both id counters.
    std::mutex mutex_;
    std::vector<DemoQuestion> questions_;
    // The page last listed for each user type; a type seen for the first time starts at 0.
    std::map<std::string, std::size_t> pages_;
    int nextQuestion_ = 0;
    int nextMessage_ = 0;
};

}  // namespace

// The process id in the name keeps two servers running at once from sharing a folder. Within one
// process each call gives the same path.
std::string demoUploadFolder() {
    return (std::filesystem::temp_directory_path() /
            ("velmorandi-demo-uploads-" + std::to_string(::getpid())))
        .string();
}

void installQuestionDemo(Server& server) {
    const std::string folder = demoUploadFolder();
    server.storeUploads("/omr/upload/", {folder, kMaxUploadBytes});
    // The handlers hold copies of this pointer, so the questions live as long as the handlers do.
    auto demo = std::make_shared<QuestionDemo>(server, folder);
    server.on("subjects", [demo](const Request& r) { return demo->subjects(r); });
    server.on("subject/delete", [demo](const Request& r) { return demo->remove(r); });
    server.on("subject/messages", [demo](const Request& r) { return demo->messages(r); });
    server.on("subject/message/send", [demo](const Request& r) { return demo->send(r); });
    server.on("subject/set-status", [demo](const Request& r) { return demo->setStatus(r); });
    server.on("subject/add", [demo](const Request& r) { return demo->add(r); });
}

}  // namespace vlm::devserver
