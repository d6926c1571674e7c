#pragma once

#include <memory>
#include <string>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/ui/document_view.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::widgets {

// A document view that fills frame and follows its container's size, as every document
// screen shows it.
std::shared_ptr<ui::DocumentView> makeStretchingDocumentView(ui::Rect frame);

// What the modal document screens share: the document (a PDF's pages, or a web page) under
// the screen's own bar, which reaches under the status bar and stays above the wait overlay,
// so "Kapat" works while the document loads; the overlay until the document shows, and the
// screen's unavailable text in its place when it cannot.
class DocumentScreen : public ui::ViewController,
                       public ui::BarPositioningDelegate,
                       public ui::DocumentViewDelegate {
  public:
    std::shared_ptr<ui::NavigationBar> navBar;
    std::shared_ptr<ui::DocumentView> documentView;
    // The document view's web view: shows a document that is not a PDF.
    std::shared_ptr<ui::WebView> webViewDocument;
    // Says that the document cannot be shown (hidden while it can).
    std::shared_ptr<ui::Label> lblUnavailable;

    void loadView() override;

    // The close button.
    void close();
    // The overlay of the document's load is up (tests).
    bool isLoading() const { return loading_.inFlight(); }

    // ui::BarPositioningDelegate:
    ui::BarPosition positionForBar(ui::NavigationBar& bar) override;
    // ui::DocumentViewDelegate:
    void documentViewDidFinishLoading(ui::DocumentView& view) override;
    void documentViewDidFail(ui::DocumentView& view, const std::string& error) override;

  protected:
    explicit DocumentScreen(std::string unavailableText);

    // The bar's title and its "Kapat" button on the left.
    void buildBar(const std::string& title);
    // Loads the document under the overlay; an address that does not pass the gate is said
    // to be unavailable at once.
    void openDocument(const std::string& address);

  private:
    void showUnavailable();

    std::string unavailableText_;
    widgets::RequestProgress loading_;
};

}  // namespace vlm::widgets
