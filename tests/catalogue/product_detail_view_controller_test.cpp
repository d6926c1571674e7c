/*
 * Drives the product detail screen against the demo catalogue and scripted replies, and checks
 * what it shows, measures and opens. Most tests run openList, openProduct and waitForMeasurement
 * in that order, because section heights come from real page loads and arrive after the reply. The
 * heights in contentHeights, keyed by section index, are then compared with the expanded row's web
 * view and with the height of the content table. Further tests cover loading again, products with
 * hundreds or thousands of sections, closing during measurement, and a second product whose reply
 * fails or is empty.
 */
#include "Velmorandi/catalogue/product_detail_view_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/document_viewer_view_controller.h"
#include "Velmorandi/catalogue/product_detail_cells.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/player.h"
#include "platform/ui/player_view_controller.h"
#include "platform/ui/progress_hud.h"
#include "tests/catalogue/product_detail_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/screen_text.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using catalogue::AfterTableView2Cell;
using catalogue::BeforeTableView2Cell;
using catalogue::ProductDetailCollectionViewCell;
using devserver::Reply;

// Stem of the PDF's file name in the address that a document row of the list's first product must
// hand to the viewer.
constexpr const char* kFirstProductSlug = "talvicor";

// Joins six labels into one line, so a single comparison covers the header; an empty label shows
// as nothing between two slashes.
std::string headerAsText(const ProductDetailViewControllerTest::Screen& screen) {
    return screen.productNameLbl->text() + " / " + screen.productSloganLbl->text() + " / " +
           screen.productGroupLbl->text() + " / " + screen.productMatterLbl->text() + " / " +
           screen.productFormulationLbl->text() + " / " + screen.productPackageLbl->text();
}

// The content rows as "title" (collapsed) or "[title]" (expanded), one per line.
std::string contentRowsAsText(ui::TableView& table) {
    std::string text;
    for (int row = 0; row < table.numberOfRows(0); ++row) {
        // A cell of neither type still adds a line, so a wrong or missing cell fails the
        // comparison at its own row instead of shortening the text.
        auto cell = table.cellForRow({0, row});
        if (auto expanded = std::dynamic_pointer_cast<AfterTableView2Cell>(cell))
            text += std::string("[") + expanded->titleLbl->text() + "]\n";
        else if (auto collapsed = std::dynamic_pointer_cast<BeforeTableView2Cell>(cell))
            text += collapsed->titleLbl->text() + "\n";
        else
            text += "<unknown cell>\n";
    }
    return text;
}

// Null when the row at selectedIndex is not shown expanded, so callers assert on it first. Fetch
// it again after a selection or a layout, since the table may then show another cell for the row.
std::shared_ptr<AfterTableView2Cell> expandedCell(ProductDetailViewControllerTest::Screen& screen) {
    return std::dynamic_pointer_cast<AfterTableView2Cell>(
        screen.tableView2->cellForRow({0, screen.selectedIndex}));
}

// A script's answer from a web view, waited for.
std::optional<json::Json> evaluated(ui::WebView& webView, const std::string& script) {
    // The separate flag is needed because the answer itself may be empty, which would look the
    // same as no answer yet.
    std::optional<json::Json> answer;
    bool answered = false;
    webView.evaluateJavaScript(
        script, [&](const std::optional<json::Json>& value, const std::optional<std::string>&) {
            answer = value;
            answered = true;
        });
    // The callback writes to this function's locals by reference, so the function must not return
    // before the callback has run.
    foundation::RunLoop::main().runUntil([&answered] { return answered; });
    return answer;
}

