#pragma once

#include <memory>
#include <string>

#include "Velmorandi/widgets/crop_editor_values.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vlm::widgets {

// A card of the add-crop editor's field collection: a field ("FarmCell") with its crop,
// size and products over its picture, or the card that adds a field ("NewFarmCell"), whose
// content is fixed.
class FarmsCollectionViewCell : public ui::CollectionViewCell {
  public:
    static std::shared_ptr<FarmsCollectionViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> lblFarm;
    std::shared_ptr<ui::Label> lblFarmSize;
    std::shared_ptr<ui::Label> lblProducts;
    std::shared_ptr<ui::ImageView> imgBack;

    // Shows a field; the picture only when showImage (the field's address, or the default
    // picture when it has none).
    void fill(const FarmCardValues& values, bool showImage);

    void layoutSubviews() override;

  protected:
    explicit FarmsCollectionViewCell(const std::string& reuseIdentifier);

  private:
    // Darkens the picture under the texts.
    std::shared_ptr<ui::View> shade_;
    void buildFieldCard();
    void buildAddCard();
};

}  // namespace vlm::widgets
