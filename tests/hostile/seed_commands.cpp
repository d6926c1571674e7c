/*
 * Lists command cases that open catalogue screens on the app's content stack and judge a reply by
 * what the screen then shows: row and item counts, a missing progress overlay, or an alert. A send
 * puts a screen on top or acts on one already there, and the check looks the top screen up again
 * by type, so another screen on top counts as a reply not taken in. The data comes either from
 * replies built here or from the demo catalogue that chooseMaize installs. Where a case depends on
 * the stored maize or canola choice, its preparation stores it before the screen opens.
 */
#include <memory>
#include <string>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/catalogue/get_programs_request.h"
#include "Velmorandi/catalogue/maize_all_view_controller.h"
#include "Velmorandi/catalogue/maize_detail_view_controller.h"
#include "Velmorandi/catalogue/maize_home_view_controller.h"
#include "Velmorandi/catalogue/spray_program_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "devserver/demo.h"
#include "platform/foundation/user_defaults.h"
#include "platform/json/json.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/storyboard.h"
#include "tests/hostile/command_cases.h"

// The seed list and the spray programmes, as screens: each send opens a fresh screen as the
// content, which asks for its list; a normal reply must fill it and leave no overlay.
namespace vlm::testing::hostile {

using devserver::Reply;
using json::Json;

namespace {

// Gives null for a missing content controller, an empty stack pointer and a top screen of another
// type alike, so callers need to test only one pointer.
template <class Screen>
std::shared_ptr<Screen> topScreenAs(HostileAppTest& app) {
    return app.content() ? std::dynamic_pointer_cast<Screen>(app.content()->topViewController())
                         : nullptr;
}

// The top screen is the starting point for showAsContent, so the content stack must not be empty.
// A failed ASSERT returns from this helper only; the lambda that called it goes on.
void openAsContent(HostileAppTest& app, const char* identifier) {
    ASSERT_TRUE(app.content());
    ASSERT_TRUE(shell::showAsContent(*app.content()->topViewController(), identifier));
}

// The number of seeds is tied to the SeedListScreen check, which expects 2 rows and 2 collection
// items. Adding a third seed here means changing both numbers there.
Reply canolaSeeds() {
    auto seed = [](long long id, const char* title) {
        return Json{{"id", id}, {"title", title}, {"group", "Kışlık Kanola"}, {"image", ""}};
    };
    return Reply::json(
        200,
        Json{{"status", 200},
             {"data", Json::array({seed(501, "Kanola Excalibur"), seed(502, "Kanola Mirakel")})},
             {"message", nullptr},
             {"errors", nullptr}});
}

// A bare array, without the status, data, message and errors wrapper that canolaSeeds has. Its
// single entry gives the 1 item that the SprayProgrammesScreen check counts.
Reply sprayProgrammes() {
    return Reply::json(200, Json::array({Json{{"title", "Buğday"},
                                              {"image", "/spray/bugday.svg"},
                                              {"link", "/programs/bugday.html"}}}));
}

// Replaces whatever choice is stored, such as the "canola" of the seed list case, so cases that
// use the demo do not depend on which case ran earlier.
void chooseMaize(HostileAppTest& app) {
    devserver::installCatalogueDemo(app.api().server());
    foundation::UserDefaults::standard().setString(api::kMaizeCanolaKey, "maize");
}

// A fresh seed detail of the demo's first maize seed, pushed as the seed list pushes it.
void pushSeedDetail(HostileAppTest& app) {
    ASSERT_TRUE(app.content());
    auto detail = std::dynamic_pointer_cast<catalogue::MaizeDetailViewController>(
        ui::Storyboard::named("Main")->instantiateViewController("MaizeDetailSB"));
    // The cast gives null if the storyboard identifier yields another type; the test then stops
    // before the id is written through it.
    ASSERT_TRUE(detail);
    // Set before the push, so the screen has its id from the moment it is shown.
    detail->id = "2101";
    app.content()->pushViewController(detail, false);
}

// Serves both as the check of SeedDetailScreen and as the condition SeedDetailRepresentative waits
// for before it acts. Both tables need at least one row; one filled table is not enough.
bool seedDetailShown(HostileAppTest& app) {
    auto screen = topScreenAs<catalogue::MaizeDetailViewController>(app);
    return screen && screen->tableView2->numberOfRows(0) > 0 &&
           screen->tableView1->numberOfRows(0) > 0;
}

}  // namespace

std::vector<CommandCase> seedCommands() {
    std::vector<CommandCase> cases;
    cases.push_back({"SeedListScreen", "productCatalog/products", canolaSeeds(), true,
                     [](HostileAppTest&) {
                         foundation::UserDefaults::standard().setString(api::kMaizeCanolaKey,
                                                                        "canola");
                     },
                     [](HostileAppTest& app) { openAsContent(app, "MaizeAllSB"); },
                     [](HostileAppTest& app) {
                         auto screen = topScreenAs<catalogue::MaizeAllViewController>(app);
                         return screen && screen->tableView->numberOfRows(0) == 2 &&
                                screen->collectionView->numberOfItems(0) == 2;
                     }});
    cases.push_back({"SprayProgrammesScreen", catalogue::GetProgramsRequest::kPath,
                     sprayProgrammes(), true, nullptr,
                     [](HostileAppTest& app) { openAsContent(app, "SprayProgramSB"); },
                     [](HostileAppTest& app) {
                         // A filled list is not sufficient here: while the overlay is still found
                         // on the screen's view, the reply does not count as taken in.
                         auto screen = topScreenAs<catalogue::SprayProgramViewController>(app);
                         return screen && screen->collectionView->numberOfItems(0) == 1 &&
                                !ui::ProgressHUD::HUDForView(screen->view());
                     }});
    cases.push_back({"SeedHomeGroupList", "productCatalog/products", std::nullopt, true,
                     [](HostileAppTest& app) {
                         chooseMaize(app);
                         openAsContent(app, "MaizeSB");
                     },
                     [](HostileAppTest& app) {
                         // An earlier send may have left the seed list above the home screen.
                         // Going back to the root uncovers it, without animation so that the
                         // lookup below can find it at once.
                         if (!topScreenAs<catalogue::MaizeHomeViewController>(app))
                             app.content()->popToRootViewController(false);
                         auto home = topScreenAs<catalogue::MaizeHomeViewController>(app);
                         ASSERT_TRUE(home);
                         home->pg2Tapped();
                     },
                     [](HostileAppTest& app) {
                         // These 2 rows come from the demo catalogue and not from canolaSeeds, so
                         // the number follows the demo's data for the tapped group.
                         auto screen = topScreenAs<catalogue::MaizeAllViewController>(app);
                         return screen && screen->tableView->numberOfRows(0) == 2;
                     }});
    cases.push_back({"SeedDetailScreen", "productCatalog/product-detail", std::nullopt, true,
                     chooseMaize, pushSeedDetail, seedDetailShown});
    cases.push_back({"SeedDetailRepresentative", "productCatalog/region-attendant", std::nullopt,
                     true,
                     [](HostileAppTest& app) {
                         chooseMaize(app);
                         pushSeedDetail(app);
                         // Lets the detail screen fill before the send, so the call button is used
                         // on a loaded screen.
                         app.runUntil([&] { return seedDetailShown(app); });
                     },
                     [](HostileAppTest& app) {
                         auto screen = topScreenAs<catalogue::MaizeDetailViewController>(app);
                         ASSERT_TRUE(screen);
                         screen->callButton();
                     },
                     [](HostileAppTest& app) {
                         auto screen = topScreenAs<catalogue::MaizeDetailViewController>(app);
                         // The overlay must be gone and an alert present before its message is
                         // read. With rfind limited to position 0, the comparison is a starts-with
                         // test: only the fixed opening has to match, and the rest of the message
                         // may vary.
                         auto alert = app.presentedAlert();
                         return screen && !ui::ProgressHUD::HUDForView(screen->view()) && alert &&
                                alert->message().rfind("Size en yakın", 0) == 0;
                     }});
    return cases;
}

}  // namespace vlm::testing::hostile
