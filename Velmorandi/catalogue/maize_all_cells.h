#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/catalogue/maize_products.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace vlm::catalogue {

// What a product's row or tile shows (the seed lists and the filter results alike).
struct ProductCellValues {
    std::string title;                        // label1
    std::string group;                        // label2
    std::optional<std::string> imageAddress;  // none when the text forms no address
    bool operator==(const ProductCellValues&) const = default;
};

ProductCellValues productCellValues(const std::string& title, const std::string& group,
                                    const std::string& image);
ProductCellValues seedCellValues(const MaizeProductsSubData& product);

// Shows the picture of address in view, loaded by the image loader; clears it first, so a
// reused cell never shows the previous product's picture.
void showProductPicture(const std::shared_ptr<ui::ImageView>& view,
                        const std::optional<std::string>& address);

// The parts of a product row: picture, title and group in a box framed thinly in light grey.
std::shared_ptr<ui::ImageView> makeProductPicture();
std::shared_ptr<ui::Label> makeProductTitleLabel();
std::shared_ptr<ui::Label> makeProductGroupLabel();
std::shared_ptr<ui::View> makeProductRowBox(const std::shared_ptr<ui::ImageView>& picture,
                                            const std::shared_ptr<ui::Label>& title,
                                            const std::shared_ptr<ui::Label>& group);
void frameProductRowBox(ui::View& box);
// Lays the row out in area (the cell's content bounds).
void layoutProductRow(ui::Rect area, ui::View& box, ui::View& picture, ui::View& title,
                      ui::View& group);
// Lays a grid tile out in area: the picture above the title and the group.
void layoutProductTile(ui::Rect area, ui::View& picture, ui::View& title, ui::View& group);

// A row of the seed list: picture, title and group in a thinly framed box.
class MaizeAllTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "allProductCell";
    static constexpr double kHeight = 96;

    static std::shared_ptr<MaizeAllTableViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> label1;
    std::shared_ptr<ui::Label> label2;
    std::shared_ptr<ui::View> containerView;

    void fill(const ProductCellValues& values);
    void awakeFromNib() override;
    void layoutSubviews() override;

  protected:
    explicit MaizeAllTableViewCell(const std::string& reuseIdentifier);
    void buildOutlets();
};

// A tile of the seed grid: picture above title and group.
class MaizeAllCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "MaizeAllProductCell";

    static std::shared_ptr<MaizeAllCollectionViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> label1;
    std::shared_ptr<ui::Label> label2;

    void fill(const ProductCellValues& values);
    void layoutSubviews() override;

  protected:
    explicit MaizeAllCollectionViewCell(const std::string& reuseIdentifier);
    void buildOutlets();
};

}  // namespace vlm::catalogue
