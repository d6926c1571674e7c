/*
 * Declares a table cell with four labels that is created through make(), because its constructor
 * is private and leaves the labels unset.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace vlm::content {

// A winner's row of the draw results: place and name.
class ScoreTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "ScoreCell";
    static constexpr double kHeight = 41;

    static std::shared_ptr<ScoreTableViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> lblOrder;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Label> lblDuration;
    std::shared_ptr<ui::Label> lblScore;

    void layoutSubviews() override;

  private:
    // Private because the label pointers stay null until buildOutlets() has run, and
    // layoutSubviews() uses them without a check.
    explicit ScoreTableViewCell(const std::string& reuseIdentifier);
    void buildOutlets();
};

}  // namespace vlm::content
