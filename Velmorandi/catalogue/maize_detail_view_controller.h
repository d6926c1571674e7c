#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/catalogue/catalogue_fetch.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/tree.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::catalogue {

// One product of the maize or canola seed catalogue ("MaizeDetailSB"; the stored
// maizeCanola says which), pushed by the seed list with the product's id: the header, the
// documents, the content blocks as an accordion with one block open, a full-screen picture
// panel and the call to the nearest regional representative.
//
// The screen shows the reply to its own latest request only (the fetcher also keeps it in
// maizeProductDetailJSON, which any seed detail overwrites): before the request and after a
// failure it shows no blocks and no documents, never another product's.
class MaizeDetailViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "MaizeDetailSB";
    static constexpr const char* kDocumentCellId = "tableView1Cell";

    std::shared_ptr<ui::ImageView> productImg;
    std::shared_ptr<ui::ImageView> backgroundImg;
    std::shared_ptr<ui::Label> productNameLbl;
    std::shared_ptr<ui::Label> groupNameLbl;
    std::shared_ptr<ui::Label> productName2Lbl;
    std::shared_ptr<ui::Label> productSloganLbl;
    std::shared_ptr<ui::TableView> tableView1;
    std::shared_ptr<ui::LayoutConstraint> tableView1Height;
    std::shared_ptr<ui::TableView> tableView2;
    std::shared_ptr<ui::LayoutConstraint> tableView2Height;
    std::shared_ptr<ui::View> topView;
    std::shared_ptr<ui::View> fullImageView;
    std::shared_ptr<ui::ImageView> largeImageView;
    std::shared_ptr<ui::Button> closeImageButton;
    // The scene's own views: the scrolling page and the call button.
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> callBtn;

    std::string id;         // the product's id in decimal; set before the view loads
    int selectedIndex = 0;  // the open block

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void callButton();
    void closeImageView();
    void closeFullImage();
    void getProductDetail();
    void registerCells();
    void setupTables();
    void showDetail();
    void findRegionAttendant();
    void updateTableView2Height();

    // The reply this screen shows (none before it arrives and after a failure).
    const std::optional<json::Tree>& detail() const { return detail_; }

    // ui::TableViewDataSource, ui::TableViewDelegate (documents and blocks):
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

  private:
    json::Tree::Node data() const;
    void fillDetail();
    void clearDetail();
    void showReply(const std::optional<json::Tree>& reply, const OptionalError& error);
    void openDocument(int row);
    void showBlockPictures(int row);
    void updateTableView1Height();
    // Scene building (maize_detail_scene.cpp).
    void buildViews();
    void buildHeader(double width);
    void buildFullImageView();
    void layoutPage();

    std::optional<json::Tree> detail_;
    std::uint64_t sentRequests_ = 0;
    widgets::RequestProgress findingAttendant_;
};

}  // namespace vlm::catalogue
