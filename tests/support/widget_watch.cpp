/*
 * An event filter on the view's widget counts its paint events, while a QPointer, which Qt clears
 * when the widget is destroyed, tells whether the widget still exists.
 */
#include "tests/support/widget_watch.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/ui/view_p.h"

namespace vlm::testing {

class WidgetWatch::Watcher : public QObject {
  public:
    explicit Watcher(QWidget* watched) : widget(watched) {
        if (watched)
            watched->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints while it is counted.
        return false;
    }

    QPointer<QWidget> widget;
    int paints = 0;
};

WidgetWatch::WidgetWatch(const ui::View& view)
    : watcher_(std::make_unique<Watcher>(view.impl().widget())) {}

// Defined here because unique_ptr needs the complete Watcher to delete it.
WidgetWatch::~WidgetWatch() = default;

bool WidgetWatch::alive() const {
    return !watcher_->widget.isNull();
}

int WidgetWatch::paints() const {
    return watcher_->paints;
}

}  // namespace vlm::testing
