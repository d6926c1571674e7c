#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/refresh_control.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"

namespace vlm::ui {

class TableView;

class TableViewCell : public View {
  public:
    enum class Style { Default, Subtitle, Value1 };
    enum class SelectionStyle { None, Default, Gray };

    static std::shared_ptr<TableViewCell> make(Style style, const std::string& reuseIdentifier);

    const std::string& reuseIdentifier() const;
    // The cell's content area; subclasses add their outlets to it.
    std::shared_ptr<View> contentView() const;
    // The default style's title and image (made on first use).
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();
    SelectionStyle selectionStyle() const;
    void setSelectionStyle(SelectionStyle style);
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    std::shared_ptr<View> selectedBackgroundView() const;
    bool isSelected() const;
    virtual void setSelected(bool selected, bool animated);
    void setSeparatorInset(EdgeInsets insets);
    EdgeInsets separatorInset() const;
    void setLayoutMargins(EdgeInsets insets);
    void setPreservesSuperviewLayoutMargins(bool preserves);
    // Called once after a registered cell is made (the nib's awake).
    virtual void awakeFromNib() {}
    virtual void prepareForReuse() {}
    // The size the cell's content needs at size.width (the height is the answer), for rows
    // of automatic height. The default lays the cell out at that width and measures its
    // labels' wrapped text (font, number of lines) plus the margins; cells with other
    // content override it.
    virtual Size sizeThatFits(Size size);

    void layoutSubviews() override;

  protected:
    TableViewCell(Style style, std::string reuseIdentifier);

  private:
    struct CellImpl;
    std::shared_ptr<CellImpl> cell_;
};

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView& table) {
        (void)table;
        return 1;
    }
    virtual int numberOfRows(TableView& table, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath indexPath) = 0;
    virtual bool canEditRow(TableView& table, IndexPath indexPath) {
        (void)table, (void)indexPath;
        return false;
    }
    virtual void commitDelete(TableView& table, IndexPath indexPath) {
        (void)table, (void)indexPath;
    }
};

// A button shown when a person swipes a row sideways.
struct RowAction {
    std::string title;
    Color backgroundColor;
    std::function<void(IndexPath)> handler;
};

// The table's questions and news; its scrolling comes through the scroll view delegate.
class TableViewDelegate : public ScrollViewDelegate {
  public:
    virtual ~TableViewDelegate() = default;
    // None means the table's rowHeight; TableView::kAutomaticDimension sizes the row from
    // its cell's content.
    virtual std::optional<double> heightForRow(TableView& table, IndexPath indexPath) {
        (void)table, (void)indexPath;
        return std::nullopt;
    }
    virtual void willDisplayCell(TableView& table, TableViewCell& cell, IndexPath indexPath) {
        (void)table, (void)cell, (void)indexPath;
    }
    virtual void didSelectRow(TableView& table, IndexPath indexPath) {
        (void)table, (void)indexPath;
    }
    // The buttons a sideways swipe shows on an editable row; none: the swipe deletes.
    virtual std::vector<RowAction> editActionsForRow(TableView& table, IndexPath indexPath) {
        (void)table, (void)indexPath;
        return {};
    }
};

// Stops the program: a list was asked for a cell of an identifier it does not know, or the
// registered cell is of another class than the caller expects.
[[noreturn]] void unknownReuseIdentifier(const std::string& identifier, const std::string& list);
[[noreturn]] void reuseIdentifierTypeMismatch(const std::string& identifier,
                                              const std::string& list);

