/*
 * Builds the command cases for the questions to experts, their conversations and the surveys. A
 * case's first callable opens a screen on the demo's routes and waits until the network is idle,
 * the second makes that screen send the command, and the third reads the outcome from the screen
 * or from the server's record of requests. The sending helpers look their screen up again, and
 * several reopen or reload what an earlier reply closed or used up, so a send can be repeated.
 * Only the id of the deleted question is kept outside the app between a send and its check.
 */
#include <filesystem>
#include <fstream>
#include <memory>

#include "Velmorandi/content/game_view_controller.h"
#include "Velmorandi/content/message_detail_cells.h"
#include "Velmorandi/content/message_detail_view_controller.h"
#include "Velmorandi/content/message_view_controller.h"
#include "Velmorandi/content/new_message_view_controller.h"
#include "Velmorandi/content/questions_view_controller.h"
#include "Velmorandi/content/result_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "devserver/demo.h"
#include "platform/media/image_picker.h"
#include "platform/net/http_client.h"
#include "platform/ui/alert_controller.h"
#include "tests/hostile/command_cases.h"

// The commands of the questions to experts and the surveys, the media upload included,
// driven from their screens against the demo's questions and surveys.
namespace vlm::testing::hostile {
namespace {

using content::MessageDetailViewController;
using content::MessageViewController;

// Null both when there is no content navigation and when its top screen is of another type.
template <class Screen>
std::shared_ptr<Screen> topOf(HostileAppTest& app) {
    auto navigation = app.content();
    return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController())
                      : nullptr;
}

void settle(HostileAppTest& app) {
    // The clock moves first, so that delayed work has sent its requests before they are counted;
    // counting at once could find zero too early. The last runPending handles what the replies
    // left on the queue.
    app.advance(std::chrono::milliseconds(800));
    ASSERT_TRUE(app.runUntil([] { return net::HttpClient::openRequestCount() == 0; }));
    app.runPending();
}

void openScreen(HostileAppTest& app, const std::string& scene) {
    // The routes are installed before the screen opens, because the screen loads its list as it
    // appears.
    devserver::installQuestionDemo(app.api().server());
    devserver::installSurveyDemo(app.api().server());
    ASSERT_TRUE(app.menu());
    ASSERT_TRUE(shell::showAsContent(*app.menu(), scene));
    settle(app);
}

void openList(HostileAppTest& app) {
    openScreen(app, MessageViewController::kStoryboardIdentifier);
}

// The first question (answered, so a farmer's closing row has its button).
void openConversation(HostileAppTest& app) {
    openList(app);
    auto list = topOf<MessageViewController>(app);
    ASSERT_TRUE(list);
    // Relies on the list that openList has already waited for; row 0 exists once its reply is in.
    list->tblMessage->selectRow({0, 0});
    app.advance(std::chrono::milliseconds(400));
    settle(app);
    ASSERT_TRUE(topOf<MessageDetailViewController>(app));
}

std::string testPicture() {
    const auto path = std::filesystem::temp_directory_path() / "vlm-hostile-photo.jpg";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the path is handed out. A later call overwrites the same file.
    std::ofstream(path, std::ios::binary)
        << ui::Image::filled({40, 30}, ui::Color::rgb255(0, 144, 197)).jpegData(0.5);
    return path.string();
}

void openConversationWithPicture(HostileAppTest& app) {
    openConversation(app);
    // The choice is set ahead of the send, since uploadPhoto opens the picker and nobody is there
    // to pick a file.
    media::ImagePicker::setChoiceForTesting(testPicture());
}

void uploadPhoto(HostileAppTest& app) {
    auto detail = topOf<MessageDetailViewController>(app);
    ASSERT_TRUE(detail);
    detail->addImage();
    // Lets the sheet that addImage asks for be presented before it is looked up.
    app.runPending();
    auto sheet = std::dynamic_pointer_cast<ui::AlertController>(app.presented());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->tapAction("Fotoğraf Seç"));
    // The upload does not go out within the tap itself, so this waits until the server has
    // recorded the request.
    app.runUntil([&] { return !app.api().requestsFor("subject/message/send").empty(); });
}

void askQuestion(HostileAppTest& app) {
    auto ask = std::dynamic_pointer_cast<content::NewMessageViewController>(app.presented());
    // A form that an earlier reply left open is used again; otherwise it is opened from the list
    // and looked up a second time once its presentation has run.
    if (!ask) {
        auto list = topOf<MessageViewController>(app);
        ASSERT_TRUE(list);
        list->askQuestion();
        app.advance(std::chrono::milliseconds(400));
        app.runPending();
        ask = std::dynamic_pointer_cast<content::NewMessageViewController>(app.presented());
    }
    ASSERT_TRUE(ask);
    ask->txtQuestion->setText("Soru");
    ask->btnSend->tap();
}

