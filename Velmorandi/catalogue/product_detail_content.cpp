// The product detail's tables and media strip: the content sections with their measuring
// web views, the documents and the media tiles.

#include <algorithm>
#include <utility>

#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/product_content_html.h"
#include "Velmorandi/catalogue/product_detail_cells.h"
#include "Velmorandi/catalogue/product_detail_view_controller.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/image_loader.h"
#include "platform/net/http_client.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue::velmorandi {
namespace {

using Node = json::Tree::Node;

// How much narrower than the screen a measuring web view is, and its page than the view.
constexpr double kMeasuringViewInset = 16;
constexpr double kPageInset = 16;
constexpr double kMediaTileHeight = 96;
constexpr const char* kDocumentImage = "dokuman";
// The tag of the one measuring web view of a product of many sections.
constexpr int kAllSectionsTag = -1;
// The margins a section's page of its own adds around the section (the body's, top and
// bottom), counted into each section measured in the shared page.
constexpr double kOwnPageMargins = 16;

// Sections in one page, each in a block of its own whose height is the section's.
std::string sectionsHTML(const std::vector<std::string>& fragments, double width) {
    std::string body;
    for (const auto& fragment : fragments)
        body += "<div class=\"vlm-section\" style=\"display:flow-root\">" + fragment + "</div>\n";
    return contentHTML(body, width);
}

// The height of every section block of the shared page, in order.
const char* const kSectionHeightsScript =
    "Array.prototype.map.call(document.querySelectorAll('body > div.vlm-section'),"
    " function (s) { return s.getBoundingClientRect().height; })";

int countOf(const Node& node) {
    return static_cast<int>(node.count());
}

void loadPicture(const Node& address, const std::shared_ptr<ui::ImageView>& view) {
    const auto text = address.string();
    if (text && net::isLoadableAddress(*text))
        media::ImageLoader::shared().loadImage(*text, view);
    else
        view->setImage({});
}

}  // namespace

std::string ProductDetailViewController::contentHTML(const std::string& fragment, double width) {
    return catalogue::contentHTML(fragment, width);
}

void ProductDetailViewController::buildContentStrings() {
    contentStrings.clear();
    expandedPage_ = {};
    manySections_ = {};
    const auto fragments = contentFragments(catalogueState().productDetailJSON);
    const bool apart = fragments.size() <= kSectionsMeasuredApart;
    // The content table is as high as its rows inside the page's scroll view; for a product
    // of many sections only the rows on screen get a cell.
    tableView2->setRowsShownWithin(apart ? std::weak_ptr<ui::ScrollView>() : scrollView);
    for (const auto& fragment : fragments) {
        contentStrings.push_back(fragment);
        if (apart) {
            foundation::log("Product content: " + std::to_string(fragment.size()) + " bytes");
            updateTableView2Height();
        }
    }
    if (!apart) {
        foundation::log("Product content: " + std::to_string(fragments.size()) + " sections");
        updateTableView2Height();
    }
    makeContentWebViews();
}

// --- measuring web views ---

void ProductDetailViewController::makeContentWebViews() {
    if (contentStrings.empty())
        return;
    if (hasManySections()) {
        measureNextSections();
        return;
    }
    for (std::size_t i = 0; i < contentStrings.size(); ++i)
        addMeasuringWebView(static_cast<int>(i),
                            contentHTML(contentStrings[i], measuringPageWidth()));
}

double ProductDetailViewController::measuringPageWidth() {
    return view()->bounds().width - kMeasuringViewInset - kPageInset;
}

std::shared_ptr<ui::WebView> ProductDetailViewController::addMeasuringWebView(
    int tag, const std::string& page) {
    const double width = view()->bounds().width;
    auto webView = ui::WebView::make({0, 0, width - kMeasuringViewInset, 1});
    webView->setName("measuringWebView");
    webView->setTag(tag);
    webView->setNavigationDelegate(ui::sharedOwner(this));
    webView->loadHTMLString(page);
    view()->addSubview(webView);
    measuringWebViews_.push_back(webView);
    return webView;
}

// The views of the previous load go with its fragments: they would stay on the screen's view
// for as long as the screen, and a late height of theirs is the old product's.
void ProductDetailViewController::removeMeasuringWebViews() {
    for (const auto& webView : std::exchange(measuringWebViews_, {}))
        webView->removeFromSuperview();
    manySections_ = {};
}

bool ProductDetailViewController::isMeasuring(const ui::WebView& webView) const {
    return std::any_of(measuringWebViews_.begin(), measuringWebViews_.end(),
                       [&](const auto& measuring) { return measuring.get() == &webView; });
}

void ProductDetailViewController::webViewDidFinishNavigation(ui::WebView& webView) {
    measureWebView(ui::sharedOwner(&webView));
}

