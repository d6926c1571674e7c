#pragma once

#include <memory>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace vlm::content {

// "dd.MM.yyyy" of a Unix time in seconds (a number or a numeric text), in the device's zone.
std::string surveyDateText(const json::Json* seconds);

// A row of the survey list: name, completion date, description, and the action label with
// the status bar.
class GameTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "GameCell";
    static constexpr double kHeight = 112;

    static std::shared_ptr<GameTableViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::ImageView> imgStatus;
    std::shared_ptr<ui::Label> lblContent;
    std::shared_ptr<ui::Label> lblInfo;
    std::shared_ptr<ui::Label> lblAction;
    std::shared_ptr<ui::Label> lblDescription;

    void fill(const json::Json& survey);
    void layoutSubviews() override;

  private:
    explicit GameTableViewCell(const std::string& reuseIdentifier);
    void buildOutlets();
};

}  // namespace vlm::content
