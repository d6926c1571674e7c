#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vlm::farm {

// One weed, pest or disease card of the crop detail: a background picture, the name, and
// the logos of the products that treat it in a row along the card's surface.
class PestsCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "PestCell";
    static constexpr double kLogoWidth = 60;
    static constexpr double kLogoStep = 68;  // a logo and the gap to the next
    static constexpr double kLogoMargin = 8;

    static std::shared_ptr<PestsCollectionViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::View> viewPest;
    std::shared_ptr<ui::ImageView> imgBack;
    std::shared_ptr<ui::Label> lblTitle;

    // Fills the card from a card entry (`name`, `image`, `aps`), replacing the logos of an
    // earlier filling.
    void fill(const json::Json& entry);
    // The product logo views of the current filling, in order.
    const std::vector<std::shared_ptr<ui::ImageView>>& productLogos() const { return logos_; }

    void prepareForReuse() override;
    void layoutSubviews() override;

  protected:
    explicit PestsCollectionViewCell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
    void addProductLogos(const json::Json& products);
    void loadBackground(const std::string& address);

    std::vector<std::shared_ptr<ui::ImageView>> logos_;
};

}  // namespace vlm::farm
