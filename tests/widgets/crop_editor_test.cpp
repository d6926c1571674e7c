/*
 * Checks the crop field editor in three ways: on the app's sign-in screen, on a bare host screen
 * with either configuration, and through its value functions fed from tables of cases. The screen
 * cases set up server replies first, work the panel through a driver, and then read back the
 * stored JSON, the labels and the hidden flags. The bare host supplies the outlets and lists and
 * records what the editor hands over to be saved, which shows that one configuration keeps fields
 * in the local list while the other passes them to its delegate.
 */
#include "Velmorandi/widgets/crop_editor.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Velmorandi/api/register_farmer_request.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/widgets/crop_editor_values.h"
#include "Velmorandi/widgets/farms_collection_view_cell.h"
#include "devserver/demo.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"
#include "tests/support/crop_editor_driver.h"

namespace vlm::testing {
namespace {

using devserver::Reply;
using shell::LoginViewController;
using vlm::testing::PrintTo;
using widgets::CropEditor;

// Five products, the first with the trademark markup, so a fourth choice can be tried.
json::Json fiveProducts() {
    // The first name is shown as "Velora® 250 EC", and the cases pick it by that text, not by the
    // markup.
    return json::Json::array({{{"id", 11}, {"name", "Velora<sup>&reg;</sup> 250 EC"}},
                              {{"id", 12}, {"name", "Tarvix WG"}},
                              {{"id", 13}, {"name", "Agrosan 500 SC"}},
                              {{"id", 14}, {"name", "Nemora 40 SL"}},
                              {{"id", 15}, {"name", "Korvin 10 EC"}}});
}

// The editor on the sign-in screen, in the farmer's fields step of the registration.
class CropEditorTest : public AppHarness {
  protected:
    void SetUp() override {
        AppHarness::SetUp();
        // The replies are in place before the app starts, so the lists the editor asks for come
        // from here.
        devserver::installSignInDemo(api().server());
        api().on("produce/aps", Reply::envelope({{"aps", fiveProducts()}}));
        launch();
        settle();
        ASSERT_EQ(topScreen(), "loginVC");
        screen = std::dynamic_pointer_cast<LoginViewController>(content()->topViewController());
        // A fatal failure in SetUp makes the test body be skipped, so no case runs with a null
        // screen or driver.
        ASSERT_TRUE(screen);
        showFieldsStep();
        advanceAndSettle(std::chrono::seconds(1));  // the terms text's overlay goes
        driver = std::make_unique<EditorDriver>(*screen, *screen);
    }

    void TearDown() override {
        // The driver was built from the screen, so it goes first, and both go before the harness
        // is taken down.
        driver.reset();
        screen.reset();
        AppHarness::TearDown();
    }

    // The wizard's steps before the fields are not what these cases are about: the fields
    // step is shown as the wizard shows it for a farmer.
    void showFieldsStep() {
        screen->viewLogin->setHidden(true);
        screen->viewRegister->setHidden(false);
        for (const auto& step : {screen->viewRegisterPhone, screen->viewRegisterCode,
                                 screen->viewRegisterInfo, screen->bayiBilgileriView})
            step->setHidden(true);
        screen->viewRegisterFarm->setHidden(false);
        screen->ciftciTarlaView->setHidden(false);
    }

    // The add card counts too while it is there: one field gives 2, three fields give 3.
    int cardCount() { return screen->collFarms->numberOfItems(0); }

