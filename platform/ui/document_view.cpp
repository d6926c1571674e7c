/*
 * Fetches a document and shows it either as drawn PDF pages in a scroll view or in a web view. A
 * load runs from loadDocument() to didFetch(), which picks the path: a PDF is rendered and passes
 * through didDrawPdf() to showPages(), and anything else goes to showInWebView(), whose outcome
 * WebLoadForwarder reports. All of it shares one State, which callbacks hold weakly, so a reply
 * after the view is gone does nothing. The generation number, raised by each load, makes replies
 * to earlier fetches and renderings fall away.
 */
#include "platform/ui/document_view.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "platform/ui/pdf_loader_p.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {
namespace {

// The grey around the pages, and the space between two pages (points).
const Color kBackdrop = Color::white(0.33);
// Also the margin to the left and right of the pages, above the first and below the last.
constexpr double kPageGap = 8;
// Pages are drawn at this many pixels per point of the view's width, so they stay sharp on
// a dense screen and when zoomed by a grab.
constexpr double kPixelsPerPoint = 2;

// Searching backwards from position 0 can match only at the very start, so a long body is not
// scanned.
bool startsAsPdf(const std::string& body) {
    return body.rfind("%PDF-", 0) == 0;
}

// Compares the bare type without parameters, spaces or case: "Application/PDF; charset=binary"
// matches. A missing header gives an empty string and does not.
bool saysPdf(const net::HttpResponse& reply) {
    const std::string type = reply.header("Content-Type").value_or("");
    const std::string bare = type.substr(0, type.find(';'));
    std::string lower;
    for (char c : bare) {
        if (c != ' ') {
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return lower == "application/pdf";
}

// Keeps the page's proportions: 1000x1400 pixels at width 500 gives 700. The page must have a
// width above zero, as it is the divisor.
double pageHeight(const QImage& page, double width) {
    return width * page.height() / page.width();
}

}  // namespace

struct DocumentView::State : std::enable_shared_from_this<DocumentView::State> {
    // Weak because the view owns this state; a strong pointer back would keep both alive for good.
    std::weak_ptr<DocumentView> owner;
    std::weak_ptr<DocumentViewDelegate> delegate;
    std::shared_ptr<WebView> webView;
    std::shared_ptr<ScrollView> pagesView;
    std::shared_ptr<View> pagesContent;
    std::shared_ptr<WebViewNavigationDelegate> webForwarder;
    std::vector<QImage> pages;
    // Counts loads, so a reply for an earlier one is dropped.
    int generation = 0;

    // Both pointers are locked for the length of the call, so the delegate may release the view
    // while it handles the news.
    void tellFinished() {
        auto view = owner.lock();
        auto target = delegate.lock();
        if (view && target) {
            target->documentViewDidFinishLoading(*view);
        }
    }
    void tellFailed(const std::string& error) {
        auto view = owner.lock();
        auto target = delegate.lock();
        if (view && target) {
            target->documentViewDidFail(*view, error);
        }
    }
    void showPages(std::vector<QImage> rendered);
    void showInWebView(const std::string& url);
    void didFetch(const std::string& url, const net::HttpResponse& reply);
    void didDrawPdf(std::vector<QImage> drawn);
    void layoutPages(double width);
    void paintPages(QPainter& painter, const QRectF& bounds) const;
};

namespace {

// Hands the web view's load results on as the document view's.
class WebLoadForwarder : public WebViewNavigationDelegate {
  public:
    // State owns this forwarder, so the way back has to be weak.
    explicit WebLoadForwarder(std::weak_ptr<DocumentView::State> state)
        : state_(std::move(state)) {}
    void webViewDidFinishNavigation(WebView&) override {
        if (auto state = state_.lock()) {
            state->tellFinished();
        }
    }
    void webViewDidFailNavigation(WebView&, const std::string& error) override {
        if (auto state = state_.lock()) {
            state->tellFailed(error);
        }
    }

  private:
    std::weak_ptr<DocumentView::State> state_;
};

}  // namespace

void DocumentView::State::showPages(std::vector<QImage> rendered) {
    // The pages have to be in place before layoutPages(), which adds up their heights.
    pages = std::move(rendered);
    webView->setHidden(true);
    pagesView->setHidden(false);
    pagesView->setContentOffset({0, 0});
    if (auto view = owner.lock()) {
        layoutPages(view->bounds().width);
    }
    // A new document may lay out to the same frame as the last, so the repaint is asked for
    // explicitly.
    pagesContent->impl().update();
}

void DocumentView::State::showInWebView(const std::string& url) {
    // Makes pdfPageCount() return 0 again and frees the images of the previous PDF.
    pages.clear();
    pagesView->setHidden(true);
    webView->setHidden(false);
    webView->loadRequest(url);
}

void DocumentView::State::didFetch(const std::string& url, const net::HttpResponse& reply) {
    // A transport error is reported in its own words; otherwise a status outside 200 to 299 is, so
    // 404 gives "The document's server answered 404."
    if (reply.transportError || reply.status < 200 || reply.status >= 300) {
        tellFailed(reply.transportError.value_or("The document's server answered " +
                                                 std::to_string(reply.status) + "."));
        return;
    }
    // Either sign is enough: a PDF sent under a general type is still known by its first bytes.
    if (!saysPdf(reply) && !startsAsPdf(reply.body)) {
        showInWebView(url);
        return;
    }
    auto view = owner.lock();
    // At least one point, so that a view not yet laid out still asks for 2 pixels and not 0. A
    // width of 400 asks for 800.
    const double width = view ? std::max(1.0, view->bounds().width) : 1.0;
    // Rendering finishes later than the fetch, so the number is checked a second time in case
    // another load has started meanwhile.
    const int generationDrawn = generation;
    renderPdfPages(reply.body, static_cast<int>(std::lround(width * kPixelsPerPoint)), kMaxPdfPages,
                   [weak = weak_from_this(), generationDrawn](std::vector<QImage> drawn) {
                       auto state = weak.lock();
                       if (state && state->generation == generationDrawn) {
                           state->didDrawPdf(std::move(drawn));
                       }
                   });
}

void DocumentView::State::didDrawPdf(std::vector<QImage> drawn) {
    if (drawn.empty()) {
        tellFailed("The PDF could not be opened.");
        return;
    }
    // Shown before the delegate is told, so that it already finds the new page count.
    showPages(std::move(drawn));
    tellFinished();
}

// Must add up the same heights and gaps as paintPages(). At width 316 a page is 300 wide; two
// pages of 1000x1400 are 420 high each, giving 8 + 2 * 428 = 864.
void DocumentView::State::layoutPages(double width) {
    double height = kPageGap;
    for (const QImage& page : pages) {
        height += pageHeight(page, width - 2 * kPageGap) + kPageGap;
    }
    pagesContent->setFrame({0, 0, width, height});
    pagesView->setContentSize({width, height});
}

void DocumentView::State::paintPages(QPainter& painter, const QRectF& bounds) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double width = bounds.width() - 2 * kPageGap;
    double top = kPageGap;
    for (const QImage& page : pages) {
        const double height = pageHeight(page, width);
        // White goes under each page first, so transparent parts do not show the grey backdrop.
        painter.fillRect(QRectF(kPageGap, top, width, height), Qt::white);
        painter.drawImage(QRectF(kPageGap, top, width, height), page);
        top += height + kPageGap;
    }
}

DocumentView::DocumentView() : state_(std::make_shared<State>()) {}

DocumentView::~DocumentView() = default;

std::shared_ptr<DocumentView> DocumentView::make(Rect frame) {
    // The constructor is protected, which make_shared cannot reach.
    std::shared_ptr<DocumentView> view(new DocumentView());
    view->setFrame(frame);
    auto& state = *view->state_;
    // Can be set only once a shared_ptr owns the view, so it is done here and not in the
    // constructor.
    state.owner = view;
    const Rect area = view->bounds();
    const unsigned fill = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    state.webView = WebView::make(area);
    state.webView->setName("documentWebView");
    state.webView->setAutoresizingMask(fill);
    state.webForwarder = std::make_shared<WebLoadForwarder>(view->state_);
    state.webView->setNavigationDelegate(state.webForwarder);
    state.pagesView = ScrollView::make(area);
    state.pagesView->setName("documentPages");
    state.pagesView->setAutoresizingMask(fill);
    state.pagesView->setBackgroundColor(kBackdrop);
    state.pagesView->setShowsHorizontalScrollIndicator(false);
    state.pagesView->setHidden(true);
    state.pagesContent = View::make({0, 0, area.width, 0});
    state.pagesContent->setName("documentPageImages");
    // State owns the content view, which keeps this closure, so a strong capture would form a
    // cycle.
    state.pagesContent->impl().paintContent = [weak = std::weak_ptr<State>(view->state_)](
                                                  QPainter& painter, const QRectF& bounds) {
        if (auto pages = weak.lock()) {
            pages->paintPages(painter, bounds);
        }
    };
    state.pagesView->addSubview(state.pagesContent);
    view->addSubview(state.webView);
    view->addSubview(state.pagesView);
    return view;
}

void DocumentView::loadDocument(const std::string& url) {
    // Raised before the address is checked, so even a refused address makes replies to earlier
    // loads void.
    const int generation = ++state_->generation;
    std::weak_ptr<State> weak = state_;
    if (!net::isLoadableAddress(url)) {
        // Put off to a later turn so that the delegate is not called from inside loadDocument().
        foundation::dispatchAsync([weak] {
            if (auto state = weak.lock()) {
                state->tellFailed("The address was refused.");
            }
        });
        return;
    }
    net::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = kMaxDocumentBytes;
    net::HttpClient::send(std::move(request),
                          [weak, generation, url](const net::HttpResponse& reply) {
                              auto state = weak.lock();
                              if (state && state->generation == generation) {
                                  state->didFetch(url, reply);
                              }
                          });
}

void DocumentView::setDelegate(std::weak_ptr<DocumentViewDelegate> delegate) {
    state_->delegate = std::move(delegate);
}

const std::shared_ptr<WebView>& DocumentView::webView() const {
    return state_->webView;
}

const std::shared_ptr<ScrollView>& DocumentView::pagesView() const {
    return state_->pagesView;
}

int DocumentView::pdfPageCount() const {
    return static_cast<int>(state_->pages.size());
}

// A new width changes the page heights, so the content is measured again. The images are only
// scaled, not rendered anew.
void DocumentView::layoutSubviews() {
    if (state_->pagesContent) {  // not yet while make() sets the first frame
        state_->layoutPages(bounds().width);
    }
}

}  // namespace vlm::ui