TEST_F(ProductDetailViewControllerTest, ShowsHeaderDocumentsMediaAndMeasuredContent) {
    openList();
    openProduct(0);
    const auto request = api().lastRequestFor("productCatalog/product-detail");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryValue("id"), "1201");
    EXPECT_EQ(request->queryValue("catalog"), "product-catalog");
    EXPECT_EQ(screen->navigationItem().title, "Bitki Koruma Ürünleri");

    EXPECT_EQ(headerAsText(*screen),
              "Talvicor® 250 EC / Hububatta ve bağda güçlü koruma / Fungisit / "
              "250 g/l Tebukonazol / EC (Emülsiyon Konsantre) / 250 ml, 1 l");
    EXPECT_TRUE(screen->productName2Lbl->isHidden());
    EXPECT_NE(screen->productImg->loadingAddress().find("talvicor.svg"), std::string::npos);
    EXPECT_EQ(rowsAsText(*screen->tableView1), "Ürün Etiketi\nGüvenlik Bilgi Formu");
    // The documents' table is kept 15 higher than its rows; with no rows its height is 15, which
    // the second product's test relies on.
    EXPECT_EQ(screen->tableView1Height->constant(), screen->tableView1->contentSize().height + 15);
    ASSERT_EQ(screen->collectionView->numberOfItems(0), 2);
    EXPECT_GT(screen->collectionViewHeight->constant(), 0);
    EXPECT_EQ(contentRowsAsText(*screen->tableView2),
              "[Ürün Hakkında]\nKullanım Alanları ve Dozları\nUygulama Önerileri\n"
              "Dikkat Edilecek Hususlar\n");

    // The wait ends when there are as many heights as sections; settle() then lets the table take
    // them up before its constraints are read.
    ASSERT_TRUE(waitForMeasurement());
    settle();
    const auto& views = screen->measuringWebViews();
    ASSERT_EQ(views.size(), 4u);
    // A short product gets one measuring view per section. The view's tag is the section index,
    // the same number that keys contentHeights.
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i]->tag(), static_cast<int>(i));
        EXPECT_EQ(views[i]->frame().height, 1);
        // The width matters because it decides where the text wraps, and so the measured height: a
        // measuring page of another width than the expanded one would give a height that does not
        // fit.
        EXPECT_EQ(views[i]->frame().width, screen->view()->bounds().width - 16);
        EXPECT_EQ(views[i]->superview(), screen->view());
        EXPECT_GT(screen->contentHeights.at(static_cast<int>(i)), 20) << "section " << i;
    }
    auto expanded = expandedCell(*screen);
    ASSERT_TRUE(expanded);
    // The expanded web view gets 16 more than the measurement: a section measured at 120 is shown
    // at 136.
    EXPECT_EQ(expanded->webViewHeight->constant(), screen->contentHeights.at(0) + 16);
    EXPECT_EQ(screen->tableView2Height->constant(), screen->tableView2->contentSize().height);
    // The row has its height before its page has loaded, so the screenshot waits for the page.
    ASSERT_TRUE(runUntil([&] { return !expanded->webView->isLoading(); }));
    EXPECT_FALSE(screenshot("product-detail").empty());
}

// The measuring views of a load go when the screen loads again: the screen's view holds only
// the new load's, and their heights are what the table shows.
TEST_F(ProductDetailViewControllerTest, LoadingAgainReplacesTheMeasuringViews) {
    openList();
    openProduct(0);
    ASSERT_TRUE(waitForMeasurement());
    settle();
    // Taken as a copy, so it still holds the first load's views after the reload has replaced them
    // in the controller.
    const auto first = screen->measuringWebViews();
    ASSERT_EQ(first.size(), 4u);

    screen->getProductDetail();
    settle();
    ASSERT_TRUE(waitForMeasurement());
    settle();

    const auto& views = screen->measuringWebViews();
    ASSERT_EQ(views.size(), 4u);
    // Counted in the view hierarchy by name, because the controller's own list could have the
    // right four while older views were still attached to the screen.
    std::size_t onScreen = 0;
    for (const auto& subview : screen->view()->subviews())
        onScreen += subview->name() == "measuringWebView" ? 1 : 0;
    EXPECT_EQ(onScreen, 4u) << "the first load's measuring views stayed";
    for (const auto& old : first)
        EXPECT_EQ(old->superview(), nullptr);
    EXPECT_EQ(screen->contentHeights.size(), 4u);
    EXPECT_EQ(screen->tableView2Height->constant(), screen->tableView2->contentSize().height);
}