    std::shared_ptr<LoginViewController> screen;
    std::unique_ptr<EditorDriver> driver;
};

TEST_F(CropEditorTest, AddedFieldKeepsCropProductsAndSizeAndShowsItsCard) {
    driver->addField("Mısır", "25", {"Velora® 250 EC", "Agrosan 500 SC"});

    EXPECT_TRUE(alertAsText().empty()) << alertAsText();
    EXPECT_TRUE(screen->viewNewProduce->isHidden());
    ASSERT_EQ(screen->arrFarms.size(), 1u);
    // The entry is compared as text, so the order of its keys matters as well. Products keep their
    // id with the cleaned name, and the crop is stored as its id, 3, beside its name.
    EXPECT_EQ(screen->arrFarms[0].dump(),
              R"({"range":"25","aps":[{"id":11,"name":"Velora® 250 EC"},)"
              R"({"id":13,"name":"Agrosan 500 SC"}],"produceId":3,"name":"Mısır"})");
    // One field makes two cards: the field at index 0 and the add card at index 1.
    ASSERT_EQ(cardCount(), 2);
    auto card = std::dynamic_pointer_cast<widgets::FarmsCollectionViewCell>(
        screen->collFarms->cellForItem({0, 0}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->lblFarm->text(), "Mısır");
    EXPECT_EQ(card->lblFarmSize->text(), "25 dekar");
    EXPECT_EQ(card->lblProducts->text(), "Velora® 250 EC\nAgrosan 500 SC");
    EXPECT_EQ(screen->collFarms->cellForItem({0, 1})->reuseIdentifier(), CropEditor::kNewFarmCell);
    EXPECT_FALSE(screenshot("crop-editor-signin-fields").empty());
}

TEST_F(CropEditorTest, PanelsShowTheirChoices) {
    driver->tapAddCard();
    // The parts are crop, size and products. The size is still empty, hence the two bars side by
    // side; the other two show their prompts.
    EXPECT_EQ(driver->shownTexts(), "Ürün Seçiniz||Zirai Ürün Seçiniz");
    EXPECT_FALSE(screen->btnNewProduce->isHidden());
    EXPECT_TRUE(screen->btnUpdateProduce->isHidden() && screen->btnDeleteProduce->isHidden());
    EXPECT_FALSE(screenshot("crop-editor-signin-panel").empty());
    screen->lblFarm->tap();
    EXPECT_FALSE(screenshot("crop-editor-signin-crops").empty());
    // The crop list is closed again before the product list is opened for its own picture.
    screen->viewPlant->findByName("btnClosePlants")->tap();
    screen->lblProduct->tap();
    driver->tapProduct("Tarvix WG");
    EXPECT_FALSE(screenshot("crop-editor-signin-products").empty());
}

// A field with three products: the most there may be, in the order chosen.
TEST_F(CropEditorTest, FourthProductIsIgnoredAndChosenProductIsUnchosen) {
    driver->tapAddCard();
    screen->lblProduct->tap();
    for (const auto* name : {"Tarvix WG", "Agrosan 500 SC", "Nemora 40 SL", "Korvin 10 EC"})
        driver->tapProduct(name);
    // Three names were taken; the fourth tap, on Korvin 10 EC, left no trace.
    EXPECT_EQ(screen->arrSelectedProducts.dump(),
              R"(["Tarvix WG","Agrosan 500 SC","Nemora 40 SL"])");
    // Giving back the middle product frees a place. The next one is added at the end, not in the
    // gap, so the order stays that of choosing.
    driver->tapProduct("Agrosan 500 SC");
    driver->tapProduct("Velora® 250 EC");
    EXPECT_EQ(screen->arrSelectedProducts.dump(),
              R"(["Tarvix WG","Nemora 40 SL","Velora® 250 EC"])");
    // The underline marks a chosen product. Rows follow the server's list, so row 0 is Velora, now
    // chosen, and row 2 is Agrosan, just given back.
    const auto* shown = screen->tblProducts->cellForRow({0, 0})->textLabel()->attributedText();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->attributesAt(0).underline);
    EXPECT_FALSE(screen->tblProducts->cellForRow({0, 2})
                     ->textLabel()
                     ->attributedText()
                     ->attributesAt(0)
                     .underline);

    // Accepting writes the choice to the label, one name per line, in the order chosen and not in
    // that of the rows.
    screen->viewProduct->findByName("btnAcceptProducts")->tap();
    EXPECT_EQ(screen->lblProduct->text(), "Tarvix WG\nNemora 40 SL\nVelora® 250 EC");
}

TEST_F(CropEditorTest, TappingTheChosenCropClearsTheChoice) {
    driver->tapAddCard();
    driver->tapCrop("Arpa");
    EXPECT_EQ(screen->lblFarm->text(), "Arpa");
    EXPECT_TRUE(screen->viewPlant->isHidden());
    // A second tap on the same crop undoes the first: the label returns to its prompt and the
    // index to -1, which means no crop.
    driver->tapCrop("Arpa");
    EXPECT_EQ(screen->lblFarm->text(), "Ürün Seçiniz");
    EXPECT_EQ(screen->selectedPlantIndex, -1);
}

TEST_F(CropEditorTest, ThreeFieldsHideTheAddCardAndDeletingOneBringsItBack) {
    driver->addField("Buğday", "10");
    driver->addField("Arpa", "20");
    driver->addField("Mısır", "30");
    ASSERT_EQ(screen->arrFarms.size(), 3u);
    // The count is 3 here and again after the deletion, for different reasons: now three fields
    // without the add card, later two fields with it. The cell's identifier below tells the two
    // apart.
    EXPECT_EQ(cardCount(), 3);

    driver->tapCard(1);
    // This holds the index of the tapped card, not a crop id: Arpa's crop id is 2.
    EXPECT_EQ(screen->selectedProduceID, 1);
    screen->btnDeleteProduce->tap();
    EXPECT_TRUE(screen->viewNewProduce->isHidden());
    ASSERT_EQ(screen->arrFarms.size(), 2u);
    // The third field has moved up into the deleted one's place.
    EXPECT_EQ(screen->arrFarms[1]["range"], "30");
    EXPECT_EQ(cardCount(), 3);
    EXPECT_EQ(screen->collFarms->cellForItem({0, 2})->reuseIdentifier(), CropEditor::kNewFarmCell);
}

// An edited field reads as an added one: its crop under produceId and name, its products
// always present; the registration body carries both the same way.
TEST_F(CropEditorTest, EditedFieldCarriesItsCropAsAnAddedFieldDoes) {
    driver->addField("Buğday", "12");
    driver->addField("Pamuk", "40", {"Tarvix WG"});

    driver->tapCard(0);
    // Tapping a card fills the panel from its field, and the update button takes the place of the
    // add button.
    EXPECT_EQ(driver->shownTexts(), "Buğday|12|Zirai Ürün Seçiniz");
    EXPECT_FALSE(screen->btnUpdateProduce->isHidden());
    EXPECT_TRUE(screen->btnNewProduce->isHidden());
    driver->tapCrop("Arpa");
    screen->txtFarmSize->setText("15");
    screen->btnUpdateProduce->tap();

    EXPECT_TRUE(alertAsText().empty()) << alertAsText();
    // No product was ever chosen, yet the changed entry has an empty "aps"; a field added without
    // products is stored with no such key.
    EXPECT_EQ(screen->arrFarms[0].dump(), R"({"range":"15","aps":[],"produceId":2,"name":"Arpa"})");
    api::RegisterFarmerRequest request;
    request.arrFields = screen->arrFarms;
    // The request cuts each product down to its id, so Tarvix WG is sent as 12, while the stored
    // list keeps id and name.
    EXPECT_EQ(request.dictionaryRepresentation()["fields"].dump(),
              R"([{"range":"15","aps":[],"produceId":2,"name":"Arpa"},)"
              R"({"range":"40","aps":[12],"produceId":5,"name":"Pamuk"}])");
}

struct FieldCheckCase {
    std::string name;
    std::string crop;  // empty: no crop chosen
    // Text as typed, because "0" and "00" are judged differently.
    std::string size;
    std::string alert;  // empty: the field is kept
};

enum class Step { Add, Edit };

// Each check, for a new field and for a field being changed (whose entry keeps its empty
// product list).
class CropEditorCheckTest : public ::testing::TestWithParam<std::tuple<FieldCheckCase, Step>> {};

TEST_P(CropEditorCheckTest, FieldIsKeptOnlyWhenItPassesTheChecks) {
    const auto& [tested, step] = GetParam();
    const json::Json plants =
        json::Json::array({{{"id", 2}, {"name", "Arpa"}}, {{"id", 3}, {"name", "Mısır"}}});
    // With no crop chosen the draft gets the prompt in place of a name, as the label would read,
    // so the check has to tell the prompt from a real crop.
    const auto draft =
        widgets::makeDraft(tested.size, json::Json::array(), fiveProducts(),
                           tested.crop.empty() ? widgets::kChooseCropText : tested.crop, plants);

    const auto failure = widgets::fieldCheckFailure(draft);
    // A refused draft ends the case here, so entries are built only from drafts that passed.
    if (!tested.alert.empty()) {
        EXPECT_EQ(failure, tested.alert);
        return;
    }
    EXPECT_EQ(failure, std::nullopt);
    const auto entry = widgets::localFieldEntry(draft, step == Step::Edit);
    EXPECT_EQ(entry["range"], tested.size);
    EXPECT_EQ(entry["name"], tested.crop);
    // The draft has no products, so "aps" can only come from the edit flag.
    EXPECT_EQ(entry.contains("aps"), step == Step::Edit);
}

// Six cases by two steps make twelve tests. The upper bound is inclusive: 10000 is kept and 10001
// refused. "00" is kept although its number is zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, CropEditorCheckTest,
    ::testing::Combine(
        ::testing::Values(FieldCheckCase{"NoCrop", "", "12", "Ürün seçmediniz."},
                          FieldCheckCase{"EmptySize", "Arpa", "", "Tarla büyüklüğünü girmediniz."},
                          FieldCheckCase{"Zero", "Arpa", "0", "Tarla büyüklüğünü girmediniz."},
                          FieldCheckCase{"AboveTenThousand", "Arpa", "10001",
                                         "Tarla büyüklüğü 10000 dekardan büyük olamaz."},
                          FieldCheckCase{"DoubleZero", "Arpa", "00", ""},
                          FieldCheckCase{"TenThousand", "Arpa", "10000", ""}),
        ::testing::Values(Step::Add, Step::Edit)),
    [](const auto& tested) {
        // Gives names such as "ZeroAdded". GoogleTest needs each name to be unique, and the suffix
        // parts the two steps of one case.
        return std::get<0>(tested.param).name +
               (std::get<1>(tested.param) == Step::Add ? "Added" : "Edited");
    });

// The wiring: a failed check warns, keeps the panel open and the list as it was; once the
// size is put right, the change is kept.
TEST_F(CropEditorTest, ChangedFieldIsKeptOnlyOnceItPassesTheChecks) {
    driver->addField("Mısır", "5");
    ASSERT_EQ(screen->arrFarms.size(), 1u);
    driver->tapCard(0);
    driver->tapCrop("Arpa");
    screen->txtFarmSize->setText("10001");
    screen->btnUpdateProduce->tap();

    EXPECT_EQ(alertAsText(), "Uyarı|Tarla büyüklüğü 10000 dekardan büyük olamaz.|Tamam");
    EXPECT_FALSE(screen->viewNewProduce->isHidden());
    ASSERT_EQ(screen->arrFarms.size(), 1u);
    // The new crop is held back along with the bad size: the entry still has Mısır and 5, with
    // nothing half changed.
    EXPECT_EQ(screen->arrFarms[0].dump(), R"({"range":"5","produceId":3,"name":"Mısır"})");

    // The panel still holds the crop chosen before the warning, so only the size has to be set
    // again.
    ASSERT_TRUE(tapAlertButton("Tamam"));
    screen->txtFarmSize->setText("10000");
    screen->btnUpdateProduce->tap();
    EXPECT_TRUE(alertAsText().empty()) << alertAsText();
    EXPECT_TRUE(screen->viewNewProduce->isHidden());
    // The change replaces the entry in place; a second entry would mean it had been added as new.
    ASSERT_EQ(screen->arrFarms.size(), 1u);
    EXPECT_EQ(screen->arrFarms[0]["range"], "10000");
    EXPECT_EQ(screen->arrFarms[0]["name"], "Arpa");
}

struct PickerHeightCase {
    std::string name;
    std::size_t crops;
    double screenHeight;
    double height;
};

class CropPickerHeightTest : public ::testing::TestWithParam<PickerHeightCase> {};

// Two crops share a row of 50 and an odd one takes a row of its own: 1 crop gives 50, 12 crops
// give 6 rows and 300.
TEST_P(CropPickerHeightTest, GrowsFiftyPerRowAndStopsShortOfTheScreen) {
    EXPECT_EQ(widgets::cropPickerHeight(GetParam().crops, GetParam().screenHeight),
              GetParam().height);
}

// The cap in these cases is the screen height less 114. At 564 that is 450: 18 crops fill it
// exactly with 9 rows, and 19 would need 500 but are held to 450. At 568 the cap is 454, where 40
// crops would need 1000.
INSTANTIATE_TEST_SUITE_P(Cases, CropPickerHeightTest,
                         ::testing::Values(PickerHeightCase{"NoCrops", 0, 568, 0},
                                           PickerHeightCase{"OneCropOneRow", 1, 568, 50},
                                           PickerHeightCase{"TwelveCrops", 12, 568, 300},
                                           PickerHeightCase{"JustFits", 18, 564, 450},
                                           PickerHeightCase{"OneRowTooMany", 19, 564, 450},
                                           PickerHeightCase{"FortyCrops", 40, 568, 454}),
                         CaseName{});

TEST_F(CropEditorTest, CropListSetsThePickerHeight) {
    EXPECT_EQ(screen->arrPlants.size(), 6u);
    // Six crops make three rows, 3 × 50 = 150, and the frame must follow the constraint.
    EXPECT_EQ(screen->constCollPlantHeight->constant(), 150);
    EXPECT_EQ(screen->collPlants->frame().height, 150);
}

// A screen with nothing but the editor, configured as a test asks, recording what the
// editor asks it to store.
class EditorHost : public ui::ViewController,
                   public widgets::CropEditorOutlets,
                   public widgets::CropEditorLists,
                   public widgets::CropEditorDelegate {
  public:
    explicit EditorHost(widgets::CropEditorConfiguration configuration)
        : configuration_(std::move(configuration)) {}

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        // Set before the field collection is built, since that takes its size from these bounds.
        view()->setFrame(ui::Screen::main().bounds());
        // shared_from_this() needs a shared_ptr that already owns the host, so a host must come
        // from make_shared and its view be asked for only afterwards.
        auto self = std::static_pointer_cast<EditorHost>(shared_from_this());
        editor = CropEditor::make(*this, *this, configuration_, view(), self);
        editor->buildFieldCollection(view(), view()->bounds());
        editor->getPlants();
        editor->getProducts();
    }

