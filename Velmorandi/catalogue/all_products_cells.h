#pragma once

#include <memory>
#include <string>

#include "Velmorandi/catalogue/maize_all_cells.h"

// The cells of the whole plant-protection catalogue: shaped as the seed list's (picture,
// name and group; the row framed thinly in light grey), under their own reuse identifiers.
namespace vlm::catalogue {

class AllProductsTableViewCell : public MaizeAllTableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "productCell";

    static std::shared_ptr<AllProductsTableViewCell> make(const std::string& reuseIdentifier);

  protected:
    explicit AllProductsTableViewCell(const std::string& reuseIdentifier);
};

class AllProductsCollectionViewCell : public MaizeAllCollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "allProductCell";

    static std::shared_ptr<AllProductsCollectionViewCell> make(const std::string& reuseIdentifier);

  protected:
    explicit AllProductsCollectionViewCell(const std::string& reuseIdentifier);
};

}  // namespace vlm::catalogue
