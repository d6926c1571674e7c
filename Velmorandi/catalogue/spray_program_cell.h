#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/catalogue/spray_element.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vlm::catalogue {

// What a spray programme's tile shows.
struct SprayProgramCellValues {
    std::string name;                           // nameLabel: the programme's title
    std::optional<std::string> pictureAddress;  // the maker's site and `image`; none if unsafe
    bool operator==(const SprayProgramCellValues&) const = default;
};

SprayProgramCellValues sprayProgramCellValues(const SprayElement& element);

// A tile of the spray programmes: the programme's picture with its name below.
class SprayProgramCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "sprayCell";

    static std::shared_ptr<SprayProgramCollectionViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> nameLabel;

    void fill(const SprayProgramCellValues& values);
    void layoutSubviews() override;

  protected:
    explicit SprayProgramCollectionViewCell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
};

}  // namespace vlm::catalogue
