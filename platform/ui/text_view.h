#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace vlm::ui {

class TextView : public View {
  public:
    static std::shared_ptr<TextView> make(Rect frame = {});
    std::string text() const;
    void setText(const std::string& text);
    void setFont(Font font);
    void setEditable(bool editable);
    void setScrollEnabled(bool enabled);
    bool isScrollEnabled() const;
    // Shows the text from its first line, without animation.
    void scrollToTop();
    bool becomeFirstResponder();
    bool resignFirstResponder();

  protected:
    TextView();
};

}  // namespace vlm::ui
