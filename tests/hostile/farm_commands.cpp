#include <memory>

#include "Velmorandi/farm/farms_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "devserver/demo.h"
#include "platform/net/http_client.h"
#include "tests/hostile/command_cases.h"

// The fields screen's commands: saving and deleting a field, driven as a person would,
// against the demo's fields.
namespace vlm::testing::hostile {

using farm::FarmsViewController;

namespace {

std::shared_ptr<FarmsViewController> fieldsScreen(HostileAppTest& app) {
    auto navigation = app.content();
    return navigation
               ? std::dynamic_pointer_cast<FarmsViewController>(navigation->topViewController())
               : nullptr;
}

void openFields(HostileAppTest& app) {
    devserver::installFarmDemo(app.api().server());
    ASSERT_TRUE(app.menu());
    ASSERT_TRUE(shell::showAsContent(*app.menu(), FarmsViewController::kStoryboardIdentifier));
    ASSERT_EQ(app.topScreen(), FarmsViewController::kStoryboardIdentifier);
    ASSERT_TRUE(app.runUntil([] { return net::HttpClient::openRequestCount() == 0; }));
    app.runPending();
}

// Opens the first field's card and taps one of the editor's buttons.
std::function<void(HostileAppTest&)> onFirstField(
    std::shared_ptr<ui::Button> widgets::CropEditorOutlets::*button) {
    return [button](HostileAppTest& app) {
        auto screen = fieldsScreen(app);
        ASSERT_TRUE(screen) << "not on the fields screen: " << app.topScreen();
        screen->collFarms->selectItem({0, 0});
        ((*screen).*button)->tap();
    };
}

// Deletions are answered without removing anything, so every send finds the same field.
void openFieldsKeepingThem(HostileAppTest& app) {
    openFields(app);
    app.api().on("produce/delete", devserver::Reply::envelope(nullptr));
}

bool editorClosed(HostileAppTest& app) {
    auto screen = fieldsScreen(app);
    return screen && screen->viewNewProduce->isHidden();
}

}  // namespace

std::vector<CommandCase> farmCommands() {
    std::vector<CommandCase> cases;
    cases.push_back({"FieldSave", "produce/set", std::nullopt, true, openFields,
                     onFirstField(&widgets::CropEditorOutlets::btnUpdateProduce), editorClosed});
    cases.push_back({"FieldDelete", "produce/delete", std::nullopt, true, openFieldsKeepingThem,
                     onFirstField(&widgets::CropEditorOutlets::btnDeleteProduce), editorClosed});
    return cases;
}

}  // namespace vlm::testing::hostile
