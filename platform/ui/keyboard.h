#pragma once

#include <memory>
#include <string>

#include "platform/foundation/notification_center.h"
#include "platform/ui/geometry.h"

namespace vlm::ui {

class View;

// The keyboard's notifications, posted on the default centre as the window's input panel
// comes and goes. Their object is the KeyboardFrames of the change.
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";

struct KeyboardFrames {
    Rect begin;
    Rect end;
};

// The frames a keyboard notification carries (zero frames for another notification).
KeyboardFrames keyboardFramesOf(const foundation::Notification& notification);

// Posts a keyboard notification with these frames (the input panel does; tests do too).
void postKeyboardWillShow(KeyboardFrames frames);
void postKeyboardWillHide(KeyboardFrames frames);

// Starts posting the notifications for the window's input panel (a virtual keyboard where
// the platform has one). Called once by the application; harmless to call again.
void watchInputPanel();

// The input accessory view of an editor (text field or text view): while the editor is the
// first responder, the accessory stands at the bottom of the editor's topmost view, where
// the keyboard's top edge would be, sized to that view's width.
void setInputAccessoryView(View& editor, std::shared_ptr<View> accessory);
std::shared_ptr<View> inputAccessoryView(const View& editor);

namespace detail {
// Called by the editors as they become or stop being the first responder.
void editorDidBecomeFirstResponder(View& editor);
void editorDidResignFirstResponder(View& editor);
}  // namespace detail

}  // namespace vlm::ui
