/*
 * Checks the popup card on screen, over time, and through the plain text functions behind it.
 * presentCard() launches the app and presents a card made from a JSON popup, so the layout can be
 * read at once, while the page and the banner image come later and are waited for with runUntil().
 * A test that depends on the page hangs a PageFinishWatch on the web view straight after
 * presenting. The text tests at the end call their functions directly and need no app.
 */
#include "Velmorandi/shell/popup_view_controller.h"

#include <gtest/gtest.h>

#include "platform/media/image_loader.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/app_harness.h"

namespace vlm::shell {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;

// An 8 x 4 cerulean PNG.
const unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x3c,
    0xaf, 0xe9, 0xa7, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60,
    0x98, 0x70, 0x14, 0x3b, 0xa2, 0x9e, 0x04, 0x00, 0x3b, 0x7c, 0x2a, 0xa1, 0x79, 0xbe, 0x77,
    0x40, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Hands the card's page navigation on to the card and counts the finished loads, so a
// test waits for the page instead of a stretch of time.
class PageFinishWatch : public ui::WebViewNavigationDelegate {
  public:
    explicit PageFinishWatch(std::shared_ptr<PopupViewController> card) : card_(std::move(card)) {}
    // The card handles the event before the count goes up, so a test that sees finished > 0 knows
    // the card has already reacted to the page.
    void webViewDidFinishNavigation(ui::WebView& webView) override {
        card_->webViewDidFinishNavigation(webView);
        ++finished;
    }
    int finished = 0;

  private:
    std::shared_ptr<PopupViewController> card_;
};

class PopupViewControllerTest : public testing::AppHarness {
  protected:
    // The full popup; tests copy it and blank single keys to see which part of the card goes.
    // pest_name ends in a space because the last character of the name is dropped: without that
    // space the label would lose its ® instead.
    json::Json announcement() {
        return {{"header", "Yeni Sezon Kampanyası"},
                {"content", "<p>Bayilerimizde <b>kampanya</b> başladı.</p>"},
                {"file_path", api().rootAddress() + "/static/banner.png"},
                {"pest_id", 12},
                {"pest_file_path", api().rootAddress() + "/static/product.png"},
                {"pest_name", "Talvicor<sup>&reg;</sup> "}};
    }
    // Call right after presentCard(): the page finishes on a later turn.
    std::shared_ptr<PageFinishWatch> watchPageFinish(
        const std::shared_ptr<PopupViewController>& card) {
        auto watch = std::make_shared<PageFinishWatch>(card);
        // This takes the place of the delegate the web view had; the card still learns of the
        // finished page because the watch passes the call on.
        card->webViewContent->setNavigationDelegate(watch);
        return watch;
    }
    std::shared_ptr<PopupViewController> presentCard(const json::Json& popup) {
        launch();
        auto card = std::make_shared<PopupViewController>();
        // The data is set before the card is presented and its view asked for, so it is there when
        // the card fills its labels, images and heights.
        card->dictPopup = popup;
        card->modalPresentationStyle = ui::ModalPresentationStyle::OverFullScreen;
        root()->presentViewController(card, true);
        card->view();
        return card;
    }
};

TEST_F(PopupViewControllerTest, FullCardHasBannerAndProductSizedByScreenWidth) {
    auto card = presentCard(announcement());

    // Each height is checked as the constraint's constant and again as the laid out frame, so a
    // constant that is set but never reaches the layout fails here.
    EXPECT_DOUBLE_EQ(card->constraintImageBannerHeight->constant(), 179.5);
    EXPECT_DOUBLE_EQ(card->constraintViewProductHeight->constant(), 85.75);
    EXPECT_DOUBLE_EQ(card->imgProduce->frame().height, 179.5);
    EXPECT_DOUBLE_EQ(card->viewProduct->frame().height, 85.75);
    EXPECT_EQ(card->lblTitle->text(), "Yeni Sezon Kampanyası");
    EXPECT_EQ(card->lblProductName->text(), "Talvicor®");
    EXPECT_EQ(card->imgProduce->loadingAddress(), api().rootAddress() + "/static/banner.png");
    EXPECT_EQ(card->imgProduct->loadingAddress(), api().rootAddress() + "/static/product.png");
    EXPECT_EQ(card->viewProduct->layer().borderWidth, 1);
    EXPECT_EQ(card->viewProduct->layer().borderColor, ui::Color::rgb255(235, 235, 235));
    EXPECT_FALSE(card->webViewContent->scrollBounces());
}

TEST_F(PopupViewControllerTest, CardWithoutProductAndBannerCollapsesBoth) {
    json::Json popup = announcement();
    // pest_name and pest_file_path stay in the data, so the null pest_id alone must remove the
    // product and leave its name label empty.
    popup["pest_id"] = nullptr;
    popup["file_path"] = "";
    auto card = presentCard(popup);

    EXPECT_EQ(card->constraintImageBannerHeight->constant(), 0);
    EXPECT_EQ(card->constraintViewProductHeight->constant(), 0);
    EXPECT_EQ(card->lblProductName->text(), "");
    EXPECT_EQ(card->lblTitle->text(), "Yeni Sezon Kampanyası");
    EXPECT_GT(card->webViewContent->frame().height, 200);
}

// A null address has to act like the empty one in the test above, and it must not take the product
// with it: that block keeps its 85.75.
TEST_F(PopupViewControllerTest, NullBannerAddressMeansNoBanner) {
    json::Json popup = announcement();
    popup["file_path"] = nullptr;
    auto card = presentCard(popup);
    EXPECT_EQ(card->constraintImageBannerHeight->constant(), 0);
    EXPECT_DOUBLE_EQ(card->constraintViewProductHeight->constant(), 85.75);
}

TEST_F(PopupViewControllerTest, ContentLoadsThenOverlayHidesHalfSecondLater) {
    auto card = presentCard(announcement());
    auto finish = watchPageFinish(card);
    EXPECT_NE(ui::ProgressHUD::HUDForView(card->view()), nullptr);
    ASSERT_TRUE(runUntil([&] { return finish->finished > 0; }));
    // The page's height may come after the finish event, so it gets a wait of its own.
    EXPECT_TRUE(runUntil([&] { return card->webViewContent->contentSize().height > 0; }))
        << "the page is measured";
    // The half second is pinned from both sides: the overlay is still there after 499 ms and gone
    // one millisecond later.
    advance(499ms);
    EXPECT_NE(ui::ProgressHUD::HUDForView(card->view()), nullptr);
    advance(1ms);
    EXPECT_EQ(ui::ProgressHUD::HUDForView(card->view()), nullptr);
}

TEST_F(PopupViewControllerTest, BannerImageArrivesFromServer) {
    // Registered before presentCard(), because the card is already loading its banner when that
    // call returns. The length is given explicitly since the image holds zero bytes, at which a
    // plain C string would end.
    api().server().onPath(
        "/static/banner.png",
        Reply::bytes(std::string(reinterpret_cast<const char*>(kTinyPng), sizeof kTinyPng),
                     "image/png"));
    auto card = presentCard(announcement());
    EXPECT_TRUE(runUntil([&] { return !card->imgProduce->image().isEmpty(); }));
}

TEST_F(PopupViewControllerTest, CloseButtonDismissesCard) {
    auto card = presentCard(announcement());
    ASSERT_EQ(presented(), card);
    card->btnClose->tap();
    // The dismissal gets a second to finish before presented() is read.
    advance(1s);
    EXPECT_EQ(presented(), nullptr);
}

TEST_F(PopupViewControllerTest, CardScreenshotShowsLayout) {
    api().server().onPath(
        "/static/banner.png",
        Reply::bytes(std::string(reinterpret_cast<const char*>(kTinyPng), sizeof kTinyPng),
                     "image/png"));
    auto card = presentCard(announcement());
    auto finish = watchPageFinish(card);
    // The image and the page arrive independently, so both are waited for; the further 500 ms take
    // the overlay away, which would otherwise cover the card in the picture.
    ASSERT_TRUE(runUntil([&] { return !card->imgProduce->image().isEmpty(); }));
    ASSERT_TRUE(runUntil([&] { return finish->finished > 0; }));
    advance(500ms);
    EXPECT_EQ(ui::ProgressHUD::HUDForView(card->view()), nullptr);
    EXPECT_FALSE(screenshot("popup").empty());
}

struct NameCase {
    const char* pestName;
    const char* shown;
    // Makes a failing case print its raw name instead of the struct's bytes.
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.pestName; }
};

