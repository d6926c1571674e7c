/*
 * Walks one long story through the demo: a farmer asks a question with a picture, answers in the
 * conversation, finishes a survey and reads draw results, then a dealer closes the same question.
 * The steps share one running app and one demo server, so their order matters: the dealer's part
 * looks up the question the farmer created by its title. Checks look both at the screens and at
 * the requests the demo recorded. The fixture supplies a generated JPEG as the picker's choice, so
 * no real library is needed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/content/answer_collection_view_cell.h"
#include "Velmorandi/content/game_view_controller.h"
#include "Velmorandi/content/message_detail_cells.h"
#include "Velmorandi/content/message_detail_view_controller.h"
#include "Velmorandi/content/message_view_controller.h"
#include "Velmorandi/content/new_message_view_controller.h"
#include "Velmorandi/content/questions_view_controller.h"
#include "Velmorandi/content/result_view_controller.h"
#include "Velmorandi/content/score_table_view_cell.h"
#include "Velmorandi/shell/left_menu_view_controller.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/root_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/palette.h"
#include "app/app_start.h"
#include "platform/media/image_picker.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "tests/support/demo_walk.h"
#include "tests/support/screen_text.h"
#include "tests/support/web_paint.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;

// The questions and surveys of the demo as `make run` serves them, walked as a person would:
// a farmer asks with a picture, follows and answers the conversation, takes a survey to its
// end and reads the draw results; a dealer then closes the question.
class DemoWalkQuestionsTest : public DemoWalk {
  protected:
    void SetUp() override {
        DemoWalk::SetUp();
        picture_ = std::filesystem::temp_directory_path() / "vlm-walk-tarla.jpg";
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file, so the picture is complete on disk before the picker gets its path. It
        // is a real encoded JPEG because the upload is decoded again later in the walk.
        std::ofstream(picture_, std::ios::binary)
            << ui::Image::filled({320, 240}, ui::Color::rgb255(120, 185, 48)).jpegData(0.9);
        media::ImagePicker::setChoiceForTesting(picture_.string());
    }
    void TearDown() override {
        // The choice is set through a static call and would outlive this fixture, so it is reset
        // before the file it points to is removed.
        media::ImagePicker::setChoiceForTesting(std::nullopt);
        std::filesystem::remove(picture_);
        DemoWalk::TearDown();
    }

    // Hides the base class's version in order to close whatever is presented over the first screen
    // after signing in. Without that, a dialog could still cover the screen the walk goes on with.
    void signIn(const std::string& number) {
        DemoWalk::signIn(number);
        closePresented();
    }

    // Jumps straight to a scene by its identifier instead of going through the menu. Anything
    // presented is closed first so that it does not stay above the new content.
    void open(const std::string& scene) {
        closePresented();
        shell::showAsContent(*root(), scene);
        settle();
        wait();
    }

    // Chooses "Fotoğraf Seç" on the photo sheet that is up.
    void choosePhotoFromLibrary() {
        // A failed ASSERT here leaves only this helper, not the test that called it. Callers
        // therefore check the effect themselves, as with postedImage on the new question.
        auto sheet = presentedOnTop<ui::AlertController>();
        ASSERT_TRUE(sheet) << "no photo sheet";
        EXPECT_EQ(alertAsText(sheet.get()).find("Fotoğraf Çek"), std::string::npos)
            << "the camera is offered on a machine without one";
        ASSERT_TRUE(sheet->tapAction("Fotoğraf Seç"));
        wait();
    }

    void shoot(const std::string& name) {
        const auto folder = std::filesystem::path(VLM_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        // An EXPECT, so a screenshot that fails marks the test as failed but lets the walk
        // continue.
        EXPECT_TRUE(
            grabWhenPainted(*started_.launched.window, (folder / (name + ".png")).string()));
    }

    // Gives the index of the first question with this title, which doubles as its table row, or -1
    // when there is none. An entry without a title counts as an empty one. Callers must reject -1
    // before using it as a row.
    int rowOfQuestion(content::MessageViewController& list, const std::string& title) {
        for (std::size_t i = 0; i < list.arrMessages.size(); ++i)
            if (list.arrMessages[i].value("title", "") == title)
                return static_cast<int>(i);
        return -1;
    }

    std::filesystem::path picture_;
};

TEST_F(DemoWalkQuestionsTest, FarmerAsksWithAPictureAnswersAndTakesASurveyThenADealerCloses) {
    ASSERT_TRUE(top<shell::LoginViewController>());
    signIn("05550000001");

    // The question list, and the new question with a picture.
    open("messageVC");
    auto list = top<content::MessageViewController>();
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->arrMessages.empty());
    EXPECT_FALSE(list->btnNewQuestion->isHidden());
    shoot("questions_list");
    list->btnNewQuestion->tap();
    wait();
    auto ask = presentedOnTop<content::NewMessageViewController>();
    ASSERT_TRUE(ask);
    ask->txtQuestion->type("Fidelerde beyaz lekeler");
    ask->txtDescription->type("Fidelerin alt yapraklarında beyaz lekeler var.");
    ask->btnPhoto->tap();
    wait();
    choosePhotoFromLibrary();
    ASSERT_TRUE(ask->postedImage);
    shoot("new_question");
    ask->btnSend->tap();
    // Longer than the default wait, because this one tap leads to two requests: one that adds the
    // subject and one that uploads the picture to it.
    wait(3s);
    EXPECT_FALSE(presentedOnTop<content::NewMessageViewController>()) << "the screen stayed";

    const auto added = demo().requestsFor("subject/add");
    ASSERT_EQ(added.size(), 1u);
    const auto uploads = demo().requestsFor("subject/message/send");
    ASSERT_EQ(uploads.size(), 1u);
    std::string fields;
    for (const auto& [name, value] : uploads[0].formFields)
        fields += name + " ";
    // Compares the field names only, since values such as the token and the ids belong to the run.
    // A missing, extra or reordered field changes the joined string and fails.
    EXPECT_EQ(fields, "bearer do id subjectId ");
    ASSERT_EQ(uploads[0].files.size(), 1u);
    EXPECT_EQ(uploads[0].files[0].name, "upload[0]");
    // Reads back the bytes the demo server stored and decodes them, so a truncated or damaged
    // upload is caught even though the request itself arrived.
    std::ifstream stored(uploads[0].files[0].storedPath, std::ios::binary);
    const std::string jpeg((std::istreambuf_iterator<char>(stored)),
                           std::istreambuf_iterator<char>());
    EXPECT_FALSE(ui::Image::fromData(jpeg).isEmpty()) << "the uploaded picture does not decode";

    // The list shows it; the conversation shows the picture; a text answer goes in.
    wait();
    list = top<content::MessageViewController>();
    ASSERT_TRUE(list);
    const int row = rowOfQuestion(*list, "Fidelerde beyaz lekeler");
    ASSERT_GE(row, 0) << "the new question is not in the list";
    list->tblMessage->selectRow({0, row});
    wait(2s);
    auto conversation = top<content::MessageDetailViewController>();
    ASSERT_TRUE(conversation);
    ASSERT_EQ(conversation->arrMessages.size(), 1u);
    auto pictureCell = std::dynamic_pointer_cast<content::MessageOutgoingMediaTableViewCell>(
        conversation->tblMessages->cellForRow({0, 0}));
    ASSERT_TRUE(pictureCell) << "the picture is not an outgoing picture";
    // The cell exists before its picture has been loaded, so this runs the loop until the image is
    // there rather than checking once.
    EXPECT_TRUE(runUntil([&] { return !pictureCell->imgPhoto->image().isEmpty(); }));
    shoot("conversation_picture");
    conversation->txtMessage->type("Fotoğrafı ekledim, teşekkürler.");
    conversation->btnSend->tap();
    // The second tap comes without a wait in between, so the first send has had no time to finish.
    conversation->btnSend->tap();
    wait(2s);
    // Two is the earlier picture upload plus this one text answer; if both taps had sent, the
    // count would be three.
    EXPECT_EQ(demo().requestsFor("subject/message/send").size(), 2u) << "a double tap sent twice";
    ASSERT_EQ(conversation->arrMessages.size(), 2u);
    EXPECT_EQ(conversation->txtMessage->text(), "");

    // A survey to its end with every kind of question.
    open("gameVC");
    auto games = top<content::GameViewController>();
    ASSERT_TRUE(games);
    // Rows 0 and 2 are selected in this walk, so a shorter list must stop the test here.
    ASSERT_GE(games->arrGames.size(), 4u);
    games->tblGame->selectRow({0, 0});
    wait(2s);
    auto survey = top<content::QuestionsViewController>();
    ASSERT_TRUE(survey);
    EXPECT_EQ(survey->lblQuestionNumber->text(), "1/4");
    survey->collAnswers->selectItem({0, 0});
    survey->collAnswers->selectItem({0, 1});
    shoot("survey_question");
    survey->buttonSubmit->tap();
    wait();
    EXPECT_EQ(survey->lblQuestionNumber->text(), "2/4");
    survey->collAnswers->selectItem({0, 2});
    // The fourth item of this question is a cell with its own text field. Both the cast and the
    // field are checked, because an ordinary answer cell could lack the field.
    auto textCell = std::dynamic_pointer_cast<content::AnswerCollectionViewCell>(
        survey->collAnswers->cellForItem({0, 3}));
    ASSERT_TRUE(textCell && textCell->textAnswer) << "no own-answer text cell";
    textCell->textAnswer->type("Komşu çiftçilerden");
    survey->view()->endEditing(true);
    survey->buttonSubmit->tap();
    wait();
    EXPECT_EQ(survey->lblQuestionNumber->text(), "3/4");
    survey->buttonSubmit->tap();  // still disabled: nothing written
    wait();
    // The number not moving is the proof that the tap on the disabled button did nothing; once
    // text is typed, the same tap leads on to 4/4.
    EXPECT_EQ(survey->lblQuestionNumber->text(), "3/4");
    survey->textAnswer->type("Hava durumu bildirimleri");
    survey->view()->endEditing(true);
    survey->buttonSubmit->tap();
    wait();
    EXPECT_EQ(survey->lblQuestionNumber->text(), "4/4");
    EXPECT_EQ(survey->buttonSubmit->titleForState(ui::ControlState::Normal), "Onayla");
    survey->buttonAddPhoto->tap();
    wait();
    choosePhotoFromLibrary();
    survey->buttonSubmit->tap();
    wait();
    ASSERT_FALSE(survey->viewResult->isHidden()) << "no score shown";
    // The four questions all count as right, the typed answers and the photo included, so 4 right
    // and 0 wrong add up to the 4 in "4/4".
    EXPECT_EQ(survey->lblResultTrue->text(), "4 Doğru");
    EXPECT_EQ(survey->lblResultFalse->text(), "0 Yanlış");
    shoot("survey_result");
    survey->closeResult();
    wait();

    // The draw results of the ended survey: the demo farmer among the winners.
    games = top<content::GameViewController>();
    ASSERT_TRUE(games);
    games->tblGame->selectRow({0, 2});
    wait(2s);
    auto results = top<content::ResultViewController>();
    ASSERT_TRUE(results);
    ASSERT_EQ(results->arrScores.size(), 3u);
    EXPECT_FALSE(results->lblCongrats->isHidden());
    // Rows count from zero and places from one, so row 1 is the entry labelled "2.". The text
    // colour is checked as well, because it marks the farmer's own entry.
    auto own = std::dynamic_pointer_cast<content::ScoreTableViewCell>(
        results->tblScores->cellForRow({0, 1}));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->lblName->text(), "Mehmet Yılmaz");
    EXPECT_EQ(own->lblName->textColor(), widgets::vlm_ceruleanColor());
    EXPECT_EQ(own->lblOrder->text(), "2.");
    shoot("draw_results");

    // The dealer opens the same question and closes it.
    signOut();
    signIn("05550000002");
    // The list is expected without a call to open(), since it is the screen a dealer lands on
    // after signing in.
    list = top<content::MessageViewController>();
    ASSERT_TRUE(list) << "the dealer's first screen is not the question list";
    wait();
    EXPECT_TRUE(list->btnNewQuestion->isHidden());
    // The row is looked up again for the dealer's list instead of reusing the farmer's, as the two
    // lists need not have the same order.
    const int dealerRow = rowOfQuestion(*list, "Fidelerde beyaz lekeler");
    ASSERT_GE(dealerRow, 0);
    list->tblMessage->selectRow({0, dealerRow});
    wait(2s);
    conversation = top<content::MessageDetailViewController>();
    ASSERT_TRUE(conversation);
    // The closing row comes right after the messages, so its index equals their count: with two
    // messages in rows 0 and 1 it is row 2.
    auto closing = std::dynamic_pointer_cast<content::MessageMoreTableViewCell>(
        conversation->tblMessages->cellForRow(
            {0, static_cast<int>(conversation->arrMessages.size())}));
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->labelQuestion->text(), "Soru cevaplandı mı?");
    closing->buttonAction->tap();
    wait(2s);
    // The cell is fetched again after the reply, because the table may have replaced the one that
    // was tapped. The row is worked out anew from the current message count.
    closing = std::dynamic_pointer_cast<content::MessageMoreTableViewCell>(
        conversation->tblMessages->cellForRow(
            {0, static_cast<int>(conversation->arrMessages.size())}));
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->labelQuestion->text(), "Cevaplandı");
    EXPECT_TRUE(closing->buttonAction->isHidden());
}

}  // namespace
}  // namespace vlm::testing
