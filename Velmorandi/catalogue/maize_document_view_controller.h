#pragma once

#include <memory>
#include <string>

#include "platform/ui/document_view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::catalogue {

// One document of a seed product ("MaizeDocSB"), pushed by the seed detail, which sets the
// navigation title and url first. The document view shows it (a PDF as its pages, else in
// the web view); an address that is empty or not loadable leaves the page empty.
class MaizeDocumentViewController : public ui::ViewController {
  public:
    static constexpr const char* kStoryboardIdentifier = "MaizeDocSB";

    std::shared_ptr<ui::DocumentView> documentView;
    // The document view's web view: shows a document that is not a PDF.
    std::shared_ptr<ui::WebView> webView;
    std::string url;  // the document's address; set before the view loads

    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace vlm::catalogue
