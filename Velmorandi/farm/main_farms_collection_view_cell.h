#pragma once

#include <memory>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vlm::farm {

// A field card of the home screen: the crop's picture behind its name and current growth
// period, on rounded corners.
class MainFarmsCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "FarmCell";
    // The image shown when a field has no picture of its own.
    static constexpr const char* kDefaultBackgroundImage = "tarlaBgImgDomates";

    static std::shared_ptr<MainFarmsCollectionViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> lblFarm;
    std::shared_ptr<ui::Label> lblPeriod;
    std::shared_ptr<ui::ImageView> imgBack;

    // Name, period (empty when null) and picture of one element of data.farmerProduces.
    void showFarm(const json::Json& farm);

    void layoutSubviews() override;

  protected:
    explicit MainFarmsCollectionViewCell(const std::string& reuseIdentifier);

  private:
    void build();
    std::shared_ptr<ui::View> shade_;
};

// The card that opens the editor to add a field; it has no outlets.
class NewFarmCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "NewFarmCell";

    static std::shared_ptr<NewFarmCollectionViewCell> make(const std::string& reuseIdentifier);

    void layoutSubviews() override;

  protected:
    explicit NewFarmCollectionViewCell(const std::string& reuseIdentifier);

  private:
    std::shared_ptr<ui::Label> title_;
};

}  // namespace vlm::farm