// A measuring page stays on its own HTML: whatever would take it elsewhere (a script, a
// refresh) is refused, so what is measured is always the section's page.
void ProductDetailViewController::decidePolicyForNavigationAction(
    ui::WebView&, const ui::NavigationAction& action,
    std::function<void(ui::NavigationActionPolicy)> decisionHandler) {
    const bool ownPage = action.isMainFrame && action.url == "about:blank" &&
                         action.type == ui::NavigationAction::Type::Other;
    decisionHandler(ownPage ? ui::NavigationActionPolicy::Allow
                            : ui::NavigationActionPolicy::Cancel);
}

void ProductDetailViewController::measureWebView(const std::shared_ptr<ui::WebView>& webView) {
    if (webView->tag() == kAllSectionsTag) {
        measureSections(webView);
        return;
    }
    // A closed screen is not kept alive by its pages' answers.
    auto owner = ui::weakOwner(this);
    webView->evaluateJavaScript("document.readyState", [owner, webView](
                                                           const std::optional<json::Json>& state,
                                                           const std::optional<std::string>&) {
        if (!state || owner.expired())
            return;
        webView->evaluateJavaScript(
            "document.body.scrollHeight", [owner, webView](const std::optional<json::Json>& height,
                                                           const std::optional<std::string>&) {
                auto self = owner.lock();
                if (self && height && height->is_number() && self->isMeasuring(*webView))
                    self->storeContentHeight(webView->tag(), height->get<double>());
            });
    });
}

// --- a product of many sections ---

// The sections the next measuring page holds: the expanded one alone while it has no height
// (the first screen waits for it, or a tapped row does), else the next sections in order.
std::vector<int> ProductDetailViewController::nextSectionsToMeasure() {
    const auto expanded = static_cast<std::size_t>(selectedIndex);
    if (expanded < contentStrings.size() && !contentHeights.contains(selectedIndex) &&
        !manySections_.triedAlone.contains(selectedIndex)) {
        manySections_.triedAlone.insert(selectedIndex);
        return {selectedIndex};
    }
    std::vector<int> sections;
    while (sections.size() < kSectionsPerMeasuringPage &&
           manySections_.nextInOrder < contentStrings.size()) {
        const int section = static_cast<int>(manySections_.nextInOrder++);
        if (!contentHeights.contains(section))
            sections.push_back(section);
    }
    return sections;
}

// One measuring view serves the whole product: each page replaces the last, so the engine
// holds at most a page of sections at a time.
void ProductDetailViewController::measureNextSections() {
    manySections_.waitsForDrawing = false;
    manySections_.page = nextSectionsToMeasure();
    manySections_.measuring = !manySections_.page.empty();
    if (manySections_.page.empty())
        return;
    std::vector<std::string> fragments;
    for (int section : manySections_.page)
        fragments.push_back(contentStrings[static_cast<std::size_t>(section)]);
    const std::string page = sectionsHTML(fragments, measuringPageWidth());
    if (auto webView = manySections_.webView.lock())
        webView->loadHTMLString(page);
    else
        manySections_.webView = addMeasuringWebView(kAllSectionsTag, page);
}

void ProductDetailViewController::measureSections(const std::shared_ptr<ui::WebView>& webView) {
    auto owner = ui::weakOwner(this);
    webView->evaluateJavaScript(kSectionHeightsScript,
                                [owner, webView](const std::optional<json::Json>& heights,
                                                 const std::optional<std::string>&) {
                                    auto self = owner.lock();
                                    if (self && self->manySections_.webView.lock() == webView)
                                        self->storeSectionHeights(heights);
                                });
}

// A section whose markup leaves its block (an unbalanced tag) puts the page's blocks out of
// step with its sections: then none of them gets a height, as when a page fails to measure.
// Once the expanded section has its height the table takes it, and the other sections are
// measured after that screen has been drawn.
void ProductDetailViewController::storeSectionHeights(const std::optional<json::Json>& heights) {
    const auto page = std::exchange(manySections_.page, {});
    manySections_.measuring = false;
    if (heights && heights->is_array() && heights->size() == page.size()) {
        for (std::size_t i = 0; i < page.size(); ++i) {
            if ((*heights)[i].is_number())
                contentHeights[page[i]] = (*heights)[i].get<double>() + kOwnPageMargins;
        }
    }
    const bool showsExpanded = std::find(page.begin(), page.end(), selectedIndex) != page.end();
    if (!showsExpanded) {
        measureNextSections();
        return;
    }
    updateTableView2Height();
    manySections_.waitsForDrawing = true;
    auto owner = ui::weakOwner(this);
    auto next = [owner, measuring = manySections_.webView] {
        auto self = owner.lock();
        if (self && self->manySections_.waitsForDrawing &&
            self->manySections_.webView.lock() == measuring.lock())
            self->measureNextSections();
    };
    // The expanded row's cell is shown at the table's next turn.
    foundation::dispatchAsync([owner, next] {
        auto self = owner.lock();
        if (auto shown = self ? self->shownExpandedWebView() : nullptr)
            shown->whenPainted(next);
        else
            next();
    });
}

