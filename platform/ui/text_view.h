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
    // The attributed text, when one was set (setText clears it): its runs' fonts, colours
    // and underlines over the text view's own font.
    const class AttributedString* attributedText() const;
    void setAttributedText(const class AttributedString& text);
    void setFont(Font font);
    void setEditable(bool editable);
    bool becomeFirstResponder();
    bool resignFirstResponder();

  protected:
    TextView();
};

}  // namespace vlm::ui
