/*
 * Drives the seed product detail screen inside the app harness, with a test server answering for
 * the product, its pictures and the representative. A test picks the catalogue through a stored
 * preference and the product through the screen's id, pushes the screen, lets the work settle, and
 * then reads labels, tables, alerts and recorded requests. blockKinds turns the open or closed
 * state of the block table into text. Inside this namespace testing:: means the project's own
 * helpers, while ::testing would be GoogleTest.
 */
#include "Velmorandi/catalogue/maize_detail_view_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/maize_detail_cells.h"
#include "Velmorandi/catalogue/maize_document_view_controller.h"
#include "platform/foundation/user_defaults.h"
#include "platform/json/json.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/storyboard.h"
#include "tests/support/app_harness.h"
#include "tests/support/screen_text.h"

namespace vlm::catalogue {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;
using json::Json;

// A real SVG, because one test waits until a picture view holds a non-empty image, which needs
// bytes that decode.
const char* const kPicture =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"200\">"
    "<rect width=\"320\" height=\"200\" fill=\"#78b930\"/></svg>";

Json image(const std::string& src) {
    return {{"type", "image"}, {"data", {{"image", {{"src", src}}}}}};
}
Json box(const char* title, const char* body, const std::string& src) {
    return {{"type", "contentBox"},
            {"data", {{"contentBox", {{"title", title}, {"description", body}, {"src", src}}}}}};
}
// Body first, heading second: the order the canola rows expect. The open row then shows the
// heading above the body.
Json pair(const char* body, const char* heading) {
    return Json::array({{{"type", "paragraph"}, {"data", {{"paragraph", Json::array({body})}}}},
                        {{"type", "headline"}, {"data", {{"headline", Json::array({heading})}}}}});
}

// Maize gets four blocks: picture and box, box only, two pictures, and one with neither header nor
// items. Canola gets two: a text pair and a picture. The second document is an empty object in
// both, for the row without title or address. The addresses start with root, so the pictures load
// from the test server.
Json seedDetail(const std::string& root, bool canola) {
    const std::string a = root + "/seeds/a.svg";
    const std::string b = root + "/seeds/b.svg";
    Json contents =
        canola
            ? Json::array({{{"header", "Özellikler"}, {"data", pair("Soğuğa dayanıklı", "Genel")}},
                           {{"header", "Görseller"}, {"data", Json::array({image(a)})}}})
            : Json::array({{{"header", "Özellikler"},
                            {"data", Json::array({image(a), box("Olgunlaşma", "FAO 650", b)})}},
                           {{"header", "Verim"},
                            {"data", Json::array({box("Bölge", "Ege ve Marmara", b)})}},
                           {{"header", "Görseller"}, {"data", Json::array({image(a), image(b)})}},
                           {{"data", Json::array()}}});
    return {{"group", canola ? "TLV Kardelen" : "TLV 6120"},
            {"title", "Yüksek verimli tohum"},
            {"path", a},
            {"documents", Json::array({{{"extra", "Ürün Broşürü"}, {"path", root + "/docs/b.pdf"}},
                                       Json::object()})},
            {"contents", contents}};
}

class MaizeDetailViewControllerTest : public testing::AppHarness {
  protected:
    void SetUp() override {
        AppHarness::SetUp();
        for (const char* path : {"/seeds/a.svg", "/seeds/b.svg"})
            api().server().onPath(path, Reply::bytes(kPicture, "image/svg+xml"));
        // The root address is copied into the handler when it is registered, and each request then
        // builds its own reply: id 9999 gets a dropped connection, the canola catalogue gets the
        // canola product, and other requests get the maize one.
        api().on("productCatalog/product-detail",
                 [root = api().rootAddress()](const devserver::Request& request) {
                     if (request.queryValue("id") == "9999")
                         return Reply::dropped();
                     return Reply::envelope(
                         seedDetail(root, request.queryValue("catalog") == "canola-catalog"));
                 });
        storeSignedInUser(userRecord("farmer", {16, 17}));
        launch();
    }
    // The fixture's own reference goes before the harness shuts down; as a member it would
    // otherwise last until the fixture is destroyed, after TearDown.
    void TearDown() override {
        screen.reset();
        AppHarness::TearDown();
    }

