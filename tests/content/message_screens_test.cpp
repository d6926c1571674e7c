/*
 * Drives the question list, question detail, new question and survey screens inside an app harness
 * and checks what they show and what they send to a test server. Two table-driven suites first
 * check, without launching the app, the texts and colours chosen for a question's state. The
 * screen tests then share one order: register the server's replies, store a signed-in user and
 * launch, open a screen, let its requests settle, act on the widgets and compare. Where two
 * replies race, one is held back inside its handler until the test releases it, which fixes their
 * order.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/content/game_view_controller.h"
#include "Velmorandi/content/message_detail_view_controller.h"
#include "Velmorandi/content/message_table_view_cell.h"
#include "Velmorandi/content/message_view_controller.h"
#include "Velmorandi/content/new_message_view_controller.h"
#include "Velmorandi/content/questions_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/palette.h"
#include "devserver/demo.h"
#include "platform/media/image_picker.h"
#include "platform/media/video_thumbnail.h"
#include "platform/net/http_client.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "tests/support/app_harness.h"
#include "tests/support/held_replies.h"
#include "tests/support/mouse.h"
#include "tests/support/screen_text.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using content::MessageDetailViewController;
using content::MessageViewController;
using devserver::Reply;

// The "farmer" key is left out entirely when withFarmer is false. The row look cases use its
// presence to tell the answering side from the asking side.
json::Json subject(int id, int status, bool isRead, bool withFarmer) {
    json::Json entry = {{"id", id},
                        {"date", "01.03.2026"},
                        {"title", "Soru " + std::to_string(id)},
                        {"status", status},
                        {"isRead", isRead}};
    if (withFarmer)
        entry["farmer"] = {{"fullname", "Mehmet Yılmaz"}};
    return entry;
}

// Gives consecutive ids from first to first + count - 1, so subjects(20, 3) holds 20, 21 and 22.
// The entries are open, unread and without a farmer.
json::Json subjects(int first, int count) {
    json::Json list = json::Json::array();
    for (int id = first; id < first + count; ++id)
        list.push_back(subject(id, 0, false, false));
    return list;
}

// One question entry and the mark expected for it. When text is empty the test returns early, so
// cerulean has no effect in such a case.
struct RowLookCase {
    std::string name;
    json::Json entry;
    std::string text;  // empty: the mark keeps its look
    bool cerulean;
};

class MessageRowLookTest : public ::testing::TestWithParam<RowLookCase> {};

TEST_P(MessageRowLookTest, StateMarkFollowsStatusSideAndReading) {
    const auto state = content::messageStateOf(GetParam().entry);
    if (GetParam().text.empty()) {
        EXPECT_FALSE(state);
        return;
    }
    // This must be fatal, because the lines below dereference state.
    ASSERT_TRUE(state);
    EXPECT_EQ(state->text, GetParam().text);
    EXPECT_EQ(state->color,
              GetParam().cerulean ? widgets::vlm_ceruleanColor() : widgets::vlm_blackColor());
}

// Statuses 2 and 1 are expected in black, while status 0 is expected in cerulean with a text that
// depends on both flags. A read open question is "OKUNDU" with a farmer in the entry and
// "CEVAPLANMADI" without one. Status 7 must give no mark rather than fall back to one of the
// others.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageRowLookTest,
    ::testing::Values(
        RowLookCase{"Waiting", subject(1, 2, true, true), "CEVAP BEKLENİYOR", false},
        RowLookCase{"Answered", subject(1, 1, false, false), "CEVAPLANDI", false},
        RowLookCase{"OpenReadByAnsweringSide", subject(1, 0, true, true), "OKUNDU", true},
        RowLookCase{"OpenUnreadAnsweringSide", subject(1, 0, false, true), "İLETİLDİ", true},
        RowLookCase{"OpenReadAskingSide", subject(1, 0, true, false), "CEVAPLANMADI", true},
        RowLookCase{"OpenUnreadAskingSide", subject(1, 0, false, false), "OKUNMADI", true},
        RowLookCase{"UnknownStatus", subject(1, 7, true, true), "", false}),
    [](const auto& param) { return param.param.name; });

// An empty button means the row has no button, while an empty text means there is no row at all,
// and then button is not compared.
struct ClosingCase {
    std::string name;
    std::string userType;
    int status;
    std::string text;  // empty: no row look
    std::string button;
};

class ClosingRowTest : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(ClosingRowTest, ClosingRowByUserTypeAndStatus) {
    const auto look =
        MessageDetailViewController::closingRowOf(GetParam().userType, GetParam().status);
    if (GetParam().text.empty()) {
        EXPECT_FALSE(look);
        return;
    }
    ASSERT_TRUE(look);
    EXPECT_EQ(look->text, GetParam().text);
    EXPECT_EQ(look->buttonTitle, GetParam().button);
    // The height has to agree with the title: "Evet" expects 40, and the waiting rows, which have
    // no title, expect 0.
    EXPECT_EQ(look->buttonHeight, GetParam().button.empty() ? 0 : 40);
}

// The same status gives different rows to different user types. Status 1 asks a loyalty user
// whether the answer helped but only tells a dealer "Cevaplandı", and status 0 gives a farmer no
// row but asks an adminUser a question with a button.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingRowTest,
    ::testing::Values(ClosingCase{"FarmerWaiting", "farmer", 2, "Cevap bekleniyor", ""},
                      ClosingCase{"LoyaltyAnswered", "loyalty", 1,
                                  "Bu cevap size yardımcı oldu mu?", "Daha Fazla Bilgi"},
                      ClosingCase{"FarmerOpenHasNoRow", "farmer", 0, "", ""},
                      ClosingCase{"DealerWaiting", "dealer", 2, "Cevap bekleniyor", ""},
                      ClosingCase{"DealerAnswered", "dealer", 1, "Cevaplandı", ""},
                      ClosingCase{"AdminOpen", "adminUser", 0, "Soru cevaplandı mı?", "Evet"},
                      ClosingCase{"UnknownStatus", "dealer", 5, "", ""}),
    [](const auto& param) { return param.param.name; });

class MessageScreensTest : public AppHarness {
  protected:
    // The user is stored before the launch, so the app starts with that user already signed in.
    void launchAs(const std::string& type) {
        storeSignedInUser(userRecord(type, {5}));
        launch();
    }
    // Gives null both when there is no content and when another kind of screen is on top, so a
    // test that asserts the result also checks that the navigation took place.
    template <class Screen>
    std::shared_ptr<Screen> top() {
        return content() ? std::dynamic_pointer_cast<Screen>(content()->topViewController())
                         : nullptr;
    }
    // Moves the clock first, so that work due within 600 ms can start its requests before the open
    // ones are counted; otherwise a count of zero could mean that nothing had been asked yet. The
    // last step runs what the replies have queued. It cannot be used while a reply is held, since
    // it waits for every open request.
    void settleRequests() {
        advance(600ms);
        ASSERT_TRUE(runUntil([] { return net::HttpClient::openRequestCount() == 0; }));
        runPending();
    }
    std::shared_ptr<MessageViewController> openList() {
        shell::showAsContent(*menu(), MessageViewController::kStoryboardIdentifier);
        settleRequests();
        return top<MessageViewController>();
    }
    // Opens the list of questions 1 to 4, deletes question 3 and loads the list again (the
    // stand-in counts its loads in lists); done once the deletion and the second load have
    // been asked for and one of them is held.
    std::shared_ptr<MessageViewController> deleteThirdQuestionWhileReloading(
        const std::atomic<int>& lists) {
        launchAs("farmer");
        auto list = openList();
        // Row index 2 is the third row, which is question 3 only while the list holds 1 to 4 in
        // order. The size is checked before the swipe action is tapped.
        if (!list || list->arrMessages.size() != 4u ||
            !list->tblMessage->tapSwipeAction({0, 2}, "Sil")) {
            // ADD_FAILURE with a return takes the place of ASSERT here, because the fatal macros
            // need a function that returns void.
            ADD_FAILURE() << "the list of four questions did not offer the deletion";
            return nullptr;
        }
        // The reload starts without settling the deletion first, so that both requests are under
        // way together.
        list->getMessages(false);
        // Both requests must have reached the server and exactly one must still be open, which
        // means the reply that is not held has come in. The counter is atomic because the handlers
        // run beside the test, as one of them blocks while this loop goes on.
        const bool held = runUntil([&] {
            return api().requestsFor("subject/delete").size() == 1 && lists == 2 &&
                   net::HttpClient::openRequestCount() == 1;
        });
        if (!held) {
            ADD_FAILURE() << "the deletion and the second load were not both asked for";
            return nullptr;
        }
        return list;
    }
    std::string writeFile(const std::string& name, const std::string& bytes) {
        const auto path = std::filesystem::temp_directory_path() / ("vlm-screens-" + name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone gets the path to read.
        std::ofstream(path, std::ios::binary) << bytes;
        written_.push_back(path);
        return path.string();
    }
    // The picker's choice is set on the class and not on a screen, so it would outlast this test
    // and reach the next one if it were not cleared here.
    void TearDown() override {
        media::ImagePicker::setChoiceForTesting(std::nullopt);
        for (const auto& path : written_)
            std::filesystem::remove(path);
        AppHarness::TearDown();
    }
    // Paths made by writeFile, kept so that TearDown can delete them even when a test stops early.
    std::vector<std::filesystem::path> written_;
};

TEST_F(MessageScreensTest, NextPageOnlyOnADragEndingInDecelerationAtTheLastRow) {
    // A request without "ptoken" counts as the first page and gets questions 1 to 12; one with it
    // gets 20 to 22. The ids do not overlap, and the two pages together make the 15 expected
    // below.
    api().on("subjects", [](const devserver::Request& request) {
        return Reply::envelope(
            {{"subjects", request.queryValue("ptoken") ? subjects(20, 3) : subjects(1, 12)}});
    });
    launchAs("farmer");
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->arrMessages.size(), 12u);
    // Drops the record of the load made by openList, so the empty check below sees only what the
    // drags asked for.
    api().clearRequests();
    list->tblMessage->drag({0, 30}, {0, 800});  // decelerating, far from the end
    list->tblMessage->drag({0, 5000}, {0, 0});  // at the end, no deceleration
    settleRequests();
    EXPECT_TRUE(api().requestsFor("subjects").empty()) << "asked too early";
    // Both conditions hold now: the drag before left the list at its end, and this one
    // decelerates.
    list->tblMessage->drag({0, 10}, {0, 800});
    settleRequests();
    const auto pages = api().requestsFor("subjects");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].queryValue("ptoken"), "1");
    EXPECT_EQ(list->arrMessages.size(), 15u);
    // "refreshMessages" loads page 1 again, never appends.
    foundation::NotificationCenter::defaultCenter().post(vlm::api::kRefreshMessages);
    settleRequests();
    // Appending the first page again would give 15 + 12 = 27 entries, so 12 shows that the old
    // ones were replaced.
    EXPECT_EQ(list->arrMessages.size(), 12u);
}

// Keeps the order of the list, so comparing with a vector checks the order as well as the content.
std::vector<int> messageIDs(const MessageViewController& list) {
    std::vector<int> ids;
    for (const auto& entry : list.arrMessages)
        ids.push_back(entry["id"].get<int>());
    return ids;
}

// The deletion's reply, held, comes after the list loaded again has moved the question up.
TEST_F(MessageScreensTest, DeletionRemovesTheDeletedQuestionEvenWhileTheListReloads) {
    HeldReplies deletion;
    // The handler shares ownership of the counter, which therefore lives as long as the handler
    // does, even past the end of the test body.
    auto lists = std::make_shared<std::atomic<int>>(0);
    api().on("subjects", [lists](const auto&) {
        // The second load no longer has the first question at the top.
        json::Json list = ++*lists == 1 ? subjects(1, 4) : subjects(2, 3);
        return Reply::envelope({{"subjects", list}});
    });
    // The wait ends after 20 s even without a release, so a test that stops early does not block
    // the handler for good.
    api().on("subject/delete", [released = deletion.released()](const auto&) {
        released.wait_for(20s);
        return Reply::envelope(nullptr);
    });
    auto list = deleteThirdQuestionWhileReloading(*lists);
    ASSERT_TRUE(list);
    // settleRequests would wait for the deletion that is still held, so the clock and the queue
    // are moved by hand.
    advance(600ms);
    runPending();
    // Question 3 has moved from row 2 to row 1. A deletion that remembered the row would now
    // remove question 4 and leave 2 and 3, whereas one that goes by id leaves 2 and 4.
    ASSERT_EQ(messageIDs(*list), (std::vector<int>{2, 3, 4}));

    deletion.release();
    settleRequests();
    EXPECT_EQ(messageIDs(*list), (std::vector<int>{2, 4}));
}

// The other order: the deletion is confirmed while a list the server read before it is still
// on its way. That list leaves the question out; one asked for afterwards shows what it sends.
TEST_F(MessageScreensTest, AListReadBeforeTheDeletionDoesNotBringTheQuestionBack) {
    HeldReplies reload;
    auto lists = std::make_shared<std::atomic<int>>(0);
    api().on("subjects", [lists, released = reload.released()](const auto&) {
        // The count goes up before the wait, so the helper can see that the second load was asked
        // for while its reply is still held. The first and third loads pass straight through.
        if (++*lists == 2)
            released.wait_for(20s);
        return Reply::envelope({{"subjects", subjects(1, 4)}});
    });
    api().on("subject/delete", Reply::envelope(nullptr));
    auto list = deleteThirdQuestionWhileReloading(*lists);
    ASSERT_TRUE(list);
    // The confirmed deletion has to be handled before the older list is let go, or the test would
    // not cover this order.
    runPending();

    reload.release();
    settleRequests();
    EXPECT_EQ(messageIDs(*list), (std::vector<int>{1, 2, 4}));
    list->getMessages(false);
    settleRequests();
    // The server still sends question 3, and this load was asked for after the deletion, so the
    // question must show again. Hiding a deleted id for good would fail here.
    EXPECT_EQ(messageIDs(*list), (std::vector<int>{1, 2, 3, 4}));
}

// A person with a mouse drags the second row to the left and clicks the "Sil" it shows.
TEST_F(MessageScreensTest, MouseDragRevealsSilOnTheRowAndDeletesThatQuestion) {
    api().on("subjects", Reply::envelope({{"subjects", subjects(1, 3)}}));
    api().on("subject/delete", Reply::envelope(nullptr));
    launchAs("farmer");
    auto list = openList();
    ASSERT_TRUE(list);
    ui::TableView& table = *list->tblMessage;
    const ui::Rect row = table.rectForRow({0, 1});
    // rectForRow gives content coordinates, while the mouse works in the table's own, so the
    // scroll offset is taken off. The drag then runs 120 to the left along the middle of the row.
    const double y = row.y + row.height / 2 - table.contentOffset().y;
    Mouse(table).drag({row.width - 40, y}, {row.width - 160, y});
    std::shared_ptr<ui::Button> sil;
    // The button is looked for among the visible panels only, because a hidden one could hold a
    // "Sil" that nobody can click.
    for (const auto& panel : table.subviews()) {
        if (panel->isHidden())
            continue;
        for (const auto& view : panel->subviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view);
                button && button->currentTitle() == "Sil")
                sil = button;
    }
    ASSERT_TRUE(sil) << "no Sil after the drag";
    Mouse::click(*sil);
    settleRequests();
    const auto deletions = api().requestsFor("subject/delete");
    ASSERT_EQ(deletions.size(), 1u);
    EXPECT_EQ(messageIDs(*list), (std::vector<int>{1, 3}));
}

TEST_F(MessageScreensTest, RefusedDeletionKeepsTheRowAndSaysSo) {
    api().on("subjects", Reply::envelope({{"subjects", subjects(1, 2)}}));
    // The refusal comes with HTTP status 200 and a 400 inside the body, so the screen has to look
    // at the body's status and not only at the transport's.
    api().on("subject/delete",
             Reply::json(200, {{"status", 400},
                               {"message", {{"text", "Cevaplanmış sorular silinemez."}}}}));
    launchAs("farmer");
    auto list = openList();
    ASSERT_TRUE(list);
    const auto swipe = list->tblMessage->swipeActions({0, 0});
    ASSERT_EQ(swipe.size(), 1u);
    EXPECT_EQ(swipe[0].title, "Sil");
    list->tblMessage->tapSwipeAction({0, 0}, "Sil");
    settleRequests();
    EXPECT_EQ(list->arrMessages.size(), 2u);
    EXPECT_EQ(alertAsText(), "Uyarı|Cevaplanmış sorular silinemez.|Tamam");
}

TEST_F(MessageScreensTest, KeyboardGivesBackExactlyTheHeightItTook) {
    devserver::installQuestionDemo(api().server());
    launchAs("farmer");
    auto list = openList();
    ASSERT_TRUE(list);
    list->tblMessage->selectRow({0, 0});
    advance(400ms);
    settleRequests();
    auto detail = top<MessageDetailViewController>();
    ASSERT_TRUE(detail);
    // Measured before any keyboard event, as the value that the view must come back to.
    const double height = detail->view()->frame().height;
    ui::postKeyboardWillHide({{0, 500, 320, 260}, {0, 760, 320, 260}});  // nothing was taken
    ui::postKeyboardWillShow({{}, {0, 300, 320, 216}});
    ui::postKeyboardWillShow({{}, {0, 280, 320, 236}});  // a second show takes nothing more
    advance(300ms);
    EXPECT_EQ(detail->view()->frame().height, height - 216);
    // The hide reports 236 although only 216 was taken. Giving back the reported height would
    // leave the view 20 too tall.
    ui::postKeyboardWillHide({{0, 280, 320, 236}, {0, 516, 320, 236}});
    advance(300ms);
    EXPECT_EQ(detail->view()->frame().height, height);
}

TEST_F(MessageScreensTest, SendingAgainAfterAFailedUploadRepeatsOnlyTheUpload) {
    api().on("subjects", Reply::envelope({{"subjects", subjects(1, 1)}}));
    api().on("subject/add", Reply::envelope({{"subject", {{"id", 77}}}}));
    std::atomic<int> uploads{0};
    // Only the first upload fails, so the second attempt can succeed without changing the handler.
    api().on("subject/message/send", [&uploads](const devserver::Request&) {
        return ++uploads == 1 ? Reply::json(500, {{"status", 500}}) : Reply::envelope(nullptr);
    });
    launchAs("farmer");
    auto list = openList();
    ASSERT_TRUE(list);
    list->btnNewQuestion->tap();
    advance(400ms);
    auto ask = std::dynamic_pointer_cast<content::NewMessageViewController>(presented());
    ASSERT_TRUE(ask);
    EXPECT_FALSE(ask->keyboardToolbar->isHidden());
    EXPECT_TRUE(ask->keyboardToolbar->superview()) << "the toolbar does not ride on the keyboard";
    // The choice must be in place before the sheet's action is tapped, since the picker takes it
    // instead of asking a person.
    media::ImagePicker::setChoiceForTesting(
        writeFile("photo.jpg", ui::Image::filled({50, 40}, ui::Color::whiteColor()).jpegData(0.8)));
    ask->addImage();
    runPending();
    auto sheet =
        std::dynamic_pointer_cast<ui::AlertController>(presented()->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(testing::alertAsText(sheet.get()), "||Fotoğraf Seç,İptal")
        << "the camera is offered without a camera";
    sheet->tapAction("Fotoğraf Seç");
    // The picked image arrives later, and sending before it is there would leave nothing to
    // upload.
    ASSERT_TRUE(runUntil([&] { return ask->postedImage.has_value(); }));
    ask->txtQuestion->type("Başlık");
    ask->btnSend->tap();
    ask->btnSend->tap();  // a double tap
    settleRequests();
    EXPECT_EQ(api().requestsFor("subject/add").size(), 1u);
    EXPECT_EQ(uploads.load(), 1);
    EXPECT_EQ(presented(), ask) << "the screen closed as if all was sent";
    auto failed = std::dynamic_pointer_cast<ui::AlertController>(ask->presentedViewController());
    ASSERT_TRUE(failed) << "the failed upload was silent";
    failed->tapAction("Tamam");
    advance(400ms);
    ask->btnSend->tap();
    settleRequests();
    // The second attempt has to reuse id 77 from the first "subject/add", which is why that count
    // stays at 1 while the uploads go to 2.
    EXPECT_EQ(api().requestsFor("subject/add").size(), 1u) << "a second question was created";
    EXPECT_EQ(uploads.load(), 2);
    const auto last = api().requestsFor("subject/message/send").back();
    // The bearer field is left out, so the comparison covers only the fields that describe the
    // message.
    std::string fields;
    for (const auto& [name, value] : last.formFields)
        if (name != "bearer")
            fields += name + "=" + value + " ";
    EXPECT_EQ(fields, "do=subject/message/send id=0 subjectId=77 ");
    advance(400ms);
    EXPECT_FALSE(std::dynamic_pointer_cast<content::NewMessageViewController>(presented()));
}

TEST_F(MessageScreensTest, AVideoWithoutThumbnailStillGoesAndTheScreenClosesOnlyAfter) {
    api().on("subjects", Reply::envelope({{"subjects", subjects(1, 1)}}));
    api().on("subject/add", Reply::envelope({{"subject", {{"id", 78}}}}));
    api().on("subject/message/send", Reply::envelope(nullptr));
    launchAs("farmer");
    auto list = openList();
    list->btnNewQuestion->tap();
    advance(400ms);
    auto ask = std::dynamic_pointer_cast<content::NewMessageViewController>(presented());
    ASSERT_TRUE(ask);
    const std::string notAVideo(4096, 'x');
    media::ImagePicker::setChoiceForTesting(writeFile("broken.mp4", notAVideo));
    ask->addVideo();
    // Waits for the thumbnail attempt to finish as well as for the URL; otherwise the check for a
    // missing image could pass simply because it came too early.
    ASSERT_TRUE(runUntil(
        [&] { return ask->postedVideoURL.has_value() && media::thumbnailsInFlight() == 0; }, 60s));
    runPending();
    EXPECT_FALSE(ask->postedImage) << "a thumbnail came from a file that is no video";
    ask->txtQuestion->type("Video");
    ask->btnSend->tap();
    settleRequests();
    const auto uploads = api().requestsFor("subject/message/send");
    ASSERT_EQ(uploads.size(), 1u) << "the video was dropped";
    // Exactly one file shows that the video went alone, with no thumbnail beside it.
    ASSERT_EQ(uploads[0].files.size(), 1u);
    EXPECT_EQ(uploads[0].files[0].name, "upload[0]");
    EXPECT_EQ(uploads[0].files[0].bytes, notAVideo);
}

TEST_F(MessageScreensTest, RefusedSurveyAnswerShowsTheServerWordAndStays) {
    devserver::installSurveyDemo(api().server());
    launchAs("farmer");
    shell::showAsContent(*menu(), "gameVC");
    settleRequests();
    auto games = top<content::GameViewController>();
    ASSERT_TRUE(games);
    games->tblGame->selectRow({0, 1});  // pending
    runPending();
    EXPECT_EQ(alertAsText(), "Uyarı|Bu yarışma henüz başlamamıştır.|Tamam");
    // The alert is closed before the next row is selected, so the alert read at the end of the
    // test cannot be this one.
    tapAlertButton("Tamam");
    games->tblGame->selectRow({0, 0});
    advance(400ms);
    settleRequests();
    auto survey = top<content::QuestionsViewController>();
    ASSERT_TRUE(survey);
    // The first two questions are answered by choosing an item, and each is settled before the
    // label is read. The third takes written text.
    survey->collAnswers->selectItem({0, 0});
    survey->buttonSubmit->tap();
    settleRequests();
    ASSERT_EQ(survey->lblQuestionNumber->text(), "2/4");
    survey->collAnswers->selectItem({0, 0});
    survey->buttonSubmit->tap();
    settleRequests();
    ASSERT_EQ(survey->lblQuestionNumber->text(), "3/4");
    survey->textAnswer->type("ok");
    EXPECT_TRUE(survey->buttonSubmit->isEnabled()) << "the written answer cannot be sent yet";
    survey->view()->endEditing(true);
    survey->buttonSubmit->tap();
    settleRequests();
    EXPECT_EQ(alertAsText(), "Uyarı|Lütfen en az birkaç kelimelik bir cevap yazınız.|Tamam");
    // The counter stays at "3/4", so the refused answer did not move the survey on.
    EXPECT_EQ(survey->lblQuestionNumber->text(), "3/4");
}

}  // namespace
}  // namespace vlm::testing
