/*
 * Declares the two cell kinds of the basket table, both created through make() and laid out by
 * their own layoutSubviews().
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace vlm::qr {

// A product of the basket: its picture and name.
class BarcodeProductsListTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "barcodeCell";
    static std::shared_ptr<BarcodeProductsListTableViewCell> make(
        const std::string& reuseIdentifier);

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> label1;

    void layoutSubviews() override;

  private:
    // Leaves the subviews null; being private, it makes outside code go through make(), which
    // fills them.
    explicit BarcodeProductsListTableViewCell(const std::string& reuseIdentifier);
};

// The basket's last row: reading more products, or removing one.
class ButtonTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "buttonCell";
    static std::shared_ptr<ButtonTableViewCell> make(const std::string& reuseIdentifier);

    // These are plain labels, so a tap does nothing until the table's data source attaches
    // actions.
    std::shared_ptr<ui::Label> ekleLabel;
    std::shared_ptr<ui::Label> eraseLabel;

    // Styles the layers of both labels, so they have to exist before the call.
    void awakeFromNib() override;
    void layoutSubviews() override;

  private:
    explicit ButtonTableViewCell(const std::string& reuseIdentifier);
};

}  // namespace vlm::qr
