#pragma once

#include <memory>
#include <string>

#include "Velmorandi/farm/stock_values.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view.h"

namespace vlm::farm {

// A produce of the market prices, or a variety and city of its detail: the icon in a
// framed box, the name, the place, the highest and the lowest price.
class StockTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "StockCell";
    static constexpr double kHeight = 72;

    static std::shared_ptr<StockTableViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::ImageView> imgProduce;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Label> lblLocation;
    std::shared_ptr<ui::Label> lblHighest;
    std::shared_ptr<ui::Label> lblLowest;
    std::shared_ptr<ui::View> viewProduce;
    // The detail's rows have no icon: the frame goes and the texts start at the left.
    void setShowsIcon(bool shows);

    // The icon frame's corner radius and cerulean border.
    void awakeFromNib() override;
    void show(const StockRow& row);
    void layoutSubviews() override;

  protected:
    bool showsIcon_ = true;
    explicit StockTableViewCell(const std::string& reuseIdentifier);
};

}  // namespace vlm::farm
