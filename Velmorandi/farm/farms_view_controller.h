#pragma once

#include <memory>
#include <optional>

#include "Velmorandi/widgets/crop_editor.h"
#include "Velmorandi/widgets/notification_bell.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace vlm::farm {

// The farmer's fields ("farmVC"): a card per field with its crop, size and products, and
// the add-crop editor to add, change and delete fields; every change is stored on the
// server at once and the list loaded again. The editor's outlets and lists are the
// screen's, inherited from the editor's structs, so `screen->collFarms`, `screen->arrFarms`
// and the like name them.
class FarmsViewController : public ui::ViewController,
                            public widgets::CropEditorOutlets,
                            public widgets::CropEditorLists,
                            public widgets::CropEditorDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "farmVC";
    // Above the cards while the farmer has the most fields there may be.
    static constexpr const char* kFieldsFullText =
        "En fazla 3 tarla ekleyebilirsiniz. Yeni bir tarla eklemek için mevcut tarlalarınızdan "
        "birini silebilirsiniz.";

    std::shared_ptr<ui::Label> lblProductAlert;
    std::shared_ptr<ui::LayoutConstraint> constCollTopMargin;
    std::shared_ptr<widgets::CropEditor> cropEditor;
    std::unique_ptr<widgets::NotificationBell> bell;

    void viewDidLoad() override;
    // Refreshes the notification bell at each appearance only.
    void viewDidAppear(bool animated) override;

    void getFarms();
    void getPlants();
    void getProducts();
    void setNotifBadge();

    // widgets::CropEditorDelegate:
    ui::ViewController& cropEditorScreen() override;
    void cropEditorSaveField(widgets::CropEditor& editor, const widgets::CropEditorDraft& draft,
                             const std::optional<json::Json>& fieldId) override;
    void cropEditorDeleteField(widgets::CropEditor& editor, const json::Json& fieldId) override;
    void cropEditorFieldsFull(bool full) override;

  private:
    void buildViews();
    void showFarms(const json::Json& reply);
    void closeEditorAndReload();

    widgets::RequestProgress storing_;
};

}  // namespace vlm::farm
