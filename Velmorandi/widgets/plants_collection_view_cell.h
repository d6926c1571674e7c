#pragma once

#include <memory>
#include <string>

#include "platform/ui/collection_view.h"
#include "platform/ui/label.h"

namespace vlm::widgets {

// A crop of the add-crop editor's crop picker ("PlantCell"): its name, marked when chosen.
class PlantsCollectionViewCell : public ui::CollectionViewCell {
  public:
    static std::shared_ptr<PlantsCollectionViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> lblPlantName;

    // The chosen crop in the leaf colour, underlined; any other in the palette's black.
    void fill(const std::string& name, bool chosen);

    void layoutSubviews() override;

  protected:
    explicit PlantsCollectionViewCell(const std::string& reuseIdentifier);
};

}  // namespace vlm::widgets
