#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Velmorandi/catalogue/catalogue_fetch.h"
#include "Velmorandi/catalogue/region_attendant_prompt.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/tree.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/player_view_controller.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::catalogue {
// The newer product detail (a farm screen of the same name exists in vlm::farm).
namespace velmorandi {

using catalogue::RegionAttendantAnswer;
using catalogue::regionAttendantAnswer;

// The detail page of one plant-protection product ("ProductDetailSB"), for the product id
// in selectedProductId: picture, name lines, specialities, a strip of pictures and videos,
// the documents table, the content sections (HTML pages measured in advance in web views
// of their own) and the call to the nearest regional representative. Every reading of the
// product goes to productDetailJSON afresh; the screen keeps no copy of the reply.
class ProductDetailViewController : public ui::ViewController,
                                    public ui::WebViewNavigationDelegate,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegateFlowLayout,
                                    public ui::PlayerViewControllerDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "ProductDetailSB";
    static constexpr const char* kDocumentSegue = "toDocumentViewerVC";
    static constexpr const char* kDocumentCellId = "tableView1Cell";
    static constexpr const char* kCollapsedCellId = "ProductDetail2BeforeCell";
    static constexpr const char* kExpandedCellId = "ProductDetail2AfterCell";
    static constexpr const char* kMediaCellId = "ProductDetailCollecitonViewCell";
    // Up to this many sections each page is measured in a web view of its own and every
    // content row gets a cell. A product with more is measured in one web view, a page of
    // sections at a time (the expanded section first, alone, so the first screen waits for
    // no other), and only its rows on screen get a cell: its cost stays that of one page.
    static constexpr std::size_t kSectionsMeasuredApart = 24;
    static constexpr std::size_t kSectionsPerMeasuringPage = 200;

    std::shared_ptr<ui::ImageView> productImg;
    std::shared_ptr<ui::Label> productNameLbl;
    std::shared_ptr<ui::Label> productName2Lbl;
    std::shared_ptr<ui::Label> productSloganLbl;
    std::shared_ptr<ui::TableView> tableView1;
    std::shared_ptr<ui::LayoutConstraint> tableView1Height;
    std::shared_ptr<ui::TableView> tableView2;
    std::shared_ptr<ui::LayoutConstraint> tableView2Height;
    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::LayoutConstraint> collectionViewHeight;
    std::shared_ptr<ui::View> fullImageView;
    std::shared_ptr<ui::ImageView> largeImageView;
    std::shared_ptr<ui::Button> closeImageButton;
    std::shared_ptr<ui::View> topView;
    std::shared_ptr<ui::Label> productGroupLbl;
    std::shared_ptr<ui::Label> productMatterLbl;
    std::shared_ptr<ui::Label> productFormulationLbl;
    std::shared_ptr<ui::Label> productPackageLbl;
    // The scene's own views: the scrolling page and the representative call button.
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> callBtn;

    int selectedIndex = 0;                    // the expanded content row
    std::vector<std::string> contentStrings;  // one HTML fragment per content row
    std::map<int, double> contentHeights;     // measured page height by fragment index
    int contentStringIndex = 0;               // the fragment the expanded row shows

    void viewDidLoad() override;

    void callButton();
    void closeImageView();
    void updateTableView2Height();
    void updateTableView1Height();
    void getProductDetail();
    void showDetail();
    void buildContentStrings();
    void makeContentWebViews();
    void setupTopView();
    void findRegionAttendant();
    // Plays a video of the media strip full screen.
    void playVideo(const std::string& address);

    // The page of a fragment at a viewport width (the measuring views and the expanded row).
    static std::string contentHTML(const std::string& fragment, double width);
    // The measuring web views, in fragment order (tag = fragment index); for a product of
    // many sections, one view measuring them a page at a time (tag -1).
    const std::vector<std::shared_ptr<ui::WebView>>& measuringWebViews() const {
        return measuringWebViews_;
    }

    // ui::WebViewNavigationDelegate (the measuring web views only):
    void webViewDidFinishNavigation(ui::WebView& webView) override;
    void decidePolicyForNavigationAction(
        ui::WebView& webView, const ui::NavigationAction& action,
        std::function<void(ui::NavigationActionPolicy)> decisionHandler) override;

    // ui::TableViewDataSource (tableView1 and tableView2):
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;
    // ui::ScrollViewDelegate (the page's scroll view; the tables and the strip are ignored):
    void didScroll(ui::ScrollView& scrolled) override;

    // ui::CollectionViewDataSource and flow-layout delegate (the media strip):
    int numberOfItems(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        ui::IndexPath indexPath) override;
    void didSelectItem(ui::CollectionView& collection, ui::IndexPath indexPath) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collection,
                                        ui::CollectionViewFlowLayout& layout,
                                        ui::IndexPath indexPath) override;

  private:
    // `data` of productDetailJSON (absent before the first reply).
    static json::Tree::Node productData();
    bool hasManySections() const { return contentStrings.size() > kSectionsMeasuredApart; }
    void fillDetail();
    void clearProduct();
    std::shared_ptr<ui::WebView> addMeasuringWebView(int tag, const std::string& page);
    void removeMeasuringWebViews();
    bool isMeasuring(const ui::WebView& webView) const;
    double measuringPageWidth();
    void measureWebView(const std::shared_ptr<ui::WebView>& webView);
    // A product of many sections (product_detail_content.cpp).
    std::vector<int> nextSectionsToMeasure();
    void measureNextSections();
    void measureSections(const std::shared_ptr<ui::WebView>& webView);
    void storeSectionHeights(const std::optional<json::Json>& heights);
    std::shared_ptr<ui::WebView> shownExpandedWebView();
    void showExpandedPage(ui::WebView& webView, int index, double width);
    void storeContentHeight(int tag, double height);
    void openDocument(int row);
    void openMedia(ui::IndexPath indexPath);
    // Lays the page out from top to bottom with the current heights.
    void layoutPage();
    // The table's content height with every row measured, which it then takes as its height.
    static double fittedContentHeight(ui::TableView& table);
    // Scene building (product_detail_scene.cpp).
    void buildHeader(double width);
    void buildSpecialities(double width);
    void buildMediaStrip(double width);
    void buildTables(double width);
    void buildFullImageView();

    std::vector<std::shared_ptr<ui::WebView>> measuringWebViews_;
    // What the expanded row's web view was last given to show.
    struct ExpandedPage {
        std::weak_ptr<ui::View> view;
        int index = -1;
        double width = 0;
    };
    ExpandedPage expandedPage_;
    // The measuring of a product of many sections.
    struct ManySections {
        std::weak_ptr<ui::WebView> webView;  // the one measuring view
        std::vector<int> page;               // the sections its page holds, in order
        std::size_t nextInOrder = 0;         // the next section to go into a page in order
        std::set<int> triedAlone;            // expanded sections given a page of their own
        bool measuring = false;              // a page is loading or being measured
        bool waitsForDrawing = false;        // the next page waits for the expanded row drawn
    };
    ManySections manySections_;
    std::vector<std::shared_ptr<ui::View>> specialityRows_;
    widgets::RequestProgress findingAttendant_;
};

}  // namespace velmorandi
}  // namespace vlm::catalogue