// A scrolling list of rows, with UIKit's protocol: data source and delegate, reuse
// identifiers, registered cell classes, reloadData, selection, swipe-to-delete; it scrolls
// as a scroll view, and its delegate hears the scrolling as a scroll view delegate. Cells are laid
// out one below the other; only the rows inside the visible area (plus the ones a test asks for)
// keep a cell, and a cell that leaves it goes back to the reuse queue. Row tops are summed once per
// reload or height change, so scrolling costs in proportion to the rows shown.
class TableView : public ScrollView {
  public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseId)>;

    // As a row height (rowHeight or the delegate's heightForRow): the row takes the height
    // its cell's content needs (TableViewCell::sizeThatFits), measured when the row is first
    // shown; until then it counts as estimatedRowHeight.
    static constexpr double kAutomaticDimension = -1;
    static double automaticDimension() { return kAutomaticDimension; }

    static std::shared_ptr<TableView> make(Rect frame = {}, Style style = Style::Plain);
    ~TableView() override;

    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    void registerCell(const std::string& reuseIdentifier, CellFactory factory);
    template <class Cell>
    void registerCellClass(const std::string& reuseIdentifier) {
        registerCell(reuseIdentifier, [](const std::string& id) {
            return std::static_pointer_cast<TableViewCell>(Cell::make(id));
        });
    }
    // A reusable cell, or a new one from the registered factory; nullptr when nothing is
    // registered under the identifier and none is free.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);
    // A reusable cell or a new one of the registered class; an identifier that was never
    // registered stops the program with a message naming it.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                       IndexPath indexPath);
    // The same, typed: a cell of another class than Cell stops the program too.
    template <class Cell>
    std::shared_ptr<Cell> dequeue(const std::string& reuseIdentifier, IndexPath indexPath = {}) {
        auto cell =
            std::dynamic_pointer_cast<Cell>(dequeueReusableCell(reuseIdentifier, indexPath));
        if (!cell) {
            reuseIdentifierTypeMismatch(reuseIdentifier, "table '" + name() + "'");
        }
        return cell;
    }

    void reloadData();
    // Asks the heights (and the cells, when shown) of these rows again.
    void reloadRows(const std::vector<IndexPath>& indexPaths);
    // endUpdates asks every row's height again; shown rows of automatic height measure
    // their cell anew (a cell whose content grew).
    void beginUpdates();
    void endUpdates();
    int numberOfSections() const;
    int numberOfRows(int section) const;
    // The cell shown for a row (made through the data source when needed); nullptr past the
    // end.
    std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath);
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    Rect rectForRow(IndexPath indexPath) const;

    double rowHeight() const;
    void setRowHeight(double height);
    double estimatedRowHeight() const;
    void setEstimatedRowHeight(double height);
    void setSeparatorStyle(SeparatorStyle style);
    SeparatorStyle separatorStyle() const;
    void setSeparatorColor(Color color);
    void setTableFooterView(std::shared_ptr<View> view);
    std::shared_ptr<View> tableFooterView() const;
    void setBackgroundView(std::shared_ptr<View> view);
    void setScrollsToTop(bool scrolls);
    void setAllowsSelection(bool allows);
    // Pull to refresh: the control hears every drag that lets go.
    void setRefreshControl(std::shared_ptr<RefreshControl> control);
    std::shared_ptr<RefreshControl> refreshControl() const;

    // Selection, as a person tapping a row: selects it and tells the delegate.
    void selectRow(IndexPath indexPath);
    void deselectRow(IndexPath indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    // Swipe-to-delete, as a person would.
    void swipeToDelete(IndexPath indexPath);
    // The buttons a swipe shows on the row (none when it is not editable), and the tap on
    // one of them, as a person would: false when the row shows no such button.
    std::vector<RowAction> swipeActions(IndexPath indexPath);
    bool tapSwipeAction(IndexPath indexPath, const std::string& title);

    // Puts the row at the top of the shown area, within the content.
    void scrollToRow(IndexPath indexPath, bool animated = false);

    // For a table laid out at its whole content height inside a scroll view that pages it
    // (an ancestor): rows keep a cell only where that scroll view shows the table, so a long
    // table costs the cells of one screen; heights and the content size stay the whole
    // table's. The table takes a new position of that scroll view at its next layout
    // (setNeedsLayout), which the scroll view's delegate asks for as it scrolls. No scroll
    // view (the default): every row inside the table's own bounds keeps a cell. The visible
    // rows (indexPathsForVisibleRows) are the ones that keep a cell.
    void setRowsShownWithin(std::weak_ptr<ScrollView> enclosing);

    // The separator lines under the shown rows (SingleLine style), in row order.
    std::vector<std::shared_ptr<View>> separatorViews() const;

    void layoutSubviews() override;

  protected:
    explicit TableView(Style style);

  private:
    struct TableImpl;
    std::shared_ptr<TableImpl> table_;
};

}  // namespace vlm::ui