// The open survey's questions, opened again from the list when a reply without questions
// closed them (which sends "surveys/detail" itself); nullptr when it had to be opened.
std::shared_ptr<content::QuestionsViewController> shownSurvey(HostileAppTest& app) {
    if (auto survey = topOf<content::QuestionsViewController>(app))
        return survey;
    // Selecting the row only starts the opening, so the questions are not on top yet when nullptr
    // is returned. A caller that needs them advances the clock and looks again.
    if (auto games = topOf<content::GameViewController>(app))
        games->tblGame->selectRow({0, 0});
    return nullptr;
}

void openSurvey(HostileAppTest& app) {
    openScreen(app, content::GameViewController::kStoryboardIdentifier);
    // The list is on top here, so this selects its first survey and the returned nullptr is
    // expected.
    shownSurvey(app);
    app.advance(std::chrono::milliseconds(400));
    settle(app);
    ASSERT_TRUE(topOf<content::QuestionsViewController>(app));
}

// The closing row's button, brought into view first, as a person scrolls to it.
void tapClosingButton(HostileAppTest& app) {
    app.advance(std::chrono::milliseconds(400));  // a closing alert has gone
    auto detail = topOf<MessageDetailViewController>(app);
    ASSERT_TRUE(detail);
    // The closing row comes right after the messages: with three messages in rows 0 to 2, it is
    // row 3.
    const int closingRow = static_cast<int>(detail->arrMessages.size());
    detail->tblMessages->scrollToRow({0, closingRow});
    app.runPending();
    // Layout runs after the scroll so that the row now in view has a cell for cellForRow to
    // return.
    detail->tblMessages->layoutSubviews();
    auto closing = std::dynamic_pointer_cast<content::MessageMoreTableViewCell>(
        detail->tblMessages->cellForRow({0, closingRow}));
    ASSERT_TRUE(closing);
    ASSERT_FALSE(closing->buttonAction->isHidden()) << "the closing row has no button";
    // The row's button action, as its tap sends it.
    ASSERT_TRUE(closing->action);
    closing->action();
}

void answerFirstChoice(HostileAppTest& app) {
    app.advance(std::chrono::milliseconds(400));  // a closing alert has gone
    auto survey = shownSurvey(app);
    if (!survey) {
        app.advance(std::chrono::milliseconds(400));
        settle(app);
        survey = topOf<content::QuestionsViewController>(app);
    }
    ASSERT_TRUE(survey);
    // A refused answer keeps the question, and the choice of an earlier send may still be held.
    // The first choice is selected only when there is none, so it is not tapped twice.
    if (survey->arrAnswers.empty())
        survey->collAnswers->selectItem({0, 0});
    survey->submitQuestion();
}

// The id of the question the last deletion was asked for.
std::string& deletedQuestionId() {
    // Written by deleteFirstQuestion and read by firstQuestionDeleted. It holds the id as JSON
    // text, so a number 7 is kept as 7 and a string "7" with its quotes; both sides use dump(),
    // which makes them comparable whatever the id's type.
    static std::string id;
    return id;
}

// Swipes the first question away; a list that deletions have thinned is loaded again first
// (the stand-in keeps every question, so a reload brings them back).
void deleteFirstQuestion(HostileAppTest& app) {
    auto list = topOf<MessageViewController>(app);
    ASSERT_TRUE(list);
    // With two questions left the deletion goes straight ahead; with one left, the list is loaded
    // again and the swipe waits until at least two are back.
    if (list->arrMessages.size() < 2) {
        list->getMessages(false);
        ASSERT_TRUE(app.runUntil([&] { return list->arrMessages.size() >= 2; }));
    }
    // Noted before the swipe, because the deletion takes this question out of the list.
    deletedQuestionId() = list->arrMessages.front().value("id", json::Json()).dump();
    list->tblMessage->tapSwipeAction({0, 0}, "Sil");
}

// Searches by id, as another question moves to the front after a deletion. An empty list counts as
// deleted; a different screen on top does not.
bool firstQuestionDeleted(HostileAppTest& app) {
    auto list = topOf<MessageViewController>(app);
    if (!list)
        return false;
    for (const auto& question : list->arrMessages) {
        if (question.value("id", json::Json()).dump() == deletedQuestionId())
            return false;
    }
    return true;
}

// After a sent picture or a changed state the conversation asks for its messages again.
bool conversationReloaded(HostileAppTest& app) {
    return topOf<MessageDetailViewController>(app) &&
           !app.api().requestsFor("subject/messages").empty();
}

}  // namespace

