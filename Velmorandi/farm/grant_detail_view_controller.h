#pragma once

#include <memory>

#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_view.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace vlm::farm {

// One grant of the grant search ("grantDetailVC", "GrantDetailSegue"): its name, kind, last
// application date and description (server HTML shown as text); the documents button opens
// the application documents ("GrantDocsSegue").
class GrantDetailViewController : public ui::ViewController {
  public:
    static constexpr const char* kStoryboardIdentifier = "grantDetailVC";
    static constexpr const char* kGrantDocsSegue = "GrantDocsSegue";

    json::Json dictGrant = json::Json::object();  // set before the view loads

    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Label> lblDate;
    std::shared_ptr<ui::Label> lblType;
    std::shared_ptr<ui::View> viewTitle;
    std::shared_ptr<ui::TextView> txtContent;
    std::shared_ptr<ui::Button> btnDocs;

    void viewDidLoad() override;
    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    void showDocs();

  private:
    void buildViews();
};

}  // namespace vlm::farm
