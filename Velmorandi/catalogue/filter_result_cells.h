#pragma once

#include <memory>
#include <string>

#include "Velmorandi/catalogue/catalogue_records.h"
#include "Velmorandi/catalogue/maize_all_cells.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

// The cells of the plant-protection catalogue's filter results: the product row and the
// chip of a chosen filter. They only show what the screen hands them.
namespace vlm::catalogue {

// What a product row of the results shows.
ProductCellValues selectedProductCellValues(const FilteredProductSubdata& product);

// The product row: picture, name and group in a box framed thinly in light grey, selected
// or not; the row shows no highlight of its own.
class SelectedProductTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "selectedProductCell";
    static constexpr double kHeight = 96;

    static std::shared_ptr<SelectedProductTableViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> label1;
    std::shared_ptr<ui::Label> label2;

    void fill(const ProductCellValues& values);
    void setSelected(bool selected, bool animated) override;
    void layoutSubviews() override;

  protected:
    explicit SelectedProductTableViewCell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
};

// A grid tile of the results: picture, name and group in a box framed thinly in light grey.
class SelectedProductCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "productCell";

    static std::shared_ptr<SelectedProductCollectionViewCell> make(
        const std::string& reuseIdentifier);

    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> typeLabel;

    void fill(const ProductCellValues& values);
    void awakeFromNib() override;
    void layoutSubviews() override;

  protected:
    explicit SelectedProductCollectionViewCell(const std::string& reuseIdentifier);
};

// A chip with the name of one chosen filter entry.
class SelectedProductTopCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "topCollectionViewCell";

    static std::shared_ptr<SelectedProductTopCollectionViewCell> make(
        const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> topLbl;

    void fill(const std::string& chipText);
    void layoutSubviews() override;

  protected:
    explicit SelectedProductTopCollectionViewCell(const std::string& reuseIdentifier);
};

// A one-label cell the results layout keeps as a prototype; no screen fills it.
class SelectedFilterCollectionViewCell : public ui::CollectionViewCell {
  public:
    static std::shared_ptr<SelectedFilterCollectionViewCell> make(
        const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> lbl;

    void layoutSubviews() override;

  protected:
    explicit SelectedFilterCollectionViewCell(const std::string& reuseIdentifier);
};

}  // namespace vlm::catalogue
