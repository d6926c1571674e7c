#pragma once

#include <memory>
#include <string>

#include "Velmorandi/catalogue/maize_detail_blocks.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/table_view.h"

// The rows of a seed product's content blocks and the views an open block stacks. Cells and
// views only show what the screen hands them.
namespace vlm::catalogue {

// A picture of an open block, with a round button laid over it that does nothing.
class MaizeDetailAfter2Img : public ui::View {
  public:
    static constexpr double kHeight = 190;

    static std::shared_ptr<MaizeDetailAfter2Img> loadFromNib();

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Button> btn;

    // Loads the picture at urlString; a text that forms no loadable address loads nothing.
    void setImage(const std::string& urlString);
    void styleImage();   // corner radius 5, clipped
    void styleButton();  // fully round
    void btnTapped() {}

    void layoutSubviews() override;

  private:
    MaizeDetailAfter2Img() = default;
};

// A content box of an open block: a picture, a heading (maize) or a heading of its own
// (canola) and a body text.
class MaizeDetailAfter2CB : public ui::View {
  public:
    static std::shared_ptr<MaizeDetailAfter2CB> loadFromNib();

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Label> detail;
    std::shared_ptr<ui::Label> canolaTitle;

    void setTitle(const std::string& text);
    void setCanolaTitle(const std::string& text);
    void setImage(const std::string& urlString);
    void setDetail(const std::string& text);

    // The height the box needs at width: the shown parts stacked.
    double heightForWidth(double width) const;
    void layoutSubviews() override;

  private:
    MaizeDetailAfter2CB() = default;
};

// The row of a closed block: its heading in a thinly framed box.
class MaizeDetailBeforeTableView2Cell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "MaizeProductDetailBefore2Cell";
    static constexpr const char* kNibName = "MaizeDetailBefore2";
    static constexpr double kHeight = 52;

    static std::shared_ptr<MaizeDetailBeforeTableView2Cell> make(
        const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::View> containerView;

    void awakeFromNib() override;
    ui::Size sizeThatFits(ui::Size size) override;
    void layoutSubviews() override;

  protected:
    explicit MaizeDetailBeforeTableView2Cell(const std::string& reuseIdentifier);
};

// The row of the open block: its heading above the block's views, stacked; the row grows
// with the stack.
class MaizeDetailAfterTableView2Cell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "MaizeProductDetailAfter2Cell";
    static constexpr const char* kNibName = "MaizeDetailAfter2";

    static std::shared_ptr<MaizeDetailAfterTableView2Cell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::StackView> stackView;
    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::Label> title;

    // Replaces the stacked views by those of views, made anew.
    void showBlockViews(const std::vector<BlockView>& views);

    void awakeFromNib() override;
    ui::Size sizeThatFits(ui::Size size) override;
    void layoutSubviews() override;

  protected:
    explicit MaizeDetailAfterTableView2Cell(const std::string& reuseIdentifier);
};

}  // namespace vlm::catalogue
