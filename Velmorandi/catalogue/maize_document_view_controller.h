#pragma once

#include <memory>
#include <string>

#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::catalogue {

// One document of a seed product ("MaizeDocSB"), pushed by the seed detail, which sets the
// navigation title and url first. The web view loads the address itself (a PDF shows in the
// engine's document viewer); an address that is empty or not loadable leaves the page empty.
class MaizeDocumentViewController : public ui::ViewController {
  public:
    static constexpr const char* kStoryboardIdentifier = "MaizeDocSB";

    std::shared_ptr<ui::WebView> webView;
    std::string url;  // the document's address; set before the view loads

    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace vlm::catalogue