    ui::ViewController& cropEditorScreen() override { return *this; }
    void cropEditorSaveField(CropEditor&, const widgets::CropEditorDraft& draft,
                             const std::optional<json::Json>& fieldId) override {
        // Both lists grow together, so the same index in each belongs to one call. An id without a
        // value means a new field.
        saved.push_back(draft);
        savedIds.push_back(fieldId);
    }

    std::shared_ptr<CropEditor> editor;
    std::vector<widgets::CropEditorDraft> saved;
    std::vector<std::optional<json::Json>> savedIds;

  private:
    widgets::CropEditorConfiguration configuration_;
};

// The editor on its own, against the stand-in's crop and product lists.
class CropEditorHostTest : public AppHarness {
  protected:
    void SetUp() override {
        AppHarness::SetUp();
        devserver::installSignInDemo(api().server());
        api().on("produce/aps", Reply::envelope({{"aps", fiveProducts()}}));
        showContainer();
    }

    void TearDown() override {
        driver.reset();
        host.reset();
        AppHarness::TearDown();
    }

    void makeHost(widgets::CropEditorConfiguration configuration) {
        host = std::make_shared<EditorHost>(std::move(configuration));
        // Asking for the view runs viewDidLoad, which builds the editor and requests both lists;
        // settle() then lets the replies in. A case that needs other replies must set them before
        // calling makeHost().
        host->view();
        settle();
        driver = std::make_unique<EditorDriver>(*host, *host);
    }