// A case with nullopt leaves the answer to the demo's route, while the others name a fixed reply
// of their own.
std::vector<CommandCase> questionCommands() {
    using devserver::Reply;
    std::vector<CommandCase> cases;
    cases.push_back(
        {"QuestionList", "subjects", std::nullopt, true, openList,
         [](HostileAppTest& app) { topOf<MessageViewController>(app)->getMessages(false); },
         [](HostileAppTest& app) {
             return !topOf<MessageViewController>(app)->arrMessages.empty();
         }});
    cases.push_back({"QuestionDelete", "subject/delete", Reply::envelope(nullptr), true,
                     [](HostileAppTest& app) {
                         openList(app);
                         // The demo's own route refuses some deletions; the case's reply does not.
                         app.api().on("subject/delete", Reply::envelope(nullptr));
                     },
                     deleteFirstQuestion, firstQuestionDeleted});
    cases.push_back(
        {"Conversation", "subject/messages", std::nullopt, true, openConversation,
         [](HostileAppTest& app) { topOf<MessageDetailViewController>(app)->getMessages(); },
         [](HostileAppTest& app) {
             return !topOf<MessageDetailViewController>(app)->arrMessages.empty();
         }});
    cases.push_back({"ConversationText", "subject/message/send", Reply::envelope(nullptr), true,
                     openConversation,
                     [](HostileAppTest& app) {
                         auto detail = topOf<MessageDetailViewController>(app);
                         detail->txtMessage->setText("Teşekkürler");
                         detail->btnSend->tap();
                     },
                     [](HostileAppTest& app) {
                         // The send has just filled this field, so finding it empty shows that the
                         // screen took the reply.
                         return topOf<MessageDetailViewController>(app)->txtMessage->text().empty();
                     }});
    cases.push_back({"ConversationUpload", "subject/message/send", Reply::envelope(nullptr), true,
                     openConversationWithPicture, uploadPhoto, conversationReloaded});
    cases.push_back({"ConversationStatus", "subject/set-status", Reply::envelope(nullptr), true,
                     [](HostileAppTest& app) {
                         openConversation(app);
                         // The demo's own route would change the state; the case's reply keeps it.
                         app.api().on("subject/set-status", Reply::envelope(nullptr));
                     },
                     tapClosingButton, conversationReloaded});
    cases.push_back({"NewQuestion", "subject/add", std::nullopt, true, openList, askQuestion,
                     [](HostileAppTest& app) {
                         // The form closes once the question is accepted; while it is still
                         // presented, the case has not succeeded.
                         return !std::dynamic_pointer_cast<content::NewMessageViewController>(
                             app.presented());
                     }});
    cases.push_back(
        {"SurveyList", "surveys", std::nullopt, true,
         [](HostileAppTest& app) {
             openScreen(app, content::GameViewController::kStoryboardIdentifier);
         },
         [](HostileAppTest& app) { topOf<content::GameViewController>(app)->getGames(false); },
         [](HostileAppTest& app) {
             return !topOf<content::GameViewController>(app)->arrGames.empty();
         }});
    cases.push_back({"SurveyDetail", "surveys/detail", std::nullopt, true, openSurvey,
                     [](HostileAppTest& app) {
                         // No else is needed: when the survey was closed, shownSurvey selects its
                         // row, and that opening sends the command.
                         if (auto survey = shownSurvey(app))
                             survey->getQuestions();
                     },
                     [](HostileAppTest& app) {
                         auto survey = topOf<content::QuestionsViewController>(app);
                         return survey && !survey->arrQuestions.empty();
                     }});
    // A refused answer keeps the question, so every send finds the same one.
    cases.push_back({"SurveyAnswer", "surveys/submit",
                     Reply::json(200, {{"status", 400}, {"message", {{"text", "Hayır"}}}}), true,
                     [](HostileAppTest& app) {
                         openSurvey(app);
                         // Set after openSurvey, which installs the demo's survey routes; set
                         // earlier, this reply would be replaced by theirs.
                         app.api().on(
                             "surveys/submit",
                             Reply::json(200, {{"status", 400}, {"message", {{"text", "Hayır"}}}}));
                     },
                     answerFirstChoice,
                     [](HostileAppTest& app) {
                         auto survey = topOf<content::QuestionsViewController>(app);
                         // Still the first question of four: a survey that had moved on would no
                         // longer read "1/4".
                         return survey && survey->lblQuestionNumber->text() == "1/4";
                     }});
    return cases;
}

}  // namespace vlm::testing::hostile