    // The preference names the catalogue and id the product, so both are written before the push.
    // Nothing is settled here, which lets a test look at the screen while its request is still
    // out. ASSERT_TRUE needs a void function, so the screen is handed over in a member.
    void open(const char* catalogue, const std::string& id) {
        foundation::UserDefaults::standard().setString(api::kMaizeCanolaKey, catalogue);
        screen = std::dynamic_pointer_cast<MaizeDetailViewController>(
            ui::Storyboard::named("Main")->instantiateViewController("MaizeDetailSB"));
        ASSERT_TRUE(screen);
        screen->id = id;
        content()->pushViewController(screen, false);
    }
    void openAndSettle(const char* catalogue, const std::string& id) {
        open(catalogue, id);
        settle();
        advanceAndSettle(1s);
    }
    // One word per row, such as "open(2) closed closed closed"; the number counts the views
    // stacked in the open cell. The cell's class tells the two apart, so a row whose cell is
    // missing would also read as closed.
    std::string blockKinds() {
        std::string text;
        for (int row = 0; row < screen->tableView2->numberOfRows(0); ++row) {
            auto cell = screen->tableView2->cellForRow({0, row});
            auto open = std::dynamic_pointer_cast<MaizeDetailAfterTableView2Cell>(cell);
            text += open
                        ? "open(" + std::to_string(open->stackView->arrangedSubviews().size()) + ")"
                        : "closed";
            text += row + 1 < screen->tableView2->numberOfRows(0) ? " " : "";
        }
        return text;
    }
    double rowHeight(int row) { return screen->tableView2->rectForRow({0, row}).height; }

