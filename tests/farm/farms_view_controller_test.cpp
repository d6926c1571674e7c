/*
 * Runs the farmer's fields screen inside the whole app against demo data held by the test server.
 * A test taps a card to open the editor, changes or deletes the field, and then checks both the
 * request sent and the cards after the reload. Because the demo keeps changes in memory, card
 * positions shift within a test: index 2 is the third field at first and the add card once a field
 * is deleted. Other tests replace a demo reply to see how refusals and dropped connections are
 * shown.
 */
#include "Velmorandi/farm/farms_view_controller.h"

#include <memory>
#include <string>

#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/farms_collection_view_cell.h"
#include "devserver/demo.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"
#include "tests/support/screen_text.h"

namespace vlm::testing {
namespace {

using devserver::Reply;
using farm::FarmsViewController;
using vlm::testing::PrintTo;
using widgets::FarmsCollectionViewCell;

// The HTTP status is 200 and the refusal is in the body's own status of 400, so the app has to
// read the body to notice it. Both the errors and the message can be null, which lets a case
// supply either one alone.
Reply refused(const json::Json& errors, const json::Json& message = nullptr) {
    return Reply::json(
        200, {{"status", 400}, {"data", nullptr}, {"message", message}, {"errors", errors}});
}

// The fields screen of a signed-in farmer, against the demo's fields (three, kept in the
// stand-in's memory, so a change shows at the next load) and its crop and product lists.
class FarmsViewControllerTest : public AppHarness {
  protected:
    // The demo replies and the stored user must be in place before launch(), which starts the app
    // as signed in. The final settle() lets the first load finish, so tests begin with the cards
    // filled. A failed ASSERT here keeps the test body from running with a null screen.
    void SetUp() override {
        AppHarness::SetUp();
        devserver::installSignInDemo(api().server());
        devserver::installFarmDemo(api().server());
        storeSignedInUser(userRecord("farmer", {0, 1}));
        launch();
        ASSERT_TRUE(shell::showAsContent(*menu(), FarmsViewController::kStoryboardIdentifier));
        ASSERT_EQ(topScreen(), FarmsViewController::kStoryboardIdentifier);
        screen = std::dynamic_pointer_cast<FarmsViewController>(content()->topViewController());
        ASSERT_TRUE(screen);
        settle();
    }

    void TearDown() override {
        screen.reset();
        AppHarness::TearDown();
    }

    // The cast gives null for a cell of another class, and callers use the result unchecked, so
    // pass only the index of a field card.
    std::shared_ptr<FarmsCollectionViewCell> card(int index) {
        return std::dynamic_pointer_cast<FarmsCollectionViewCell>(
            screen->collFarms->cellForItem({0, index}));
    }

    std::string cardsAsText() { return itemsAsText(*screen->collFarms); }

    void tapCard(int index) { screen->collFarms->selectItem({0, index}); }

    // Tapping the crop label opens the picker. The row found in arrPlants is used directly as the
    // item index, so the picker has to list crops in the order of that array. FAIL leaves only
    // this helper, not the test.
    void tapCrop(const std::string& name) {
        screen->lblFarm->tap();
        for (std::size_t row = 0; row < screen->arrPlants.size(); ++row) {
            if (screen->arrPlants[row]["name"] == name) {
                screen->collPlants->selectItem({0, static_cast<int>(row)});
                return;
            }
        }
        FAIL() << "no crop " << name;
    }

    // Taps a button that stores through the server and waits for the reply and the reload.
    void tapAndSettle(const std::shared_ptr<ui::Button>& button) {
        button->tap();
        // Checked before settle(), because the overlay has to be up as soon as the tap returns and
        // is gone again once the reply is handled.
        EXPECT_TRUE(ui::ProgressHUD::HUDForView(content()->view()));
        settle();
    }

