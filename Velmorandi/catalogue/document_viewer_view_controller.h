#pragma once

#include <memory>
#include <string>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/ui/document_view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::catalogue {

// A product document, pushed by the product detail ("toDocumentViewerVC"). It reads its
// title (documentTitle) and address (pageTitleOrDocumentUrl) from the module state when
// its view loads; it takes nothing from the segue.
class DocumentViewerViewController : public ui::ViewController, public ui::DocumentViewDelegate {
  public:
    std::shared_ptr<ui::DocumentView> documentView;
    // The document view's web view: shows a document that is not a PDF.
    std::shared_ptr<ui::WebView> webView;

    void loadView() override;
    void viewDidLoad() override;

    // ui::DocumentViewDelegate:
    void documentViewDidFinishLoading(ui::DocumentView& view) override;
    void documentViewDidFail(ui::DocumentView& view, const std::string& error) override;

  private:
    // The overlay while the document loads.
    widgets::RequestProgress loading_;
};

}  // namespace vlm::catalogue
