#pragma once

// Private to platform/: what the text editors (text field, text view, search bar) share on
// the Qt side.

#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

#include "platform/ui/view.h"

namespace vlm::ui {

// Reports focus gained by a person clicking into an editor.
class FocusWatcher : public QObject {
  public:
    FocusWatcher(QObject* parent, std::function<void()> onFocus)
        : QObject(parent), onFocus_(std::move(onFocus)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && onFocus_)
            onFocus_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> onFocus_;
};

// Makes view the first responder: another first responder ends its editing and editor (if
// any) takes the keyboard focus. False when view already was the first responder.
bool takeFirstResponder(View& view, bool& isFirstResponder, QWidget* editor);

// Gives the first responder up and clears editor's focus. False when view was not the
// first responder.
bool giveUpFirstResponder(View& view, bool& isFirstResponder, QWidget* editor);

// The longest start of insertion, cut between characters, that keeps the text around it
// within maxLength characters (see text_limit.h).
QString fittingStart(const QString& before, const QString& insertion, const QString& after,
                     std::size_t maxLength);

}  // namespace vlm::ui