    // The JSON body of the last "produce/set", without its bearer.
    std::string lastSaveBody() {
        // With no request or no JSON body, a plain text is returned, so the caller's comparison
        // fails readably instead of reading an empty optional. Callers compare the dumped text,
        // which makes the order of the keys matter as well as their values.
        auto request = api().lastRequestFor("produce/set");
        auto body = request ? request->jsonBody() : std::nullopt;
        if (!body)
            return "no produce/set";
        body->erase("bearer");
        return body->dump();
    }

    std::shared_ptr<FarmsViewController> screen;
};

TEST_F(FarmsViewControllerTest, ThreeFieldsShowTheirCardsTheAlertAndNoAddCard) {
    // Pictures arrive apart from the field list that settle() waited for, so the first two are
    // polled for. The third card has to show the default picture.
    EXPECT_TRUE(runUntil([&] {
        return !card(0)->imgBack->image().isEmpty() && !card(1)->imgBack->image().isEmpty();
    })) << "the field pictures did not load";
    EXPECT_FALSE(card(2)->imgBack->image().isEmpty()) << "no default picture";
    // A card's products are separated by line breaks too, so the first field takes up two lines
    // here and three cards make four lines.
    EXPECT_EQ(cardsAsText(),
              "Buğday | 120 dekar | Velora® 250 EC\nAgrosan 500 SC\n"
              "Mısır | 45.5 dekar | Tarvix® WG\n"
              "Ayçiçeği | 80 dekar | Zirai Ürün Seçilmedi");
    EXPECT_FALSE(screen->lblProductAlert->isHidden());
    EXPECT_EQ(screen->collFarms->frame().y, 32);
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(content()->view()));
    EXPECT_EQ(screen->arrPlants.size(), 6u);
    EXPECT_EQ(screen->arrProducts[0]["name"], "Velora® 250 EC");
    EXPECT_TRUE(screen->viewNewProduce->isHidden());
    EXPECT_FALSE(screenshot("farms").empty());
}

// The screen is laid out before the navigation sizes it under its bar: the field cards, moved
// down for the alert, and the product picker's buttons still end at the screen's bottom edge.
TEST_F(FarmsViewControllerTest, CardsAndProductPickerEndAtTheBottomOfTheScreenUnderTheBar) {
    const double screenHeight = screen->view()->bounds().height;
    ASSERT_LT(screenHeight, ui::Screen::main().bounds().height) << "not under the bar";
    const ui::Rect cards = screen->collFarms->frame();
    EXPECT_EQ(cards.y, 32);
    // The cards start at 32, so their height has to be the screen height less 32. Keeping the full
    // height after the move would push the end of the list 32 below the edge.
    EXPECT_EQ(cards.y + cards.height, screenHeight) << "the last card's end lies off the screen";

    tapCard(0);
    screen->lblProduct->tap();
    ASSERT_FALSE(screen->viewProduct->isHidden());
    EXPECT_EQ(screen->viewProduct->frame().height, screenHeight);
    for (const char* name : {"btnRemoveProducts", "btnAcceptProducts"}) {
        const ui::Rect button = screen->viewProduct->findByName(name)->frame();
        EXPECT_LE(button.y + button.height, screenHeight) << name << " is cut off";
        // The buttons may touch the bottom of the product list but not overlap it, or they would
        // cover its last rows.
        EXPECT_GE(button.y, screen->tblProducts->frame().y + screen->tblProducts->frame().height)
            << name << " lies over the list";
    }
    EXPECT_FALSE(screenshot("farms-product-picker").empty());
}

TEST_F(FarmsViewControllerTest, DeletingAFieldSendsItsIdAndBringsTheAddCardBack) {
    tapCard(2);
    EXPECT_EQ(screen->selectedProduceID, 103);
    // The navigation bar is blocked while the editor is open and has to work again once the
    // deletion closes it.
    EXPECT_FALSE(content()->navigationBar()->isUserInteractionEnabled());
    tapAndSettle(screen->btnDeleteProduce);

    auto request = api().lastRequestFor("produce/delete");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->queryValue("id"), "103");
    EXPECT_TRUE(screen->viewNewProduce->isHidden());
    EXPECT_TRUE(content()->navigationBar()->isUserInteractionEnabled());
    EXPECT_EQ(cardsAsText(),
              "Buğday | 120 dekar | Velora® 250 EC\nAgrosan 500 SC\n"
              "Mısır | 45.5 dekar | Tarvix® WG\n+ Yeni Tarla Ekle");
    // The alert goes away with the deleted field, and the cards move back from 32 to 0.
    EXPECT_TRUE(screen->lblProductAlert->isHidden());
    EXPECT_EQ(screen->collFarms->frame().y, 0);
}

