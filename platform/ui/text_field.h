#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace vlm::ui {

enum class TextContentType { None, OneTimeCode, TelephoneNumber, EmailAddress };

class TextField;

// The delegate hooks the screens implement. Ranges count UTF-16 units.
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldChangeCharacters(TextField& field, std::size_t location,
                                                 std::size_t length,
                                                 const std::string& replacement) {
        (void)field, (void)location, (void)length, (void)replacement;
        return true;
    }
    virtual bool textFieldShouldReturn(TextField& field) {
        (void)field;
        return true;
    }
    virtual void textFieldDidBeginEditing(TextField& field) { (void)field; }
    virtual void textFieldDidEndEditing(TextField& field) { (void)field; }
};

class TextField : public View {
  public:
    static std::shared_ptr<TextField> make(Rect frame = {});

    std::string text() const;
    // Sets the text directly (no delegate), as code does.
    void setText(const std::string& text);
    std::string placeholder() const;
    void setPlaceholder(const std::string& placeholder);
    void setFont(Font font);
    void setTextColor(Color color);
    void setTextAlignment(TextAlignment alignment);
    void setSecureTextEntry(bool secure);
    TextContentType textContentType() const;
    void setTextContentType(TextContentType type);
    void setKeyboardNumeric(bool numeric);
    void setEnabled(bool enabled);
    bool isEnabled() const;

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate);
    // The editing-changed event: action runs after every change of the text a person makes
    // (typing, pasting, deleting), never for setText.
    void addEditingChangedAction(std::function<void()> action);

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // As a person types: each character is offered to the delegate at the end of the text
    // and inserted when it agrees. Returns the number of characters taken.
    std::size_t type(const std::string& text);
    // As a person pastes: the whole text offered at once at the end.
    bool paste(const std::string& text);
    // As the delete key: the last character offered as a deletion.
    bool deleteBackward();
    // As the return key: asks the delegate's textFieldShouldReturn.
    bool pressReturn();

  protected:
    TextField();

  private:
    // Asks the delegate whether the range may be replaced (yes when there is none).
    bool offerChange(std::size_t location, std::size_t length, const std::string& replacement);
    void sendEditingChanged();
};

}  // namespace vlm::ui