TEST_F(ProductDetailViewControllerTest, TappedSectionExpandsAtItsMeasuredHeight) {
    openList();
    openProduct(0);
    ASSERT_TRUE(waitForMeasurement());
    settle();

    // Row 2 starts out collapsed, since the screen opens with section 0 expanded; one tap must
    // both expand it and collapse section 0.
    screen->tableView2->selectRow({0, 2});
    EXPECT_EQ(screen->selectedIndex, 2);
    EXPECT_EQ(screen->contentStringIndex, 2);
    EXPECT_EQ(contentRowsAsText(*screen->tableView2),
              "Ürün Hakkında\nKullanım Alanları ve Dozları\n[Uygulama Önerileri]\n"
              "Dikkat Edilecek Hususlar\n");
    auto expanded = expandedCell(*screen);
    ASSERT_TRUE(expanded);
    const double measured = screen->contentHeights.at(2);
    EXPECT_EQ(expanded->webViewHeight->constant(), measured + 16);
    EXPECT_EQ(screen->tableView2Height->constant(), screen->tableView2->contentSize().height);

    // The expanded page, as wide as the measuring page, fits its web view: its last
    // element ends inside the view, no higher than the measurement says (body margin).
    ASSERT_TRUE(runUntil([&] { return !expanded->webView->isLoading(); }));
    // The script returns two values in one array, so the position and the HTML are read from the
    // same state of the page.
    std::optional<json::Json> contentBottom;  // [bottom, body]
    bool answered = false;
    expanded->webView->evaluateJavaScript(
        "[document.body.lastElementChild.getBoundingClientRect().bottom, "
        "document.body.innerHTML]",
        [&](const std::optional<json::Json>& value, const std::optional<std::string>&) {
            contentBottom = value;
            answered = true;
        });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    ASSERT_TRUE(contentBottom && contentBottom->is_array() && contentBottom->size() == 2);
    const double bottom = contentBottom->at(0).get<double>();
    // The two bounds leave room for the page's margins. With a measurement of 100 the web view is
    // 116 high, and the last element has to end between 84 and 116: lower down it would be cut
    // off, higher up the measurement would be too generous.
    EXPECT_LE(bottom, expanded->webViewHeight->constant());
    EXPECT_GE(bottom, measured - 16);
    // Finding the section's own HTML in the body shows that the page belongs to section 2, which
    // the height alone would not prove.
    EXPECT_NE(contentBottom->at(1).get<std::string>().find(screen->contentStrings.at(2)),
              std::string::npos);
    // Stops 120 above the table, so that the screenshot shows the expanded row.
    screen->scrollView->setContentOffset({0, screen->tableView2->frame().y - 120});
    advanceAndSettle(1s);
    EXPECT_FALSE(screenshot("product-detail-expanded").empty());

    // Tapping the expanded row keeps it expanded.
    screen->tableView2->selectRow({0, 2});
    // Had the tap collapsed the row, expandedCell would return null while the table still returned
    // a cell, and the two would differ.
    EXPECT_EQ(expandedCell(*screen), screen->tableView2->cellForRow({0, 2}));
}

TEST_F(ProductDetailViewControllerTest, MeasuringPageStaysOnItsOwnHtml) {
    openList();
    openProduct(0);
    ASSERT_TRUE(waitForMeasurement());
    const std::string elsewhere = api().rootAddress() + "/elsewhere";
    // The address is really served, so an empty request list means that the page did not ask for
    // it, not that the route was missing.
    api().server().onPath("/elsewhere", Reply::html(200, "<p>elsewhere</p>"));
    auto measuring = screen->measuringWebViews().front();
    bool answered = false;
    measuring->evaluateJavaScript(
        "location.href = '" + elsewhere + "'; 1",
        [](const std::optional<json::Json>&, const std::optional<std::string>&) {});
    // The answer to the navigating script is ignored; the test waits for this second one, so that
    // the checks come after the attempt to leave.
    measuring->evaluateJavaScript("document.readyState",
                                  [&](const std::optional<json::Json>&,
                                      const std::optional<std::string>&) { answered = true; });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    settle();
    EXPECT_TRUE(api().requestsFor("/elsewhere").empty());
    // rfind with position 0 tests for a prefix: 0 means the address starts with about:blank, and
    // whatever follows it does not matter.
    EXPECT_EQ(measuring->url().rfind("about:blank", 0), 0u) << measuring->url();
}

