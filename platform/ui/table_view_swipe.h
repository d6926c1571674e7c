#pragma once

// Private to platform/: the mouse's sideways drag on a table row, which reveals the row's
// swipe actions (the buttons TableView::swipeActions lists) at its right end.

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/table_view.h"

class QWidget;

namespace vlm::ui {

class Button;

// A press on a row that moves sideways past the slop, further than it moves up or down,
// belongs to the row rather than to the scrolling: dragging left slides the row and lets
// its actions in from the right; let go beyond kRevealDistance, the actions stay revealed,
// otherwise they go. While they show, a drag back to the right beyond the same distance, a
// tap anywhere else on the table, a scroll or a reload hides them; a tap on an action
// hides them and runs it. Rows without actions drag as before.
class TableRowSwipe {
  public:
    static constexpr double kRevealDistance = 40;
    static constexpr double kActionWidth = 74;

    // content: the table's scrolling content widget, where the mouse input arrives.
    TableRowSwipe(TableView& table, QWidget* content);
    ~TableRowSwipe();
    TableRowSwipe(const TableRowSwipe&) = delete;
    TableRowSwipe& operator=(const TableRowSwipe&) = delete;

    std::optional<IndexPath> revealedRow() const { return revealed_; }
    void hide();

    // The mouse input, from the filter on the content widget; true: the event is the
    // swipe's and goes no further.
    bool press(Point contentPoint);
    bool move(Point contentPoint);
    bool release();

  private:
    enum class Gesture { None, Undecided, Swiping, Passing, Swallowing };

    std::optional<IndexPath> rowAt(double contentY) const;
    bool startSwipe(IndexPath row);
    void show(double width);
    void placeButtons(double width);
    double fullWidth() const;

    TableView& table_;
    struct Input;  // the filter on the content widget, for as long as both live
    std::unique_ptr<Input> input_;
    Gesture gesture_ = Gesture::None;
    Point pressAt_;
    std::optional<IndexPath> pressedRow_;
    std::optional<IndexPath> revealed_;
    double startWidth_ = 0;
    double width_ = 0;
    std::vector<RowAction> actions_;
    std::shared_ptr<View> panel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::weak_ptr<TableViewCell> slidCell_;
};

}  // namespace vlm::ui
