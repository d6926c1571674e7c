/*
 * Builds the two rows for the crop detail: loading the periods and storing a chosen one. Preparing
 * registers the periods reply, presents the screen and waits for its first load; each send then
 * acts on the presented screen through onCropDetail. The checks read the screen's state and, for a
 * stored period, the requests recorded since the harness last cleared them.
 */
#include <memory>

#include "Velmorandi/farm/product_detail_view_controller.h"
#include "platform/net/http_client.h"
#include "platform/ui/storyboard.h"
#include "tests/hostile/command_cases.h"

// The crop detail's commands: the screen opened over the home screen as its segue does, and
// driven as a person would.
namespace vlm::testing::hostile {

using devserver::Reply;
using farm::ProductDetailViewController;

namespace {

// The CropPeriods check depends on these values: two entries in periods, and a periodId of 2 that
// becomes currentPeriod.
json::Json periodsData() {
    return {{"periodId", 2},
            {"periods",
             {{{"id", 1}, {"name", "Çimlenme"}, {"image", nullptr}},
              {{"id", 2}, {"name", "Kardeşlenme"}, {"image", nullptr}}}},
            {"pests",
             {{{"name", "Hastalıklar"},
               {"data",
                {{{"name", "Sarı Pas"},
                  {"image", nullptr},
                  {"path", "/bitki-sagligi/sari-pas"},
                  {"aps", json::Json::array()}}}}}}}};
}

std::shared_ptr<ProductDetailViewController> cropDetail(HostileAppTest& app) {
    return std::dynamic_pointer_cast<ProductDetailViewController>(app.presented());
}

void openCropDetail(HostileAppTest& app) {
    // Registered before the screen is presented and loads. CropSetPeriod relies on it too, as its
    // own normal reply answers produce/set-period only.
    app.api().on("produce/periods", Reply::envelope(periodsData()));
    auto screen = std::dynamic_pointer_cast<ProductDetailViewController>(
        ui::Storyboard::named("Main")->instantiateViewController(
            ProductDetailViewController::kStoryboardIdentifier));
    ASSERT_TRUE(screen);
    screen->setObjectID(1);
    screen->setProduceName("Buğday");
    screen->setProduceImage(nullptr);
    ASSERT_TRUE(app.content());
    app.content()->topViewController()->presentViewController(screen, false);
    ASSERT_TRUE(app.runUntil([] { return net::HttpClient::openRequestCount() == 0; }));
    app.runPending();
    ASSERT_EQ(cropDetail(app), screen);
}

std::function<void(HostileAppTest&)> onCropDetail(
    std::function<void(ProductDetailViewController&)> action) {
    // The screen is looked up at each send, because a relaunch after a refused token puts a new
    // one in place.
    return [action](HostileAppTest& app) {
        auto screen = cropDetail(app);
        ASSERT_TRUE(screen) << "the crop detail is not shown";
        action(*screen);
    };
}

}  // namespace

std::vector<CommandCase> cropCommands() {
    std::vector<CommandCase> cases;
    cases.push_back({"CropPeriods", "produce/periods", Reply::envelope(periodsData()), true,
                     openCropDetail, onCropDetail([](auto& screen) {
                         // Emptied first, so that the two periods found afterwards come from this
                         // reply and not from the load in prepare.
                         screen.arrPeriods = json::Json::array();
                         screen.getPeriods();
                     }),
                     [](HostileAppTest& app) {
                         auto screen = cropDetail(app);
                         return screen && screen->arrPeriods.size() == 2 &&
                                screen->currentPeriod == 2;
                     }});
    cases.push_back({"CropSetPeriod", "produce/set-period", Reply::envelope(nullptr), true,
                     openCropDetail, onCropDetail([](auto& screen) {
                         // Editing is entered anew for each send, since a reply that is taken in
                         // ends it.
                         screen.activateEditing();
                         screen.selectPeriod();
                     }),
                     [](HostileAppTest& app) {
                         auto screen = cropDetail(app);
                         // Once the change is accepted, the screen must have left editing and
                         // asked for the periods again.
                         return screen && !screen->isEditingPeriod() &&
                                !app.api().requestsFor("produce/periods").empty();
                     }});
    return cases;
}

}  // namespace vlm::testing::hostile