// The demo's documents are PDFs: the viewer draws the page's text.
TEST_F(ProductDetailViewControllerTest, DocumentRowOpensDocumentViewerShowingThePdf) {
    openList();
    openProduct(0);
    screen->tableView1->selectRow({0, 1});
    ASSERT_EQ(topScreen(), "DocumentViewerSB");
    // The title and the address are read from the shared module state, which the tapped row must
    // have filled by the time the viewer is on top.
    EXPECT_EQ(api::moduleState().documentTitle, "Güvenlik Bilgi Formu");
    EXPECT_EQ(
        api::moduleState().pageTitleOrDocumentUrl,
        api().rootAddress() + "/static/demo/catalogue/docs/" + kFirstProductSlug + "-gbf.pdf");
    auto viewer = std::dynamic_pointer_cast<catalogue::DocumentViewerViewController>(
        content()->topViewController());
    ASSERT_TRUE(viewer);
    advance(1s);
    // The overlay's disappearance marks the end of the viewer's loading; the page count is not
    // meaningful before that.
    ASSERT_TRUE(runUntil([&] { return !ui::ProgressHUD::HUDForView(viewer->view()); }));

    // The file's pages are drawn, not a refused download or an empty page.
    EXPECT_GT(viewer->documentView->pdfPageCount(), 0);
    EXPECT_FALSE(screenshot("product-detail-document").empty());
}

TEST_F(ProductDetailViewControllerTest, PictureTileShowsFullScreenPictureAndVideoTilePlaysVideo) {
    openList();
    openProduct(0);
    auto picture = std::dynamic_pointer_cast<ProductDetailCollectionViewCell>(
        screen->collectionView->cellForItem({0, 0}));
    auto video = std::dynamic_pointer_cast<ProductDetailCollectionViewCell>(
        screen->collectionView->cellForItem({0, 1}));
    // Both casts are asserted together, before either tile's play mark is read.
    ASSERT_TRUE(picture && video);
    EXPECT_TRUE(picture->playImg->isHidden());
    EXPECT_FALSE(video->playImg->isHidden());
    EXPECT_NE(video->imgView->loadingAddress().find("field-green.svg"), std::string::npos);

    // The video goes first and must leave the full-screen picture hidden; the picture tile is
    // tried once the player is gone.
    screen->collectionView->selectItem({0, 1});
    EXPECT_TRUE(screen->fullImageView->isHidden());
    auto player = std::dynamic_pointer_cast<ui::PlayerViewController>(presented());
    ASSERT_TRUE(player && player->player());
    EXPECT_NE(player->player()->address().find("/video/tanitim.avi"), std::string::npos);
    bool ended = false;
    // The handler is set before time advances and playback starts, so even a very short video
    // cannot end unnoticed. It writes to a local, which outlives the wait below.
    player->player()->setDidPlayToEndHandler([&ended] { ended = true; });
    advanceAndSettle(1s);  // the presentation ends, and with it playback starts
    ASSERT_TRUE(runUntil([&] { return ended; }));
    player->closeButton->tap();
    ASSERT_TRUE(runUntil([&] { return !presented(); }));
    advanceAndSettle(1s);  // the dismissal ends, so the screenshot shows the picture

    screen->collectionView->selectItem({0, 0});
    EXPECT_FALSE(screen->fullImageView->isHidden());
    EXPECT_NE(screen->largeImageView->loadingAddress().find("talvicor.svg"), std::string::npos);
    // The address is set as soon as the tile is chosen, while the image arrives later, so the
    // screenshot waits for the image itself.
    ASSERT_TRUE(runUntil([&] { return !screen->largeImageView->image().isEmpty(); }));
    EXPECT_FALSE(screenshot("product-detail-picture").empty());

    screen->closeImageButton->tap();
    EXPECT_TRUE(screen->fullImageView->isHidden());
}