TEST_F(FarmsViewControllerTest, AddingAFieldSendsCropSizeAndProductIds) {
    // With three fields there is no add card, so one field is deleted first and the add card takes
    // its place at index 2.
    tapCard(2);
    tapAndSettle(screen->btnDeleteProduce);
    tapCard(2);  // the add card
    EXPECT_EQ(screen->lblFarm->text(), "Ürün Seçiniz");
    tapCrop("Pamuk");
    // The decimal comma is deliberate: "12,5" has to be sent as the number 12.5 and appear on the
    // card as 12.5.
    screen->txtFarmSize->setText("12,5");
    screen->lblProduct->tap();
    screen->tblProducts->selectRow({0, 2});
    screen->viewProduct->findByName("btnAcceptProducts")->tap();
    EXPECT_FALSE(screenshot("farms-editor").empty());
    tapAndSettle(screen->btnNewProduce);

    // A new field is sent without an "id", unlike a changed one. Row 2 of the product list goes
    // out as product id 13.
    EXPECT_EQ(lastSaveBody(), R"({"produceId":"5","aps":[13],"range":12.5})");
    EXPECT_TRUE(screen->viewNewProduce->isHidden());
    EXPECT_EQ(screen->arrFarms.size(), 3u);
    // The text after the last line break is the whole new card only because it has a single
    // product. A second product would put a break inside the card.
    EXPECT_EQ(cardsAsText().substr(cardsAsText().rfind('\n') + 1),
              "Pamuk | 12.5 dekar | Agrosan 500 SC");
}

// A second tap before the reply sends nothing; once the reply has come the button works.
TEST_F(FarmsViewControllerTest, SecondTapOnSaveOrDeleteBeforeTheReplySendsOneRequest) {
    // The save runs first because it leaves the number of fields unchanged. The deletion then
    // removes the first field, so the tap on card 0 after the loop opens the one that followed it.
    for (const auto& [command, button] : {std::pair{"produce/set", screen->btnUpdateProduce},
                                          std::pair{"produce/delete", screen->btnDeleteProduce}}) {
        tapCard(0);
        // Counting from before the taps keeps requests sent earlier out of the comparison.
        const auto before = api().requestsFor(command).size();
        button->tap();
        button->tap();
        settle();
        EXPECT_EQ(api().requestsFor(command).size(), before + 1) << command;
    }
    tapCard(0);
    screen->btnUpdateProduce->tap();
    settle();
    // One save comes from the loop and one from the tap just above, so a button left blocked after
    // its first reply would give 1.
    EXPECT_EQ(api().requestsFor("produce/set").size(), 2u) << "the save sends again";
}

TEST_F(FarmsViewControllerTest, ChangingAFieldSendsItsIdAndShowsTheChange) {
    tapCard(0);
    EXPECT_EQ(screen->txtFarmSize->text(), "120");
    EXPECT_EQ(screen->lblProduct->text(), "Velora® 250 EC\nAgrosan 500 SC");
    screen->txtFarmSize->setText("150");
    tapAndSettle(screen->btnUpdateProduce);

    // The products were not touched, so both ids the editor was opened with, 11 and 13, have to be
    // sent back along with the new size.
    EXPECT_EQ(lastSaveBody(), R"({"id":"101","produceId":"1","aps":[11,13],"range":150})");
    EXPECT_TRUE(screen->viewNewProduce->isHidden());
    // Cutting at the first line break leaves only the first product of this card. Its second
    // product is on the next line.
    EXPECT_EQ(cardsAsText().substr(0, cardsAsText().find('\n')),
              "Buğday | 150 dekar | Velora® 250 EC");
}

