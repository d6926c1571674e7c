#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/view.h"

namespace vlm::ui {

enum class ControlState { Normal, Highlighted, Disabled, Selected };

class Button : public View {
  public:
    enum class Type { Custom, System };
    static std::shared_ptr<Button> make(Rect frame = {}, Type type = Type::Custom);

    void setTitle(const std::string& title, ControlState state = ControlState::Normal);
    std::string titleForState(ControlState state) const;
    std::string currentTitle() const;
    void setTitleColor(Color color, ControlState state = ControlState::Normal);
    void setTitleFont(Font font);
    void setImage(const Image& image, ControlState state = ControlState::Normal);
    Image imageForState(ControlState state) const;
    // The image view inside the button (drop-down arrows flip it).
    std::shared_ptr<ImageView> imageView() const;
    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool isSelected() const;
    void setSelected(bool selected);

    // The touch-up-inside action; several may be added.
    void addAction(std::function<void()> action);
    // Simulates a tap: runs the actions when enabled, shown and taking touches.
    void tap() override;
    // Sends the actions regardless of whether a person could tap it now.
    void sendActions();

  protected:
    Button();

  private:
    void updateImageView();
};

}  // namespace vlm::ui