TEST_F(ProductDetailViewControllerTest, ExpandedSectionLoadsItsPageOncePerExpansion) {
    openList();
    openProduct(0);
    ASSERT_TRUE(waitForMeasurement());
    settle();
    screen->tableView2->selectRow({0, 2});
    auto expanded = expandedCell(*screen);
    ASSERT_TRUE(expanded);
    ASSERT_TRUE(runUntil([&] { return !expanded->webView->isLoading(); }));
    // A mark in the page's document lasts until the page is loaded again.
    evaluated(*expanded->webView, "document.body.setAttribute('data-shown', 'yes'); 1");

    // Fits the table again without changing the selection, which must leave the loaded page alone.
    // The cell is fetched anew afterwards, in case the table shows another one.
    screen->updateTableView2Height();
    advanceAndSettle(1s);
    expanded = expandedCell(*screen);
    ASSERT_TRUE(expanded);
    EXPECT_EQ(evaluated(*expanded->webView, "document.body.getAttribute('data-shown')"),
              json::Json("yes"))
        << "the expanded section's page was loaded again";

    // Expanding another section must bring a fresh page even if the table reuses the same cell and
    // web view; the mark would survive if the old document were kept.
    screen->tableView2->selectRow({0, 1});
    expanded = expandedCell(*screen);
    ASSERT_TRUE(expanded);
    ASSERT_TRUE(runUntil([&] { return !expanded->webView->isLoading(); }));
    // A missing attribute reads as null in the script; turning it into 'no' gives a definite
    // answer that differs from a script that failed.
    EXPECT_EQ(evaluated(*expanded->webView, "document.body.getAttribute('data-shown') || 'no'"),
              json::Json("no"))
        << "another section shows its own page";
}

// A product of many sections: paragraphs of 1 to 4 sentences, section by section.
json::Json manySectionsReply(int sections) {
    // Section i gets i % 4 + 1 sentences: section 0 has one, section 3 has four and section 4 has
    // one again. Sections whose indices differ by a multiple of 4 therefore have equal content and
    // should measure alike, which the tests below build on.
    json::Json contents = json::Json::array();
    for (int i = 0; i < sections; ++i) {
        json::Json paragraphs = json::Json::array();
        for (int line = 0; line <= i % 4; ++line)
            paragraphs.push_back(
                "İlacı önerilen dozda, sabah ya da akşam serinliğinde uygulayınız.");
        contents.push_back(
            {{"header", "Bölüm " + std::to_string(i)},
             {"data", json::Json::array(
                          {{{"type", "paragraph"}, {"data", {{"paragraph", paragraphs}}}}})}});
    }
    // The reply has no documents or media, so the content sections are what fills the page.
    return {{"status", 200},
            {"data", {{"id", 1201}, {"title", "Çok bölümlü"}, {"contents", contents}}},
            {"errors", nullptr}};
}

// A product of many sections is measured in one page; its sections measure as they do in
// pages of their own (the first four sections of a short product, measured apart).
TEST_F(ProductDetailViewControllerTest, ManySectionsAreMeasuredInOnePageAsApart) {
    // Set before the product is opened, because the screen asks for its detail on opening.
    api().on("productCatalog/product-detail", Reply::json(200, manySectionsReply(4)));
    openList();
    openProduct(0);
    ASSERT_TRUE(waitForMeasurement());
    ASSERT_EQ(screen->measuringWebViews().size(), 4u);
    // Copied, because these heights are compared after the screen they came from has been replaced
    // by the next one.
    const auto apart = screen->contentHeights;
    goBack();

    api().on("productCatalog/product-detail", Reply::json(200, manySectionsReply(300)));
    openProduct(0);
    ASSERT_TRUE(waitForMeasurement());
    settle();

    // Four sections were measured in four views, while 300 share a single one; this is what tells
    // the two ways of measuring apart.
    ASSERT_EQ(screen->measuringWebViews().size(), 1u);
    ASSERT_EQ(screen->contentHeights.size(), 300u);
    // Compares each section with the one of equal content measured apart: section 299 with section
    // 3, since 299 % 4 is 3. One unit of difference is allowed.
    for (int i = 0; i < 300; ++i)
        EXPECT_NEAR(screen->contentHeights.at(i), apart.at(i % 4), 1.0) << "section " << i;
    EXPECT_EQ(screen->tableView2->numberOfRows(0), 300);
    EXPECT_EQ(screen->tableView2Height->constant(), screen->tableView2->contentSize().height);
    auto expanded = expandedCell(*screen);
    ASSERT_TRUE(expanded);
    EXPECT_EQ(expanded->webViewHeight->constant(), screen->contentHeights.at(0) + 16);
}

