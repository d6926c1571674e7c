/*
 * Serves a fixed set of surveys and follows each caller through the open one. The list names the
 * surveys, the detail request gives questions or draw results, and each submitted answer adds to a
 * score kept under the caller's token. The photo question closes the round: it returns the score,
 * resets it and marks the token as completed, which the next list request then shows. One object
 * holds this state for all three handlers, guarded by a mutex, and it is lost when the program
 * ends.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "devserver/demo.h"
#include "devserver/server.h"

// Demo surveys and draws: one of every state (pending, open, completed, ended), an open
// survey with every kind of question, and draw results with the demo farmer among the
// winners.
namespace vlm::devserver {
namespace {

// Equals the id that the sign-in demo gives its first user, so the signed-in farmer can be found
// among the winners. The two must stay equal.
constexpr int kDemoFarmerId = 1000;
constexpr int kOpenSurvey = 11;
// 2026-04-30 and 2026-03-01, 12:00 UTC.
constexpr long long kEndsLater = 1777550400;
constexpr long long kEndedAt = 1772366400;

// Looks in the query first, then in the form fields, then in a JSON body, and the first hit wins.
// A request without a token yields an empty string, so all such requests share one score.
std::string tokenOf(const Request& request) {
    if (auto token = request.queryValue("bearer"))
        return *token;
    for (const auto& [name, value] : request.formFields)
        if (name == "bearer")
            return value;
    if (auto body = request.jsonBody(); body && body->is_object() && body->contains("bearer"))
        return (*body)["bearer"].get<std::string>();
    return {};
}

// submit() handles these question ids one by one, so a new question needs a branch there too. The
// answers vary in shape on purpose of coverage: numeric ids, text ids, an empty list and null.
Json openSurveyQuestions() {
    return Json::array({
        {{"question_id", 101},
         {"content", "Bu sezon hangi ürünleri ektiniz? (Birden fazla seçebilirsiniz)"},
         {"typed", "checkbox"},
         {"answers", Json::array({{{"id", 1}, {"content", "Buğday"}},
                                  {{"id", 2}, {"content", "Mısır"}},
                                  {{"id", 3}, {"content", "Ayçiçeği"}},
                                  {{"id", 4}, {"content", "Şeker pancarı"}}})}},
        {{"question_id", 102},
         {"content", "Ürün bilgilerini en çok nereden ediniyorsunuz?"},
         {"typed", "textarea"},
         {"answers", Json::array({{{"id", "5"}, {"content", "Bayimden"}},
                                  {{"id", "6"}, {"content", "Bölge temsilcisinden"}},
                                  {{"id", "7"}, {"content", "Diğer (kendi cevabınız)"}}})}},
        {{"question_id", 103},
         {"content", "Uygulamamızı geliştirmek için önerileriniz nelerdir?"},
         {"typed", "textarea"},
         {"answers", Json::array()}},
        {{"question_id", 104},
         {"content", "Tarlanızdan bir fotoğraf paylaşır mısınız?"},
         {"typed", "image"},
         {"answers", nullptr}},
    });
}

Json winners() {
    return Json::array(
        {{{"fullname", "Ali Demir"}, {"farmer_id", 1201}, {"result", "won"}},
         {{"fullname", "Mehmet Yılmaz"}, {"farmer_id", kDemoFarmerId}, {"result", "won"}},
         {{"fullname", "Fatma Arslan"}, {"farmer_id", 1377}, {"result", "won"}}});
}

// Here the reason travels in message, as a warning with its text, and errors stays null.
Reply refusedAnswer(const std::string& text) {
    return Reply::json(200, {{"status", 400},
                             {"data", nullptr},
                             {"message", {{"type", "warning"}, {"text", text}}},
                             {"errors", nullptr}});
}

class SurveyDemo {
  public:
    Reply list(const Request& request) {
        std::lock_guard lock(mutex_);
        // Any ptoken counts as a request for a further page. That page is empty, which tells the
        // client that the list has ended.
        const bool nextPage = request.queryValue("ptoken").has_value();
        Json surveys = Json::array();
        if (!nextPage) {
            // Only this survey's completed flag depends on the caller; the other three have theirs
            // fixed.
            surveys.push_back(survey(kOpenSurvey, "Bahar Anketi 2026",
                                     "Dört soruyu cevaplayın, traktör çekilişine katılın.",
                                     kEndsLater, "active", completed_.count(tokenOf(request)) > 0));
            surveys.push_back(survey(12, "Hasat Çekilişi",
                                     "Hasat dönemi hediye çekilişi yakında başlıyor.", kEndsLater,
                                     "pending", false));
            surveys.push_back(survey(13, "Kış Kampanyası Çekilişi",
                                     "Kış kampanyası çekilişi sonuçlandı.", kEndedAt, "ended",
                                     true));
            surveys.push_back(survey(14, "Tohum Memnuniyet Anketi",
                                     "Katıldığınız anketin çekilişi bekleniyor.", kEndsLater,
                                     "active", true));
        }
        return Reply::envelope({{"surveys", surveys}});
    }

    Reply detail(const Request& request) {
        std::lock_guard lock(mutex_);
        const std::string id = request.queryValue("id").value_or("");
        // The ended survey is the only one with winners and a result for the current user.
        if (id == "13") {
            return Reply::envelope({{"surveyItem",
                                     {{"questions", Json::array()},
                                      {"winners", winners()},
                                      {"ends_at", kEndedAt},
                                      {"current_user",
                                       {{"farmer_id", kDemoFarmerId},
                                        {"result", "won"},
                                        {"result_description",
                                         "Tebrikler Mehmet Bey! Kış kampanyası çekilişinde tohum "
                                         "paketi kazandınız."}}}}}});
        }
        // Only the open survey has questions. Any other id, even an unknown or missing one, gets
        // the same item with an empty list.
        Json item = {{"questions",
                      id == std::to_string(kOpenSurvey) ? openSurveyQuestions() : Json::array()},
                     {"winners", Json::array()},
                     {"ends_at", kEndsLater},
                     {"current_user", nullptr}};
        return Reply::envelope({{"surveyItem", item}});
    }

    Reply submit(const Request& request) {
        std::lock_guard lock(mutex_);
        // The question id may come in the query or as a form field; if both are present, the form
        // field wins.
        std::string question = request.queryValue("question_id").value_or("");
        for (const auto& [name, value] : request.formFields)
            if (name == "question_id")
                question = value;
        const auto body = request.jsonBody();
        const std::string token = tokenOf(request);
        if (question == "101" || question == "102") {
            // Either a non-empty answer_ids or a textarea field counts, since question 102 also
            // allows an answer in the user's own words.
            const bool answered =
                body && body->is_object() &&
                ((body->contains("answer_ids") && !(*body)["answer_ids"].empty()) ||
                 body->contains("textarea"));
            if (!answered)
                return refusedAnswer("Lütfen bir cevap seçiniz.");
            ++score_[token];
        } else if (question == "103") {
            // A missing text becomes an empty string and so falls under the three-byte minimum. A
            // refusal returns before the score is raised.
            const std::string text =
                body && body->contains("textarea") ? (*body)["textarea"].get<std::string>() : "";
            if (text.size() < 3)
                return refusedAnswer("Lütfen en az birkaç kelimelik bir cevap yazınız.");
            ++score_[token];
        } else if (question == "104") {
            if (request.files.empty())
                return refusedAnswer("Lütfen bir fotoğraf ekleyiniz.");
            // The photo is the last step, whatever was answered before. After 101, 102 and 103
            // once each the score is 4 of 4; with 103 left out it is 3.
            ++score_[token];
            completed_.insert(token);
            // Copied before the reset so that the reply still has the points, while the next round
            // starts from zero.
            const int score = score_[token];
            score_[token] = 0;
            return Reply::envelope({{"contestant", {{"score", score}, {"total", 4}}}});
        }
        // Reached after 101 to 103 and for an unknown question id, which scores nothing. The null
        // contestant means there is no result yet.
        return Reply::envelope({{"contestant", nullptr}});
    }

  private:
    // The status is passed in and not derived from endsAt, so the date and the state must be kept
    // consistent by the caller.
    static Json survey(int id, const char* name, const char* description, long long endsAt,
                       const char* status, bool completed) {
        return {{"id", id},          {"name", name},     {"description", description},
                {"ends_at", endsAt}, {"status", status}, {"already_completed", completed}};
    }

    std::mutex mutex_;
    std::map<std::string, int> score_;
    std::set<std::string> completed_;
};

}  // namespace

void installSurveyDemo(Server& server) {
    // All three handlers share this one object, so an answer sent to one shows up in another. The
    // shared pointers keep it alive after this function returns.
    auto demo = std::make_shared<SurveyDemo>();
    server.on("surveys", [demo](const Request& r) { return demo->list(r); });
    server.on("surveys/detail", [demo](const Request& r) { return demo->detail(r); });
    server.on("surveys/submit", [demo](const Request& r) { return demo->submit(r); });
}

}  // namespace vlm::devserver
