#include "tests/support/widget_watch.h"

#include <QPointer>
#include <QWidget>

#include "platform/ui/view_p.h"

namespace vlm::testing {

struct WidgetWatch::Pointer {
    QPointer<QWidget> widget;
};

WidgetWatch::WidgetWatch(const ui::View& view)
    : pointer_(std::make_unique<Pointer>(Pointer{view.impl().widget()})) {}

WidgetWatch::~WidgetWatch() = default;

bool WidgetWatch::alive() const {
    return !pointer_->widget.isNull();
}

}  // namespace vlm::testing