// The titles of the content rows that have a cell on show, top to bottom, and how many
// cells the table has made (a cell stays in its table while it waits for reuse).
struct ContentCells {
    std::vector<std::string> shownTitles;
    int made = 0;
};

// Reads the table's subviews instead of asking for cells row by row, so that looking does not
// disturb what it counts. The expanded row's title is put in brackets, as in contentRowsAsText.
ContentCells contentCells(ui::TableView& table) {
    std::vector<std::pair<double, std::string>> shown;
    ContentCells cells;
    for (const auto& view : table.subviews()) {
        auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(view);
        if (!cell)
            continue;
        // Counted before the hidden ones are skipped, so cells waiting for reuse are included in
        // the number made.
        ++cells.made;
        if (cell->isHidden())
            continue;
        if (auto collapsed = std::dynamic_pointer_cast<BeforeTableView2Cell>(cell))
            shown.emplace_back(cell->frame().y, collapsed->titleLbl->text());
        else if (auto expanded = std::dynamic_pointer_cast<AfterTableView2Cell>(cell))
            shown.emplace_back(cell->frame().y,
                               std::string("[") + expanded->titleLbl->text() + "]");
    }
    // Subviews need not be in row order; sorting the pairs by their y position gives the order
    // seen on screen.
    std::sort(shown.begin(), shown.end());
    for (auto& [y, title] : shown)
        cells.shownTitles.push_back(title);
    return cells;
}

// Gives the collapsed form of the titles: sectionTitles(0, 2) is "Bölüm 0" and "Bölüm 1". The
// caller adds the brackets for an expanded one.
std::vector<std::string> sectionTitles(int first, int count) {
    std::vector<std::string> titles;
    for (int i = first; i < first + count; ++i)
        titles.push_back(std::string("Bölüm ") + std::to_string(i));
    return titles;
}