class PopupProductNameTest : public ::testing::TestWithParam<NameCase> {};

// Tags go, the entity becomes its sign, and then the last character is dropped, whatever it is:
// "Decis<sup>&reg;</sup>X" becomes "Decis®X" and then "Decis®", but "Ürün®" loses its sign. A
// character here is what a reader sees, so an e with a combining accent goes as a whole ("Caf"),
// as do the two code points after "Bayrak". A name with nothing left after the tags stays empty.
TEST_P(PopupProductNameTest, CleanedNameDropsMarksAndLastCharacter) {
    EXPECT_EQ(cleanedProductName(GetParam().pestName), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PopupProductNameTest,
    ::testing::Values(NameCase{"Talvicor<sup>&reg;</sup> ", "Talvicor®"},
                      NameCase{"Decis<sup>&reg;</sup>X", "Decis®"},
                      NameCase{"Ara<sup>&reg;</sup><sup>&reg;</sup>.", "Ara®®"},
                      NameCase{"Nativo<sup>TM</sup>!", "NativoTM"}, NameCase{"<sup></sup>", ""},
                      NameCase{"<sup>", ""}, NameCase{"Ürün®", "Ürün"},
                      NameCase{"Kökten Çözüm", "Kökten Çözü"},
                      NameCase{"Tohum\xF0\x9F\x8C\xBE", "Tohum"}, NameCase{"Cafe\xCC\x81", "Caf"},
                      NameCase{"Bayrak\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7", "Bayrak"},
                      NameCase{"x", ""}));

// A two-byte letter goes as a whole, an empty text stays empty, and a byte that is not valid UTF-8
// counts as one character, so "ab" is left of the last example.
TEST(PopupTextTest, DroppingLastCharacterNeverSplitsCodePoint) {
    EXPECT_EQ(droppingLastCharacter(""), "");
    EXPECT_EQ(droppingLastCharacter("a®"), "a");
    EXPECT_EQ(droppingLastCharacter("ğ"), "");
    EXPECT_EQ(droppingLastCharacter("ab\xFF"), "ab");
}

// The content is put inside the span as it is, with its own tags unescaped, so the markup of the
// popup still takes effect.
TEST(PopupTextTest, ContentHtmlUsesCardFontAtSixteenPoints) {
    EXPECT_EQ(
        popupContentHtml("<b>Merhaba</b>"),
        "<span style=\"font-family: AvenirNext-Medium; font-size: 16\"><b>Merhaba</b></span>");
}

}  // namespace
}  // namespace vlm::shell
