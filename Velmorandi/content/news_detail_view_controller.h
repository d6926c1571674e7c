#pragma once

#include <memory>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::content {

// One news article: picture, headline on a gradient header, date and the full text (shown
// as plain text, markup included). Filled once per presentation; a failed load leaves it
// empty.
class NewsDetailViewController : public ui::ViewController {
  public:
    // The news id, set by the list before the screen loads.
    std::string objectID;

    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::TextView> txtContent;
    std::shared_ptr<ui::ImageView> imagePhoto;
    std::shared_ptr<ui::Label> lblDate;
    std::shared_ptr<ui::View> viewHeader;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void getDealDetail();

  private:
    void buildOutlets();
    void showArticle(const json::Json& reply);
};

}  // namespace vlm::content