// A usual product has a cell for every content row, laid out at once. A product of 2,000
// sections opens with cells only for the rows on screen, however high its table is; the
// rows further down get theirs as the page scrolls to them.
TEST_F(ProductDetailViewControllerTest, ContentRowsGetCellsWhereThePageShowsThem) {
    api().on("productCatalog/product-detail", Reply::json(200, manySectionsReply(12)));
    openList();
    openProduct(0);
    ASSERT_TRUE(waitForMeasurement());
    settle();
    auto twelve = sectionTitles(0, 12);
    twelve.front() = "[Bölüm 0]";
    EXPECT_EQ(contentCells(*screen->tableView2).shownTitles, twelve);
    EXPECT_EQ(screen->tableView2Height->constant(), screen->tableView2->contentSize().height);
    goBack();

    api().on("productCatalog/product-detail", Reply::json(200, manySectionsReply(2000)));
    openProduct(0);
    ASSERT_TRUE(waitForMeasurement());
    settle();
    ASSERT_EQ(screen->tableView2->numberOfRows(0), 2000);
    EXPECT_EQ(screen->measuringWebViews().size(), 1u);
    EXPECT_EQ(screen->tableView2Height->constant(), screen->tableView2->contentSize().height);
    // The table itself is as high as its 2,000 rows and it is the page around it that scrolls, so
    // the table's own bounds cannot tell which rows are on screen.
    EXPECT_EQ(screen->tableView2->frame().height, screen->tableView2->contentSize().height);
    // At most two screens of rows ever get a cell (the shown ones and those waiting).
    const double page = screen->scrollView->bounds().height;
    // The 2 makes room for rows cut off at the top and bottom edges. With a page of 600 and rows
    // of 50, for example, a screen is 14 rows and at most 28 cells may be made.
    const int screenOfRows = static_cast<int>(page / BeforeTableView2Cell::kHeight) + 2;
    EXPECT_LE(contentCells(*screen->tableView2).made, 2 * screenOfRows);

    const double rowTop = screen->tableView2->rectForRow({0, 1000}).y;
    // rectForRow is relative to the table, so the table's own position in the page is added to
    // bring row 1000 to the top edge.
    screen->scrollView->setContentOffset({0, screen->tableView2->frame().y + rowTop});
    settle();
    const auto scrolled = contentCells(*screen->tableView2);
    ASSERT_FALSE(scrolled.shownTitles.empty());
    EXPECT_EQ(scrolled.shownTitles.front(), "Bölüm 1000");
    EXPECT_GE(scrolled.shownTitles.size(),
              static_cast<std::size_t>(page / BeforeTableView2Cell::kHeight) - 1);
    // Together with the first title this shows that no row is skipped: if 14 rows are shown from
    // 1000 on, the last must be 999 + 14 = 1013.
    EXPECT_EQ(scrolled.shownTitles.back(),
              std::string("Bölüm ") + std::to_string(999 + scrolled.shownTitles.size()));
    EXPECT_LE(scrolled.made, 2 * screenOfRows);
}