    std::shared_ptr<MaizeDetailViewController> screen;
};

TEST_F(MaizeDetailViewControllerTest, MaizeProductShowsItsHeaderDocumentsAndFirstBlockOpen) {
    openAndSettle("maize", "2101");
    EXPECT_EQ(testing::requestLine(*api().lastRequestFor("productCatalog/product-detail")),
              "GET /api/?do=productCatalog/product-detail&catalog=maize-catalog&id=2101");
    EXPECT_EQ(screen->title(), "Mısır Tohum Ürünleri");
    EXPECT_EQ(screen->backgroundImg->image().name(), "misirDetail");
    EXPECT_EQ(screen->productNameLbl->text(), "TLV 6120");
    EXPECT_FALSE(screen->groupNameLbl->isHidden());
    EXPECT_EQ(screen->groupNameLbl->text(), "Ürün Grubu: TLV 6120");
    EXPECT_EQ(screen->productSloganLbl->text(), "Yüksek verimli tohum");
    EXPECT_EQ(screen->tableView1->numberOfRows(0), 2);
    // The second document has no title, so its line is empty: two rows, yet one text followed by a
    // newline.
    EXPECT_EQ(testing::rowsAsText(*screen->tableView1), "Ürün Broşürü\n");
    EXPECT_EQ(screen->tableView1Height->constant(), screen->tableView1->contentSize().height);
    EXPECT_EQ(blockKinds(), "open(2) closed closed closed");
    EXPECT_GT(rowHeight(0), rowHeight(1) + 100);  // the row grows with its stacked views
    EXPECT_EQ(screen->tableView2Height->constant(), screen->tableView2->contentSize().height);
    // The fourth block has no header and no items, so its closed cell must show no text, not a
    // leftover of another row.
    EXPECT_EQ(testing::visibleLabelTexts(*screen->tableView2->cellForRow({0, 3})),
              std::vector<std::string>{});
}

// Choosing a closed block opens it on a row that shows only its own views, and the table's
// height follows; tapping the open maize block shows its last picture full screen.
TEST_F(MaizeDetailViewControllerTest, ChoosingBlocksOpensThemAndTheOpenOneShowsItsPicture) {
    openAndSettle("maize", "2101");
    screen->tableView2->selectRow({0, 1});
    advanceAndSettle(1s);
    EXPECT_EQ(screen->selectedIndex, 1);
    EXPECT_EQ(blockKinds(), "closed open(1) closed closed");
    EXPECT_EQ(screen->tableView2Height->constant(), screen->tableView2->contentSize().height);
    // Block 1 holds only a box. The box's src, b.svg, does not count for the full-screen picture,
    // so this second tap opens nothing.
    screen->tableView2->selectRow({0, 1});
    EXPECT_TRUE(screen->fullImageView->isHidden());  // a block without pictures

    screen->tableView2->selectRow({0, 2});
    advanceAndSettle(1s);
    EXPECT_EQ(blockKinds(), "closed closed open(2) closed");
    screen->tableView2->selectRow({0, 0});
    advanceAndSettle(1s);
    // The picture may arrive after the row has opened, so the wait lasts until the first stacked
    // view, the image item, has loaded; without it the screenshot could show an empty frame. The
    // cell is looked up again on each try, and a null cell or another view type just means not
    // yet.
    ASSERT_TRUE(runUntil([&] {
        auto cell = std::dynamic_pointer_cast<MaizeDetailAfterTableView2Cell>(
            screen->tableView2->cellForRow({0, 0}));
        auto picture = cell ? std::dynamic_pointer_cast<MaizeDetailAfter2Img>(
                                  cell->stackView->arrangedSubviews().front())
                            : nullptr;
        return picture && !picture->imgView->image().isEmpty();
    }));
    screenshot("seed_detail_open_block");

    screen->tableView2->selectRow({0, 2});
    advanceAndSettle(1s);
    screen->tableView2->selectRow({0, 2});
    EXPECT_FALSE(screen->fullImageView->isHidden());
    EXPECT_EQ(screen->largeImageView->loadingAddress(), api().rootAddress() + "/seeds/b.svg");
    // Built before the screen was sized under the bar, the picture still keeps its margins.
    const ui::Rect panel = screen->fullImageView->frame();
    // The panel must cover the screen's whole view, and the picture leaves 60 above and 60 below,
    // hence height minus 120: a panel 700 high gives a picture 580 high, from y 60 to 640.
    EXPECT_EQ(panel, screen->view()->bounds());
    EXPECT_EQ(screen->largeImageView->frame(), (ui::Rect{0, 60, panel.width, panel.height - 120}))
        << "the picture reaches past the bottom of the screen";
    screen->closeImageButton->tap();
    EXPECT_TRUE(screen->fullImageView->isHidden());
}

TEST_F(MaizeDetailViewControllerTest, CanolaProductHidesTheGroupAndItsOpenBlockTapDoesNothing) {
    openAndSettle("canola", "3101");
    EXPECT_EQ(testing::requestLine(*api().lastRequestFor("productCatalog/product-detail")),
              "GET /api/?do=productCatalog/product-detail&catalog=canola-catalog&id=3101");
    EXPECT_EQ(screen->title(), "Kanola Tohum Ürünleri");
    EXPECT_EQ(screen->backgroundImg->image().name(), "kanola");
    EXPECT_TRUE(screen->groupNameLbl->isHidden());
    EXPECT_EQ(blockKinds(), "open(1) closed");
    auto open = std::dynamic_pointer_cast<MaizeDetailAfterTableView2Cell>(
        screen->tableView2->cellForRow({0, 0}));
    ASSERT_TRUE(open);
    EXPECT_EQ(testing::visibleLabelTexts(*open),
              (std::vector<std::string>{"Özellikler", "Genel", "Soğuğa dayanıklı"}));
    screen->tableView2->selectRow({0, 1});
    advanceAndSettle(1s);
    EXPECT_EQ(blockKinds(), "closed open(1)");
    // This block does have a picture, a.svg, so the panel stays hidden because of the canola
    // catalogue and not for lack of an image.
    screen->tableView2->selectRow({0, 1});
    EXPECT_TRUE(screen->fullImageView->isHidden());
}

// Each document opens the viewer with its own title and address; one without them opens
// with an empty title and loads nothing.
TEST_F(MaizeDetailViewControllerTest, DocumentsOpenTheViewerWithTheirTitles) {
    openAndSettle("maize", "2101");
    screen->tableView1->selectRow({0, 0});
    advanceAndSettle(1s);
    auto viewer =
        std::dynamic_pointer_cast<MaizeDocumentViewController>(content()->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(topScreen(), "MaizeDocSB");
    EXPECT_EQ(viewer->navigationItem().title, "Ürün Broşürü");
    EXPECT_EQ(viewer->url, api().rootAddress() + "/docs/b.pdf");
    content()->popViewController(false);
    settle();
    screen->tableView1->selectRow({0, 1});
    advanceAndSettle(1s);
    viewer = std::dynamic_pointer_cast<MaizeDocumentViewController>(content()->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->navigationItem().title, "");
    EXPECT_EQ(viewer->url, "");
    EXPECT_FALSE(viewer->webView->isLoading());
    // A web view that was given nothing to load may report no address or about:blank, so both are
    // accepted.
    EXPECT_TRUE(viewer->webView->url().empty() || viewer->webView->url() == "about:blank");
}

// A new product's screen never shows the previous one's blocks or documents: not while
// its request is out, and not after it fails.
TEST_F(MaizeDetailViewControllerTest, AFailedProductShowsNothingOfThePreviousOne) {
    openAndSettle("maize", "2101");
    // Guards the test itself: the first product must be in the shared state, or there would be
    // nothing to leak into the next screen.
    ASSERT_TRUE(catalogueState().maizeProductDetailJSON);
    // From here screen points to a second controller, pushed over the first. The zero rows are
    // checked before settle(), while the request is out, and again after it was dropped.
    open("maize", "9999");
    EXPECT_EQ(screen->tableView1->numberOfRows(0), 0);
    EXPECT_EQ(screen->tableView2->numberOfRows(0), 0);
    settle();
    EXPECT_EQ(alertAsText(), "Uyarı|Bilinmeyen bir hata oluştu|Tamam");
    EXPECT_EQ(screen->tableView1->numberOfRows(0), 0);
    EXPECT_EQ(screen->tableView2->numberOfRows(0), 0);
    EXPECT_EQ(screen->productNameLbl->text(), "");
}

TEST_F(MaizeDetailViewControllerTest, CallButtonAsksForTheRepresentativeAndDials) {
    openAndSettle("maize", "2101");
    api().on("productCatalog/region-attendant",
             Reply::envelope({{"fullname", "Murat Demir"}, {"phonenumber", "0532 123 45 67"}}));
    screen->callBtn->tap();
    // The overlay lasts only while the request runs, so it is looked up between the tap and
    // settle().
    auto overlay = ui::ProgressHUD::HUDForView(screen->view());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->text(), "Yetkili Bulunuyor");
    settle();
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(screen->view()));
    EXPECT_EQ(alertAsText(),
              "Uyarı|Size en yakın Talvenco yetkilisi Murat Demir aranacaktır. 0532 123 45 67 "
              "no'lu numara aransın mı?|Ara,Vazgeç");
    // Counted before the tap so that the check rests on one new address, whatever was opened
    // earlier.
    const auto before = ui::Application::shared().openedURLs().size();
    ASSERT_TRUE(tapAlertButton("Ara"));
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), before + 1);
    // The spaces are taken out for dialling, which leaves eleven digits in a row, while the alert
    // above shows the number as received.
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://05321234567");

    // This second handler for the same path takes over from the first, so the next tap meets a
    // dropped connection. The overlay must go on failure too, or it would stay over the screen.
    api().on("productCatalog/region-attendant", Reply::dropped());
    screen->callBtn->tap();
    settle();
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(screen->view()));
    EXPECT_EQ(alertAsText(), "Uyarı|Bilinmeyen bir hata oluştu|Tamam");
}

}  // namespace
}  // namespace vlm::catalogue
