#pragma once

#include <memory>
#include <string>

#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/web_view.h"

// The cells of the plant-protection product detail: the document row, the collapsed and
// the expanded content section, and the media tile. Cells are dumb: the screen fills their
// outlets.
namespace vlm::catalogue {

// A document row: the document image and its name inside a framed area.
class ProductDetail1TableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kNibName = "ProductDetailTableView1Cell";
    static constexpr double kHeight = 58;

    static std::shared_ptr<ProductDetail1TableViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::View> containerView;

    // The frame of containerView: a thin blue border, rounded corners that clip.
    void awakeFromNib() override;
    ui::Size sizeThatFits(ui::Size size) override;
    void layoutSubviews() override;

  protected:
    explicit ProductDetail1TableViewCell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
};

// A collapsed content section: its header only.
class BeforeTableView2Cell : public ui::TableViewCell {
  public:
    static constexpr const char* kNibName = "ProductDetailTableView2HeaderCell";
    static constexpr double kHeight = 48;

    static std::shared_ptr<BeforeTableView2Cell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> titleLbl;
    std::shared_ptr<ui::View> containerView;  // the frame around the row

    // The frame's border turns light grey (its width is the layout's).
    void awakeFromNib() override;
    ui::Size sizeThatFits(ui::Size size) override;
    void layoutSubviews() override;

  protected:
    explicit BeforeTableView2Cell(const std::string& reuseIdentifier);
};

// The expanded content section: its header and the section's page in a web view, whose
// height follows webViewHeight (the row's height follows the web view).
class AfterTableView2Cell : public ui::TableViewCell {
  public:
    static constexpr const char* kNibName = "ProductDetailTableView2ContentCell";
    static constexpr double kTitleHeight = 48;
    static constexpr double kWebViewStartHeight = 120;  // until a measured height is known
    static constexpr double kBottomMargin = 8;

    static std::shared_ptr<AfterTableView2Cell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> titleLbl;
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<ui::LayoutConstraint> webViewHeight;
    std::shared_ptr<ui::Label> contentLbl;          // a label of the layout; nothing fills it
    std::shared_ptr<ui::View> headerContainerView;  // the frame around the header

    // The borders of the header's frame and of the web view turn light grey.
    void awakeFromNib() override;

    ui::Size sizeThatFits(ui::Size size) override;
    void layoutSubviews() override;

  protected:
    explicit AfterTableView2Cell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
};

// A media tile: the picture (or a video's preview picture) and, for a video, the play mark.
class ProductDetailCollectionViewCell : public ui::CollectionViewCell {
  public:
    static std::shared_ptr<ProductDetailCollectionViewCell> make(
        const std::string& reuseIdentifier);

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::ImageView> playImg;

    void layoutSubviews() override;

  protected:
    explicit ProductDetailCollectionViewCell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
};

}  // namespace vlm::catalogue