// A product of many sections is shown before its sections are measured: the expanded one
// is measured first, on a page of its own, the others a page at a time behind it, and a
// section tapped meanwhile is measured next, ahead of the ones before it, at the height it
// has among the others.
TEST_F(ProductDetailViewControllerTest, ManySectionsMeasureTheExpandedOneFirstAndATappedOneNext) {
    api().on("productCatalog/product-detail", Reply::json(200, manySectionsReply(2000)));
    openList();
    // Opens the product without openProduct, whose settling and extra second could let the
    // measuring run past the first section before it is looked at.
    list->tableView->selectRow({0, 0});
    screen = std::dynamic_pointer_cast<Screen>(content()->topViewController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(runUntil([this] { return !screen->contentHeights.empty(); }, 60s));
    // One height, for section 0, while the table already has its 2,000 rows: the rows do not wait
    // for the measuring.
    EXPECT_EQ(screen->contentHeights.size(), 1u);
    EXPECT_TRUE(screen->contentHeights.contains(0));
    EXPECT_EQ(screen->tableView2->numberOfRows(0), 2000);

    screen->tableView2->selectRow({0, 1500});
    ASSERT_TRUE(runUntil([this] { return screen->contentHeights.contains(1500); }, 60s));
    // Taken in order, section 1500 would come after 1,500 others; fewer than 1,000 heights at this
    // point proves that the tap moved it ahead.
    EXPECT_LT(screen->contentHeights.size(), 1000u) << "measured only when its turn came";
    settle();
    auto expanded = expandedCell(*screen);
    ASSERT_TRUE(expanded);
    EXPECT_EQ(expanded->titleLbl->text(), "Bölüm 1500");
    EXPECT_EQ(expanded->webViewHeight->constant(), screen->contentHeights.at(1500) + 16);
    EXPECT_EQ(screen->tableView2Height->constant(), screen->tableView2->contentSize().height);

    ASSERT_TRUE(waitForMeasurement());
    EXPECT_EQ(screen->measuringWebViews().size(), 1u);
    // Sections 1500 and 1496 both have one sentence. The first was measured out of turn and the
    // second among its neighbours, so equal heights show that the order does not affect the
    // result. Sections 0 and 4 are compared for the same reason.
    EXPECT_NEAR(screen->contentHeights.at(1500), screen->contentHeights.at(1496), 1.0);
    EXPECT_NEAR(screen->contentHeights.at(0), screen->contentHeights.at(4), 1.0);
}

// How product B's request ends, after product A was shown.
struct SecondProductCase {
    std::string name;
    Reply reply;
    // In the form alertAsText gives: title, message and buttons parted by bars. Empty means that
    // no alert is expected, and also turns on the checks for an empty product.
    std::string alert;
};

void PrintTo(const SecondProductCase& tested, std::ostream* out) {
    *out << tested.name;
}

// A screen closed while a section page has loaded but not yet told its height goes at once:
// the pending answer does not keep it alive.
TEST_F(ProductDetailViewControllerTest, ClosedWhileMeasuringIsReleasedAtOnce) {
    openList();
    openProduct(0);
    ASSERT_TRUE(runUntil([&] {
        for (const auto& view : screen->measuringWebViews())
            if (!view->isLoading())
                return true;
        return false;
    }));
    // Makes sure that a height is still outstanding; with the measuring finished, there would be
    // no pending answer to test.
    ASSERT_LT(screen->contentHeights.size(), screen->contentStrings.size());
    // The fixture's own pointer has to go before goBack() pops the screen, otherwise it would keep
    // the screen alive and the weak pointer could not expire.
    std::weak_ptr<Screen> closed = screen;
    screen.reset();
    goBack();
    EXPECT_TRUE(closed.expired());
}

// WithParamInterface adds the parameter to a fixture that is already a test class; deriving from
// TestWithParam would bring in a second Test base.
class ProductDetailSecondProductTest : public ProductDetailViewControllerTest,
                                       public ::testing::WithParamInterface<SecondProductCase> {};

TEST_P(ProductDetailSecondProductTest, ShowsNoneOfThePreviousProductsRows) {
    openList();
    openProduct(0);
    // Confirms that the first product had rows, so that the zeros below mean something.
    ASSERT_EQ(screen->tableView1->numberOfRows(0), 2);
    goBack();
    // Replaced only after the first product has been shown, so the second request alone gets this
    // ending.
    api().on("productCatalog/product-detail", GetParam().reply);

    openProduct(1);
    EXPECT_EQ(alertAsText(), GetParam().alert);
    EXPECT_EQ(screen->tableView1->numberOfRows(0), 0);
    EXPECT_EQ(screen->tableView2->numberOfRows(0), 0);
    EXPECT_EQ(screen->collectionView->numberOfItems(0), 0);
    EXPECT_TRUE(screen->contentStrings.empty());
    EXPECT_EQ(screen->productNameLbl->text(), "");
    EXPECT_EQ(screen->productGroupLbl->text(), "");
    if (GetParam().alert.empty()) {  // shown: an empty product collapses the strip and table
        EXPECT_EQ(screen->collectionViewHeight->constant(), 0);
        // The documents' height starts at the margin too: only a height that the reply's
        // update sets, from somewhere else, shows that the update ran.
        screen->tableView1Height->setConstant(300);
        screen->getProductDetail();
        settle();
        advanceAndSettle(1s);
        // No rows plus the fixed 15: the value has to come down from 300, which it does only if
        // the update ran.
        EXPECT_EQ(screen->tableView1Height->constant(), 15) << "fitted to no documents";
        EXPECT_EQ(screen->tableView1->frame().height, 15);
        EXPECT_TRUE(screen->measuringWebViews().empty());
    }
}

// A dropped connection and a 200 reply that is not JSON must end in the same alert. An empty data
// object is a valid reply: no alert, just a screen without rows.
INSTANTIATE_TEST_SUITE_P(
    Replies, ProductDetailSecondProductTest,
    ::testing::Values(SecondProductCase{"TransportFailure", Reply::dropped(),
                                        "Uyarı|Bilinmeyen bir hata oluştu|Tamam"},
                      SecondProductCase{"NotJson", Reply::html(200, "<html>bakımda</html>"),
                                        "Uyarı|Bilinmeyen bir hata oluştu|Tamam"},
                      SecondProductCase{"EmptyData", Reply::envelope(json::Json::object()), ""}),
    vlm::testing::CaseName{});

}  // namespace
}  // namespace vlm::testing
