/*
 * Opens the demo's screens as a farmer and then as a dealer, following the ways into documents,
 * and finally checks the addresses the demo handed out. Screens are driven by selecting rows and
 * tapping buttons, with waits in between for presentations and replies. The demo server records
 * the requests made along the way, and the closing check replays the harmless ones to gather
 * addresses from their replies. That check has to come last, since it covers only what both users
 * have requested by then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/all_products_view_controller.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/document_viewer_view_controller.h"
#include "Velmorandi/catalogue/home_view_controller.h"
#include "Velmorandi/catalogue/product_detail_view_controller.h"
#include "Velmorandi/catalogue/spray_program_view_controller.h"
#include "Velmorandi/catalogue/spray_program_web_view_controller.h"
#include "Velmorandi/farm/document_view_controller.h"
#include "Velmorandi/farm/product_detail_view_controller.h"
#include "Velmorandi/farm/view_controller.h"
#include "Velmorandi/shell/left_menu_view_controller.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/root_view_controller.h"
#include "app/app_start.h"
#include "platform/json/json.h"
#include "platform/media/image_loader.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/table_view.h"
#include "platform/ui/web_view.h"
#include "tests/support/demo_walk.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;

// Commands whose replay would change the demo's state; their replies are read as they came.
bool changesState(const std::string& command) {
    // Matches anywhere in the command, so a longer word that contains one of these is skipped too.
    // That errs towards not replaying: a command such as productCatalog/products contains none of
    // them and is replayed.
    for (const char* word : {"set", "delete", "update", "register", "logout", "join", "answer"}) {
        if (command.find(word) != std::string::npos)
            return true;
    }
    return false;
}

// Every text of a reply that reads as an address: absolute, or a path on the host.
void collectAddresses(const json::Json& value, std::set<std::string>& found) {
    // Covers arrays and objects alike. Iterating an object yields its values, so keys are not
    // examined, and numbers, booleans and nulls fall through without effect.
    if (value.is_structured()) {
        for (const auto& element : value)
            collectAddresses(element, found);
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // For example "/img/a.png" is taken as a path, while "/" alone is too short and "//host/a"
        // is rejected by its second slash. Text containing a space or a line break is dropped
        // below, which keeps out sentences that merely begin like an address.
        const bool address = text.starts_with("http://") || text.starts_with("https://") ||
                             (text.starts_with('/') && text.size() > 1 && text[1] != '/');
        if (address && text.find_first_of(" \n") == std::string::npos)
            found.insert(text);
    }
}

// The demo as `make run` serves it: the executable's own start (embedded demo API, the build
// settings pointed at it, the launch), signed in through the sign-in screen, every screen of
// the user's menu opened and the ways into pictures and documents followed.
class DemoWalkTest : public DemoWalk {
  protected:
    // Every row of the menu, one after the other.
    std::vector<std::string> openEveryMenuRow() {
        // Holds one identifier per row in menu order, so a position in the result is also the row
        // number. The catalogue step relies on this to find its row again.
        std::vector<std::string> shown;
        auto menu = std::dynamic_pointer_cast<shell::LeftMenuViewController>(
            root()->leftMenuViewController());
        const int rows = menu->tableView->numberOfRows(0);
        for (int row = 0; row < rows; ++row) {
            // Closes what the previous row's screen presented, so that it does not cover the next
            // one.
            closePresented();
            menu->tableView->selectRow({0, row});
            settle();
            wait();
            shown.push_back(content()->topViewController()->storyboardIdentifier());
        }
        closePresented();
        return shown;
    }

    // A page's load finishes in its web view.
    void expectLoaded(ui::WebView& page, const std::string& what) {
        // A view that has not begun to load is not loading either, so the address must be
        // non-empty as well before the page counts as finished.
        EXPECT_TRUE(runUntil([&] { return !page.isLoading() && !page.url().empty(); }, 60s))
            << what << " did not load";
    }
    // A document shows, its pages drawn when it is a PDF.
    void expectShown(ui::DocumentView& document, const std::string& what) {
        EXPECT_TRUE(documentShows(document)) << what << " did not show";
    }

    // Every address that a demo reply carries is served, and every picture among them,
    // and every picture the app asked for, decodes.
    void expectEveryAddressServedAndEveryPictureDecoded() {
        std::set<std::string> addresses;
        for (const auto& request : demo().requests()) {
            // Only GET requests that pass the command check are repeated, so gathering addresses
            // leaves the demo's state as the walk left it.
            if (request.method != "GET" || changesState(request.command))
                continue;
            // Rebuilds the query from its recorded pairs: a=1 and b=2 become "?a=1&b=2". The
            // recorded headers go along with it, so the replay carries whatever the app sent the
            // first time.
            std::string query;
            for (const auto& [key, value] : request.query)
                query += (query.empty() ? "?" : "&") + key + "=" + value;
            const auto reply = fetch(demo().rootAddress() + request.path + query, request.headers);
            if (const auto body = json::parse(reply.body))
                collectAddresses(*body, addresses);
        }
        // Without this, a run that found no addresses would pass the loops below without checking
        // anything.
        ASSERT_FALSE(addresses.empty());
        // Starts with the pictures the app itself requested, so one that appears in no reply is
        // still checked. Being a set, it tests a picture found both ways once.
        std::set<std::string> pictures(media::ImageLoader::shared().requestedAddresses().begin(),
                                       media::ImageLoader::shared().requestedAddresses().end());
        for (const auto& found : addresses) {
            const std::string address =
                found.starts_with('/') ? demo().rootAddress() + found : found;
            // The slash after the root matters: with a root ending in ":80", an address on ":8080"
            // would otherwise pass as a prefix match.
            EXPECT_TRUE(address.starts_with(demo().rootAddress() + "/"))
                << address << " is not on the demo host";
            const auto reply = fetch(address);
            EXPECT_EQ(reply.status, 200) << address;
            // The reply's type decides what is a picture, not the file ending. A reply without the
            // header counts as no picture.
            if (reply.header("Content-Type").value_or("").starts_with("image/"))
                pictures.insert(address);
        }
        for (const auto& picture : pictures) {
            // Two flags keep two failures apart: no answer at all leaves delivered false, while an
            // answer with an empty image sets delivered but not decoded.
            bool delivered = false;
            bool decoded = false;
            media::ImageLoader::shared().fetch(picture, [&](const ui::Image& image) {
                delivered = true;
                decoded = !image.isEmpty();
            });
            ASSERT_TRUE(runUntil([&] { return delivered; })) << picture;
            EXPECT_TRUE(decoded) << picture << " does not decode";
        }
    }

    // Makes the asynchronous client usable in a straight line by running the loop until the
    // callback has stored a response. If none comes, the expectation fails and a default response
    // is returned, so callers can go on without a null check.
    net::HttpResponse fetch(const std::string& url, net::Headers headers = {}) {
        net::HttpRequest request;
        request.method = "GET";
        request.url = url;
        request.headers = std::move(headers);
        std::optional<net::HttpResponse> response;
        net::HttpClient::send(std::move(request),
                              [&](const net::HttpResponse& r) { response = r; });
        EXPECT_TRUE(runUntil([&] { return response.has_value(); })) << url;
        return response.value_or(net::HttpResponse{});
    }
};

// The farmer's part goes through the home cards, the menu and the catalogue; the dealer's part
// opens the menu only. Pointers to screens are kept across steps, so the navigation stack must be
// back at the expected screen before each is used again.
TEST_F(DemoWalkTest, FarmerAndDealerSeeEveryScreenWithItsPicturesAndDocuments) {
    ASSERT_TRUE(top<shell::LoginViewController>());
    signIn("05550000001");
    closePresented();
    ASSERT_EQ(content()->topViewController()->storyboardIdentifier(), "firstViewController");

    // Every field card of the home screen: a period document, or the crop's detail with a
    // disease's document.
    auto home = top<farm::ViewController>();
    ASSERT_TRUE(home);
    ASSERT_EQ(home->arrFarms.size(), 3u);
    for (int card = 0; card < 3; ++card) {
        // Calls the screen's selection handler directly instead of selecting through the
        // collection view.
        home->didSelectItem(*home->collFarms, {0, card});
        wait();
        // What a card opens depends on its data, so the test looks at which screen came up and
        // follows that branch.
        if (auto document = presentedOnTop<farm::DocumentViewController>()) {
            expectShown(*document->documentView, "the period document");
            EXPECT_GT(document->documentView->pdfPageCount(), 0) << "the period document is a PDF";
            EXPECT_TRUE(document->lblUnavailable->isHidden());
        } else {
            auto detail = presentedOnTop<farm::ProductDetailViewController>();
            ASSERT_TRUE(detail) << "card " << card << " opened nothing";
            // Gives the detail screen extra time to fill its lists before they are counted.
            wait(2s);
            EXPECT_GT(detail->collPeriods->numberOfItems(0), 0) << "card " << card;
            ASSERT_GT(detail->collHastaliklar->numberOfSections(), 0) << "card " << card;
            detail->collHastaliklar->selectItem({0, 0});
            wait();
            auto disease = presentedOnTop<farm::DocumentViewController>();
            ASSERT_TRUE(disease) << "the disease card opened nothing";
            expectShown(*disease->documentView, "the disease document");
        }
        closePresented();
    }

    const auto farmerScreens = openEveryMenuRow();
    EXPECT_NE(std::find(farmerScreens.begin(), farmerScreens.end(), "HomeSB"), farmerScreens.end());

    // The plant-protection catalogue: a product with its documents, and the spray programmes.
    auto menu =
        std::dynamic_pointer_cast<shell::LeftMenuViewController>(root()->leftMenuViewController());
    const auto catalogueRow = std::find(farmerScreens.begin(), farmerScreens.end(), "HomeSB");
    // The position of "HomeSB" among the identifiers is its menu row: found third, it gives 3 - 1
    // = row 2.
    menu->tableView->selectRow({0, static_cast<int>(catalogueRow - farmerScreens.begin())});
    settle();
    wait();
    auto catalogue = top<catalogue::HomeViewController>();
    ASSERT_TRUE(catalogue);
    // Clears anything presented over the catalogue before its button is tapped.
    closePresented();
    catalogue->btnAllProducts->tap();
    settle();
    wait();
    auto allProducts = top<catalogue::AllProductsViewController>();
    ASSERT_TRUE(allProducts);
    allProducts->tableView->selectRow({0, 0});
    settle();
    wait();
    auto product = top<catalogue::velmorandi::ProductDetailViewController>();
    ASSERT_TRUE(product);
    for (int row = 0; row < product->tableView1->numberOfRows(0); ++row) {
        product->tableView1->selectRow({0, row});
        wait();
        auto viewer = top<catalogue::DocumentViewerViewController>();
        ASSERT_TRUE(viewer) << "document " << row << " opened nothing";
        expectShown(*viewer->documentView, "product document " + std::to_string(row));
        // Each document is pushed onto the stack, so it is popped before the next row is selected;
        // the product screen must be on top again for that.
        content()->popViewController(false);
        wait();
    }
    // Two pops, one for the product and one for the product list, lead back to the catalogue
    // screen whose spray programme button is tapped next.
    content()->popViewController(false);
    content()->popViewController(false);
    wait();
    catalogue->btnSprayPrograms->tap();
    settle();
    wait();
    auto programmes = top<catalogue::SprayProgramViewController>();
    ASSERT_TRUE(programmes);
    ASSERT_GT(programmes->collectionView->numberOfItems(0), 0);
    programmes->collectionView->selectItem({0, 0});
    wait();
    auto programme = presentedOnTop<catalogue::SprayProgramWebViewController>();
    ASSERT_TRUE(programme);
    expectLoaded(*programme->webView, "the spray programme");
    closePresented();

    signOut();
    ASSERT_TRUE(top<shell::LoginViewController>());
    signIn("05550000002");
    closePresented();
    const auto dealerScreens = openEveryMenuRow();
    EXPECT_FALSE(dealerScreens.empty());

    expectEveryAddressServedAndEveryPictureDecoded();
}

}  // namespace
}  // namespace vlm::testing
