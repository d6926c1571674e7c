/*
 * Shows one document over the whole screen. loadView builds the view tree, viewDidLoad takes title
 * and address from the module state and starts the load, and the two delegate calls end the
 * progress overlay.
 */
#include "Velmorandi/catalogue/document_viewer_view_controller.h"

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/widgets/document_screen.h"
#include "platform/foundation/log.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
void DocumentViewerViewController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    setView(ui::View::make(screen));
    view()->setBackgroundColor(ui::Color::whiteColor());
    documentView = widgets::makeStretchingDocumentView(screen);
    // The web view belongs to the document view, so it is only named here and not added as a
    // subview.
    webView = documentView->webView();
    webView->setName("webView");
    view()->addSubview(documentView);
}

void DocumentViewerViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const auto& state = api::moduleState();
    navigationItem().title = state.documentTitle;
    const std::string& address = state.pageTitleOrDocumentUrl;
    // The title is already set at this point; a refused address leaves the titled screen without
    // an overlay or a load.
    if (!net::isLoadableAddress(address)) {
        foundation::log("The document's address was refused");
        return;
    }
    // Overlay and delegate are in place before the load starts, so even an early callback finds an
    // overlay to finish.
    loading_ = widgets::RequestProgress::show(view());
    documentView->setDelegate(ui::sharedOwner(this));
    documentView->loadDocument(address);
}

void DocumentViewerViewController::documentViewDidFinishLoading(ui::DocumentView&) {
    loading_.finish();
}

void DocumentViewerViewController::documentViewDidFail(ui::DocumentView&,
                                                       const std::string& error) {
    foundation::log("The document did not load: " + error);
    loading_.finish();
}

}  // namespace vlm::catalogue