    std::shared_ptr<EditorHost> host;
    std::unique_ptr<EditorDriver> driver;
};

TEST_F(CropEditorHostTest, LocalListNeverKeepsAFourthField) {
    makeHost(widgets::CropEditorConfiguration::signInScreen());
    driver->addField("Buğday", "10");
    driver->addField("Arpa", "20");
    driver->tapAddCard();  // the panel is open while the list fills up elsewhere
    host->arrFarms.push_back({{"range", "30"}, {"produceId", 3}, {"name", "Mısır"}});
    driver->tapCrop("Pamuk");
    host->txtFarmSize->setText("40");
    host->btnNewProduce->tap();

    // The limit is applied again on saving, not only by taking the add card away: Pamuk is dropped
    // and the Mısır pushed in meanwhile stays third.
    ASSERT_EQ(host->arrFarms.size(), 3u);
    EXPECT_EQ(host->arrFarms[2]["name"], "Mısır");
    EXPECT_EQ(host->collFarms->numberOfItems(0), 3);
}

TEST_F(CropEditorHostTest, HomeVariantTakesFourProductsChecksNothingAndSaysUrunSec) {
    makeHost(widgets::CropEditorConfiguration::homeScreen());
    driver->tapAddCard();
    driver->tapCrop("Arpa");
    driver->tapCrop("Arpa");
    // The second tap cleared the crop, and this configuration has its own, shorter prompt.
    EXPECT_EQ(host->lblFarm->text(), "Ürün Seç");

    host->lblProduct->tap();
    for (const auto* name :
         {"Velora® 250 EC", "Tarvix WG", "Agrosan 500 SC", "Nemora 40 SL", "Korvin 10 EC"})
        driver->tapProduct(name);
    // Five taps leave four products, one more than the sign-in screen allows.
    EXPECT_EQ(host->arrSelectedProducts.size(), 4u);
    host->viewProduct->findByName("btnRemoveProducts")->tap();
    // Opening the list again keeps the choice, though the label still reads its prompt.
    host->lblProduct->tap();
    EXPECT_EQ(host->arrSelectedProducts.size(), 4u);
    host->viewProduct->findByName("btnAcceptProducts")->tap();

    // Neither a crop nor a size is set at this point, and the field is handed to the host all the
    // same, with no warning.
    host->btnNewProduce->tap();
    EXPECT_FALSE(presentedAlert());
    ASSERT_EQ(host->saved.size(), 1u);
    const auto& draft = host->saved[0];
    EXPECT_FALSE(host->savedIds[0]);
    EXPECT_EQ(draft.range, "");
    EXPECT_FALSE(draft.produceId);
    // The ids follow the order of the taps; 15 was the fifth and is missing.
    EXPECT_EQ(widgets::productIds(draft).dump(), "[11,12,13,14]");
    // In this configuration the editor adds nothing to the local list; what to do with the draft
    // is left to the delegate.
    EXPECT_TRUE(host->arrFarms.empty());
}

TEST_F(CropEditorHostTest, HomeVariantKeepsItsListsWhenTheReplyIsRefused) {
    // These take the place of the replies from SetUp before the view loads and asks for the lists.
    // The body carries one crop, so an empty list afterwards is due to the status alone.
    api().on("produces", Reply::envelope({{"produces", json::Json::array({{{"id", 1}}})}}, 500));
    api().on("produce/aps", Reply::envelope({{"aps", fiveProducts()}}, 400));
    makeHost(widgets::CropEditorConfiguration::homeScreen());
    EXPECT_TRUE(host->arrPlants.empty());
    EXPECT_TRUE(host->arrProducts.empty());

    api().on("produces", Reply::envelope({{"produces", json::Json::array({{{"id", 1}}})}}, 500));
    // A second host beside the first, given the same refused reply, shows that the configuration
    // decides whether the status counts.
    auto signIn = std::make_shared<EditorHost>(widgets::CropEditorConfiguration::signInScreen());
    signIn->view();
    settle();
    EXPECT_EQ(signIn->arrPlants.size(), 1u);  // the sign-in screen takes any status
}

}  // namespace
}  // namespace vlm::testing
