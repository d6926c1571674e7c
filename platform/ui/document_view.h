#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"
#include "platform/ui/web_view.h"

namespace vlm::ui {

class DocumentView;

// What a document view tells once its document is shown or cannot be; each comes on a later
// turn, once per load.
class DocumentViewDelegate {
  public:
    virtual ~DocumentViewDelegate() = default;
    virtual void documentViewDidFinishLoading(DocumentView& view) { (void)view; }
    virtual void documentViewDidFail(DocumentView& view, const std::string& error) {
        (void)view, (void)error;
    }
};

// A document shown from its address. The document is fetched through the HTTP client (the
// address gate, the redirect rule and kMaxDocumentBytes); a PDF (its content type or its
// first bytes say so) is drawn here page under page, at the view's width, in a scroll view
// (the web engine's own viewer and plugins stay off); anything else is loaded by the web view
// from the same address. The pages are drawn off the main thread by the PDF library, which
// is loaded with the first PDF. A PDF that does not open, or that finds no PDF library,
// fails the load.
class DocumentView : public View {
  public:
    // The largest document fetched; a bigger one is refused as it streams in.
    static constexpr std::size_t kMaxDocumentBytes = 32 * 1024 * 1024;
    // Pages drawn from one PDF; the pages after them are left out.
    static constexpr int kMaxPdfPages = 60;

    static std::shared_ptr<DocumentView> make(Rect frame = {});
    ~DocumentView() override;

    void loadDocument(const std::string& url);
    void setDelegate(std::weak_ptr<DocumentViewDelegate> delegate);

    // The web view that shows a document that is not a PDF (hidden while a PDF shows).
    const std::shared_ptr<WebView>& webView() const;
    // The scroll view of a PDF's pages (hidden unless a PDF shows).
    const std::shared_ptr<ScrollView>& pagesView() const;
    // Pages of the PDF shown; 0 when no PDF shows.
    int pdfPageCount() const;

    void layoutSubviews() override;

    struct State;

  protected:
    DocumentView();

  private:
    std::shared_ptr<State> state_;
};

}  // namespace vlm::ui
