/*
 * Shows one document of a seed product: loadView lays a document view over a white page, and
 * viewDidLoad gives it the address once both checks pass. The address is read only at that point,
 * so a later change of url loads nothing.
 */
#include "Velmorandi/catalogue/maize_document_view_controller.h"

#include "Velmorandi/widgets/document_screen.h"
#include "platform/foundation/log.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"

namespace vlm::catalogue {

void MaizeDocumentViewController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    setView(ui::View::make(screen));
    view()->setBackgroundColor(ui::Color::whiteColor());
    documentView = widgets::makeStretchingDocumentView(screen);
    webView = documentView->webView();
    webView->setName("webView");
    view()->addSubview(documentView);
}

void MaizeDocumentViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // An address that cannot load leaves the page empty.
    if (net::formsAddress(url, true) && net::isLoadableAddress(url))
        documentView->loadDocument(url);
    else
        foundation::log("The seed document's address was refused");
}

}  // namespace vlm::catalogue
