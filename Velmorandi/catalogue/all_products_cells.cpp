/*
 * Gives the full catalogue its own list and grid cell types, which add to the seed list's cells a
 * reuse identifier and a factory that builds the outlets before handing the cell out.
 */
#include "Velmorandi/catalogue/all_products_cells.h"

namespace vlm::catalogue {

AllProductsTableViewCell::AllProductsTableViewCell(const std::string& reuseIdentifier)
    : MaizeAllTableViewCell(reuseIdentifier) {}

std::shared_ptr<AllProductsTableViewCell> AllProductsTableViewCell::make(
    const std::string& reuseIdentifier) {
    // The constructor is protected, so std::make_shared cannot reach it and the factory calls new
    // itself.
    std::shared_ptr<AllProductsTableViewCell> cell(new AllProductsTableViewCell(reuseIdentifier));
    cell->buildOutlets();
    return cell;
}

AllProductsCollectionViewCell::AllProductsCollectionViewCell(const std::string& reuseIdentifier)
    : MaizeAllCollectionViewCell(reuseIdentifier) {}

std::shared_ptr<AllProductsCollectionViewCell> AllProductsCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<AllProductsCollectionViewCell> cell(
        new AllProductsCollectionViewCell(reuseIdentifier));
    cell->buildOutlets();
    return cell;
}

}  // namespace vlm::catalogue
