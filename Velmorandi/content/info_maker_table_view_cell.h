#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace vlm::content::maker {

// A section header of the maker's information page: the title and the open/close button
// ("Göster" while closed, "Gizle" while open), whose tag is the section.
class InfoTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "HeaderCell1";
    static constexpr double kHeight = 60;

    static std::shared_ptr<InfoTableViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> ButtonToShowHide;
    // The button's action, with the button as sender; the page sets it.
    std::function<void(ui::Button& sender)> onShowHide;

    void layoutSubviews() override;

  protected:
    explicit InfoTableViewCell(const std::string& reuseIdentifier);
};

}  // namespace vlm::content::maker