// Closing the crop picker without a choice leaves no crop: nothing is checked here, the
// server's refusal is shown and the editor stays open with what it holds.
TEST_F(FarmsViewControllerTest, RefusedSaveShowsTheFirstErrorAndKeepsTheEditorOpen) {
    // Two errors are returned, and the alert has to show the one for produceId, which comes first.
    api().on("produce/set", refused({{"produceId", "Lütfen ürün seçiniz."},
                                     {"range", "Lütfen tarla büyüklüğünü giriniz."}}));
    tapCard(1);
    screen->lblFarm->tap();
    screen->viewPlant->findByName("btnClosePlants")->tap();
    EXPECT_EQ(screen->lblFarm->text(), "Ürün Seçiniz");
    tapAndSettle(screen->btnUpdateProduce);

    // The cleared crop is left out of the body altogether, while the id, product and size of the
    // field are still sent.
    EXPECT_EQ(lastSaveBody(), R"({"id":"102","aps":[12],"range":45.5})");
    EXPECT_EQ(alertAsText(), "Uyarı|Lütfen ürün seçiniz.|Tamam");
    EXPECT_FALSE(screen->viewNewProduce->isHidden());
    EXPECT_EQ(screen->txtFarmSize->text(), "45.5");
}

struct RefusedDeleteCase {
    std::string name;
    Reply reply;
    std::string alert;
};

class FarmsRefusedDeleteTest : public FarmsViewControllerTest,
                               public ::testing::WithParamInterface<RefusedDeleteCase> {};

TEST_P(FarmsRefusedDeleteTest, RefusedDeletionShowsTheServersTextAndChangesNothing) {
    api().on("produce/delete", GetParam().reply);
    // Taken before the tap, so the final comparison shows that a refused deletion leaves the cards
    // as they were.
    const std::string before = cardsAsText();
    tapCard(0);
    tapAndSettle(screen->btnDeleteProduce);

    EXPECT_EQ(alertAsText(), GetParam().alert);
    EXPECT_FALSE(screen->viewNewProduce->isHidden());
    EXPECT_EQ(cardsAsText(), before);
}

// The three cases follow the choice of alert text: an entry in errors is shown, a message is shown
// when errors is null, and a general text appears when there is neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, FarmsRefusedDeleteTest,
    ::testing::Values(RefusedDeleteCase{"Errors", refused({{"id", "Bu tarla silinemez."}}),
                                        "Uyarı|Bu tarla silinemez.|Tamam"},
                      RefusedDeleteCase{"MessageOnly", refused(nullptr, "Tarla bulunamadı."),
                                        "Uyarı|Tarla bulunamadı.|Tamam"},
                      RefusedDeleteCase{
                          "Nothing", refused(json::Json::object()),
                          "Uyarı|İşleminiz gerçekleştirilemedi, lütfen tekrar deneyiniz.|Tamam"}),
    CaseName{});

// Reloads directly through getFarms() with the connection dropped. The cards from the earlier load
// have to stay, since a failed reload brings nothing to replace them with.
TEST_F(FarmsViewControllerTest, FailedLoadHidesTheOverlayAndKeepsTheCards) {
    const std::string before = cardsAsText();
    api().on("farmer/produces", Reply::dropped());
    screen->getFarms();
    settle();
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(content()->view()));
    EXPECT_EQ(cardsAsText(), before);
}

}  // namespace
}  // namespace vlm::testing