// The web view of the expanded row when the row is on screen.
std::shared_ptr<ui::WebView> ProductDetailViewController::shownExpandedWebView() {
    const auto rows = tableView2->indexPathsForVisibleRows();
    const ui::IndexPath expanded{0, selectedIndex};
    if (std::find(rows.begin(), rows.end(), expanded) == rows.end())
        return nullptr;
    auto cell = std::dynamic_pointer_cast<AfterTableView2Cell>(tableView2->cellForRow(expanded));
    return cell ? cell->webView : nullptr;
}

void ProductDetailViewController::storeContentHeight(int tag, double height) {
    contentHeights[tag] = height;
    if (contentHeights.size() == contentStrings.size())
        updateTableView2Height();
}

// --- tables ---

int ProductDetailViewController::numberOfRows(ui::TableView& table, int) {
    if (&table == tableView1.get())
        return countOf(productData()["documents"]);
    if (&table == tableView2.get())
        return countOf(productData()["contents"]);
    return 0;
}

std::shared_ptr<ui::TableViewCell> ProductDetailViewController::cellForRow(
    ui::TableView& table, ui::IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (&table == tableView1.get()) {
        auto cell = table.dequeue<ProductDetail1TableViewCell>(kDocumentCellId);
        cell->titleLabel->setText(productData()["documents"][row]["extra"].string().value_or(""));
        cell->imgView->setImage(ui::Image::named(kDocumentImage));
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        return cell;
    }
    if (&table != tableView2.get())
        return ui::TableViewCell::make(ui::TableViewCell::Style::Default, "");
    const std::string header = productData()["contents"][row]["header"].string().value_or("");
    if (indexPath.row != selectedIndex) {
        auto cell = table.dequeue<BeforeTableView2Cell>(kCollapsedCellId);
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        cell->titleLbl->setText(header);
        return cell;
    }
    foundation::log("Product content sections: " + std::to_string(contentStrings.size()));
    auto cell = table.dequeue<AfterTableView2Cell>(kExpandedCellId);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->titleLbl->setText(header);
    const auto index = static_cast<std::size_t>(contentStringIndex);
    if (contentStringIndex >= 0 && index < contentStrings.size())
        showExpandedPage(*cell->webView, contentStringIndex, table.bounds().width - kPageInset);
    const auto measured = contentHeights.find(indexPath.row);
    cell->webViewHeight->setConstant(measured != contentHeights.end()
                                         ? measured->second + kPageInset
                                         : AfterTableView2Cell::kWebViewStartHeight);
    return cell;
}

// The row is configured again at every reload and layout of the table; its page is loaded
// only when the row shows another section (or width) than its web view already holds.
void ProductDetailViewController::showExpandedPage(ui::WebView& webView, int index, double width) {
    const ExpandedPage page{webView.shared_from_this(), index, width};
    if (expandedPage_.view.lock() == page.view.lock() && expandedPage_.index == index &&
        expandedPage_.width == width)
        return;
    expandedPage_ = page;
    webView.loadHTMLString(contentHTML(contentStrings[static_cast<std::size_t>(index)], width));
}

std::optional<double> ProductDetailViewController::heightForRow(ui::TableView&, ui::IndexPath) {
    return ui::TableView::kAutomaticDimension;
}

void ProductDetailViewController::didSelectRow(ui::TableView& table, ui::IndexPath indexPath) {
    if (&table == tableView1.get()) {
        openDocument(indexPath.row);
        return;
    }
    if (&table != tableView2.get())
        return;
    contentStringIndex = indexPath.row;
    selectedIndex = indexPath.row;
    updateTableView2Height();
    if (hasManySections() && !manySections_.measuring)
        measureNextSections();
}

// --- media strip ---

int ProductDetailViewController::numberOfItems(ui::CollectionView&, int) {
    return countOf(productData()["media"]);
}

std::shared_ptr<ui::CollectionViewCell> ProductDetailViewController::cellForItem(
    ui::CollectionView& collection, ui::IndexPath indexPath) {
    auto cell = collection.dequeue<ProductDetailCollectionViewCell>(kMediaCellId, indexPath);
    const Node element = productData()["media"][static_cast<std::size_t>(indexPath.row)];
    const bool picture = element["type"].string() == std::optional<std::string>("image");
    cell->playImg->setHidden(picture);
    loadPicture(picture ? element["path"] : element["extraFilePath"], cell->imgView);
    return cell;
}

void ProductDetailViewController::didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) {
    openMedia(indexPath);
}

std::optional<ui::Size> ProductDetailViewController::sizeForItem(ui::CollectionView&,
                                                                 ui::CollectionViewFlowLayout&,
                                                                 ui::IndexPath) {
    return ui::Size{kMediaTileHeight * 4 / 3, kMediaTileHeight};
}

}  // namespace vlm::catalogue::velmorandi
