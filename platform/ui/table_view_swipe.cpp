#include "platform/ui/table_view_swipe.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/button.h"

namespace vlm::ui {
namespace {

// As the scroller's: a press that moves less than this is a tap.
constexpr double kSlop = 10;

Point contentPointOf(const QMouseEvent* event) {
    return {event->position().x(), event->position().y()};
}

// Sits on the content widget after the scroller's drag filter, so it hears the mouse first
// and keeps what it claims from the scrolling. A move of the content (a scroll) or a change
// of its size (a reload) hides the actions.
class SwipeInput : public QObject {
  public:
    SwipeInput(QObject* parent, TableRowSwipe& swipe) : QObject(parent), swipe_(swipe) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                return swipe_.press(contentPointOf(static_cast<QMouseEvent*>(event)));
            case QEvent::MouseMove:
                return swipe_.move(contentPointOf(static_cast<QMouseEvent*>(event)));
            case QEvent::MouseButtonRelease:
                return swipe_.release();
            case QEvent::Move:
            case QEvent::Resize:
                swipe_.hide();
                return QObject::eventFilter(watched, event);
            default:
                return QObject::eventFilter(watched, event);
        }
    }

  private:
    TableRowSwipe& swipe_;
};

}  // namespace

struct TableRowSwipe::Input {
    QPointer<QObject> filter;
};

TableRowSwipe::TableRowSwipe(TableView& table, QWidget* content)
    : table_(table), input_(std::make_unique<Input>()) {
    auto* filter = new SwipeInput(content, *this);
    content->installEventFilter(filter);
    input_->filter = filter;
}

TableRowSwipe::~TableRowSwipe() {
    delete input_->filter.data();
}

std::optional<IndexPath> TableRowSwipe::rowAt(double contentY) const {
    for (IndexPath path : table_.indexPathsForVisibleRows()) {
        const Rect row = table_.rectForRow(path);
        if (contentY >= row.y && contentY < row.y + row.height)
            return path;
    }
    return std::nullopt;
}

// A press while actions show closes them when it lands on another row or outside the
// rows, and is swallowed with the rest of its gesture; on the revealed row it may drag the
// actions back.
bool TableRowSwipe::press(Point contentPoint) {
    pressAt_ = contentPoint;
    pressedRow_ = rowAt(contentPoint.y);
    if (revealed_ && pressedRow_ != revealed_) {
        hide();
        gesture_ = Gesture::Swallowing;
        return true;
    }
    gesture_ = Gesture::Undecided;
    return false;
}

bool TableRowSwipe::move(Point contentPoint) {
    const double dx = contentPoint.x - pressAt_.x;
    const double dy = contentPoint.y - pressAt_.y;
    if (gesture_ == Gesture::Undecided) {
        if (std::abs(dx) + std::abs(dy) < kSlop)
            return revealed_.has_value();
        const bool sideways = std::abs(dx) > std::abs(dy);
        const bool opening = dx < 0 || revealed_.has_value();
        gesture_ = sideways && opening && pressedRow_ && startSwipe(*pressedRow_)
                       ? Gesture::Swiping
                       : Gesture::Passing;
        if (gesture_ == Gesture::Passing && revealed_)
            hide();
    }
    if (gesture_ == Gesture::Swiping) {
        show(std::clamp(startWidth_ - dx, 0.0, fullWidth()));
        return true;
    }
    return gesture_ == Gesture::Swallowing;
}

// Let go: the actions stay when the drag opened them far enough (or did not close them far
// enough); a tap on the revealed row closes them.
bool TableRowSwipe::release() {
    const Gesture gesture = std::exchange(gesture_, Gesture::None);
    if (gesture == Gesture::Swiping) {
        const bool wasOpen = startWidth_ > 0;
        const bool open =
            wasOpen ? width_ > fullWidth() - kRevealDistance : width_ >= kRevealDistance;
        if (open)
            show(fullWidth());
        else
            hide();
        return true;
    }
    if (gesture == Gesture::Undecided && revealed_) {
        hide();
        return true;
    }
    return gesture == Gesture::Swallowing;
}

bool TableRowSwipe::startSwipe(IndexPath row) {
    if (revealed_ == row) {
        startWidth_ = width_;
        return true;
    }
    auto actions = table_.swipeActions(row);
    if (actions.empty())
        return false;
    hide();
    actions_ = std::move(actions);
    revealed_ = row;
    startWidth_ = 0;
    panel_ = View::make();
    panel_->setClipsToBounds(true);
    buttons_.clear();
    for (const auto& action : actions_) {
        auto button = Button::make();
        button->setTitle(action.title);
        button->setTitleColor(Color::whiteColor());
        button->setBackgroundColor(action.backgroundColor);
        button->addAction([this, handler = action.handler, path = row] {
            hide();
            if (handler)
                handler(path);
        });
        panel_->addSubview(button);
        buttons_.push_back(button);
    }
    table_.addSubview(panel_);
    slidCell_ = table_.cellForRow(row);
    return true;
}

double TableRowSwipe::fullWidth() const {
    return kActionWidth * static_cast<double>(actions_.size());
}

// The row slides left by width and the actions fill the space it leaves, the first action
// at the right end.
void TableRowSwipe::show(double width) {
    if (!revealed_ || !panel_)
        return;
    width_ = width;
    const Rect row = table_.rectForRow(*revealed_);
    if (auto cell = slidCell_.lock())
        cell->setFrame({-width, row.y, row.width, row.height});
    panel_->setFrame({row.width - width, row.y, width, row.height});
    table_.bringSubviewToFront(panel_);
    placeButtons(width);
}

void TableRowSwipe::placeButtons(double width) {
    const double each = buttons_.empty() ? 0 : width / static_cast<double>(buttons_.size());
    const double height = panel_->frame().height;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const double right = width - each * static_cast<double>(i);
        buttons_[i]->setFrame({right - each, 0, each, height});
    }
}

void TableRowSwipe::hide() {
    if (!revealed_)
        return;
    revealed_.reset();
    width_ = 0;
    if (auto cell = slidCell_.lock()) {
        Rect frame = cell->frame();
        frame.x = 0;
        cell->setFrame(frame);
    }
    slidCell_.reset();
    // The panel may be hidden from one of its own buttons' actions: it goes on a later turn.
    if (panel_) {
        panel_->setHidden(true);
        panel_->removeFromSuperview();
    }
    panel_.reset();
    buttons_.clear();
    actions_.clear();
}

}  // namespace vlm::ui
