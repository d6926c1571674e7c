#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace vlm::ui {

// A round selectable button with a title. A tap selects it (or, outside a group, toggles
// it) and then runs its actions; buttons joined in a group are exclusive: selecting one
// deselects the others.
class RadioButton : public View {
  public:
    static std::shared_ptr<RadioButton> make(Rect frame = {}, const std::string& title = "");

    std::string title() const;
    void setTitle(const std::string& title);
    void setTitleFont(Font font);
    void setTintColor(Color color);
    bool isSelected() const;
    // Selecting from code deselects the group's others too; no action runs.
    void setSelected(bool selected);
    // Makes these buttons one exclusive group (each leaves any group it was in).
    static void group(const std::vector<std::shared_ptr<RadioButton>>& buttons);
    std::vector<std::shared_ptr<RadioButton>> groupMembers() const;

    void addAction(std::function<void()> action);
    void tap() override;

  protected:
    RadioButton();
};

}  // namespace vlm::ui
