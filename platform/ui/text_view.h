#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace vlm::ui {

class TextView;

// The delegate hooks of a text view.
class TextViewDelegate {
  public:
    virtual ~TextViewDelegate() = default;
    // False keeps the text view from becoming the first responder.
    virtual bool textViewShouldBeginEditing(TextView& textView) {
        (void)textView;
        return true;
    }
    virtual void textViewDidBeginEditing(TextView& textView) { (void)textView; }
    virtual void textViewDidEndEditing(TextView& textView) { (void)textView; }
    // After each change of the text while the view is being edited.
    virtual void textViewDidChange(TextView& textView) { (void)textView; }
};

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
    void setTextColor(Color color);
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);
    // The space between the view's edges and its text.
    void setTextContainerInset(EdgeInsets inset);
    EdgeInsets textContainerInset() const;
    // Asks the delegate first; false when it refuses.
    void setScrollEnabled(bool enabled);
    bool isScrollEnabled() const;
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    // As a person types at the end of the text (becoming the first responder first).
    void type(const std::string& text);
    // Shows the start of the text.
    void scrollToTop();
    // Shows the scroll indicators briefly; counted so a test can tell it happened.
    void flashScrollIndicators();
    int scrollIndicatorFlashCount() const;

  protected:
    TextView();
};

}  // namespace vlm::ui
