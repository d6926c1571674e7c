/*
 * Announces the input panel's coming and going as notifications, and puts an editor's accessory
 * view on screen while it is being edited. The two halves work independently: watchInputPanel()
 * turns Qt's visibility signal into posts, while the accessory follows the editor's first
 * responder calls. A process-wide map ties editors to accessories through weak pointers, so
 * whoever sets an accessory must keep it alive.
 */
#include "platform/ui/keyboard.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>
#include <map>

#include "platform/ui/view.h"

namespace vlm::ui {
namespace {

// Editor -> (the editor itself, to tell a later view at the same address apart; its
// accessory).
using AccessoryMap =
    std::map<const View*, std::pair<std::weak_ptr<const View>, std::weak_ptr<View>>>;

AccessoryMap& accessories() {
    static AccessoryMap map;
    return map;
}

Rect rectOf(const QRectF& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The notification carries the address of this call's own copy, so a receiver must copy the frames
// before post() returns.
void post(const char* name, KeyboardFrames frames) {
    foundation::NotificationCenter::defaultCenter().post(name, &frames);
}

std::shared_ptr<View> topmostAncestor(View& view) {
    auto top = view.shared_from_this();
    while (auto parent = top->superview())
        top = parent;
    return top;
}

}  // namespace

KeyboardFrames keyboardFramesOf(const foundation::Notification& notification) {
    // The object is an untyped pointer, so the name is what vouches for the cast: anyone posting
    // these names must pass KeyboardFrames.
    if ((notification.name != kKeyboardWillShowNotification &&
         notification.name != kKeyboardWillHideNotification) ||
        notification.object == nullptr)
        return {};
    return *static_cast<const KeyboardFrames*>(notification.object);
}

void postKeyboardWillShow(KeyboardFrames frames) {
    post(kKeyboardWillShowNotification, frames);
}

void postKeyboardWillHide(KeyboardFrames frames) {
    post(kKeyboardWillHideNotification, frames);
}

void watchInputPanel() {
    static bool watching = false;
    auto* input = QGuiApplication::inputMethod();
    if (watching || input == nullptr)
        return;
    // Set only once an input method was found, so a call that came too early can be repeated.
    watching = true;
    QObject::connect(input, &QInputMethod::visibleChanged, input, [input] {
        const Rect frame = rectOf(input->keyboardRectangle());
        if (input->isVisible())
            postKeyboardWillShow({{}, frame});
        else
            postKeyboardWillHide({frame, frame});
    });
}

void setInputAccessoryView(View& editor, std::shared_ptr<View> accessory) {
    // Entries of destroyed editors are dropped here, which keeps the map from growing with each
    // editor ever used.
    std::erase_if(accessories(), [](const auto& entry) { return entry.second.first.expired(); });
    if (accessory)
        accessories()[&editor] = {editor.shared_from_this(), accessory};
    else
        accessories().erase(&editor);
}

std::shared_ptr<View> inputAccessoryView(const View& editor) {
    auto found = accessories().find(&editor);
    // A new view can get a destroyed editor's address; the expired weak pointer then keeps it from
    // inheriting the old accessory.
    if (found == accessories().end() || found->second.first.lock().get() != &editor)
        return nullptr;
    return found->second.second.lock();
}

namespace detail {

void editorDidBecomeFirstResponder(View& editor) {
    auto accessory = inputAccessoryView(editor);
    if (!accessory)
        return;
    auto top = topmostAncestor(editor);
    const Rect area = top->bounds();
    const double height = accessory->frame().height;
    // The accessory keeps its own height: 44 high in a 400 x 800 view, it gets the frame 0, 756,
    // 400, 44.
    accessory->setFrame({0, area.height - height, area.width, height});
    top->addSubview(accessory);
    top->bringSubviewToFront(accessory);
    accessory->setHidden(false);
}

void editorDidResignFirstResponder(View& editor) {
    if (auto accessory = inputAccessoryView(editor); accessory && accessory->superview())
        accessory->removeFromSuperview();
}

}  // namespace detail
}  // namespace vlm::ui
