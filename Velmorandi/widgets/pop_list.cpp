/*
 * Unfolds a table of texts from the edge of a button and folds it back after a choice.
 * showDropDown stores the contents and direction, then build places the list in the button's
 * superview and animates it open. The table asks the list itself for its rows, and a tap runs
 * didSelectRow, which folds the list, records the row, retitles the button and tells the delegate.
 * Opening and closing both read animationDirection, so it has to stay unchanged while the list is
 * open.
 */
#include "Velmorandi/widgets/pop_list.h"

#include <chrono>

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/ui/button.h"
#include "platform/ui/weak_action.h"

namespace vlm::widgets {
namespace {

constexpr auto kAnimationDuration = std::chrono::milliseconds(500);
const ui::Color kTableBackground{0.239, 0.239, 0.239, 1};

bool unfoldsUp(const std::string& direction) {
    return direction == "up";
}

}  // namespace

std::shared_ptr<PopList> PopList::showDropDown(const std::shared_ptr<ui::Button>& button,
                                               const double& height,
                                               const std::vector<std::string>& titles,
                                               const std::vector<ui::Image>& images,
                                               const std::string& direction) {
    // The fields are filled before build, which reads animationDirection and ends by loading the
    // table from the list. The delegate and rowHeight can be set only on the returned list.
    std::shared_ptr<PopList> popList(new PopList);
    popList->btnSender = button;
    popList->animationDirection = direction;
    popList->list = titles;
    popList->imageList = images;
    popList->build(button, height);
    return popList;
}

// Kept apart from the constructor because shared_from_this works only once a shared_ptr owns the
// list.
void PopList::build(const std::shared_ptr<ui::Button>& button, double height) {
    const ui::Rect anchor = button->frame();
    const bool up = unfoldsUp(animationDirection);
    setFrame({anchor.x, up ? anchor.y : anchor.maxY(), anchor.width, 0});
    layer().shadowOffset = up ? ui::Size{-5, -5} : ui::Size{-5, 5};
    // Clipping to the bounds would cut off the shadow, which falls outside them.
    layer().masksToBounds = false;
    layer().shadowOpacity = 0.1;
    layerDidChange();

    table = ui::TableView::make({0, 0, anchor.width, 0});
    table->setName("popListTable");
    auto self = ui::sharedOwner(this);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setBackgroundColor(kTableBackground);
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::SingleLine);
    table->setSeparatorColor(vlm_ceruleanColor());
    table->layer().borderColor = ui::Color::darkGray();
    table->layer().borderWidth = 0.5;
    table->layerDidChange();

    // The edge at the button stays fixed while the other moves. For a button at y 300, 40 high,
    // and a height of 200, "up" goes from y 300 to y 100 and ends at 300, while "down" starts and
    // stays at y 340.
    ui::View::animate(kAnimationDuration, [&] {
        if (up) {
            setFrame({anchor.x, anchor.y - height, anchor.width, height});
        } else {
            setFrame({anchor.x, anchor.maxY(), anchor.width, height});
            // Mirrors the button's image vertically while the list is open downwards; hideDropDown
            // restores it.
            if (auto arrow = button->imageView())
                arrow->setTransform(ui::Transform::scale(1, -1));
        }
        table->setFrame({0, 0, anchor.width, height});
    });

    if (auto superview = button->superview())
        superview->addSubview(shared_from_this());
    addSubview(table);
    table->reloadData();
}

// The argument gives the edge to fold to, while the image turned back is the one of btnSender, the
// button that opened the list. A null button leaves the list open.
void PopList::hideDropDown(const std::shared_ptr<ui::Button>& button) {
    if (!button)
        return;
    const ui::Rect anchor = button->frame();
    const bool up = unfoldsUp(animationDirection);
    ui::View::animate(kAnimationDuration, [&] {
        setFrame({anchor.x, up ? anchor.y : anchor.maxY(), anchor.width, 0});
        if (btnSender) {
            if (auto arrow = btnSender->imageView())
                arrow->setTransform(ui::Transform::identity());
        }
        table->setFrame({0, 0, anchor.width, 0});
    });
}

void PopList::myDelegate() {
    // The delegate is held weakly, so a listener that has gone is skipped.
    if (auto listener = delegate.lock())
        listener->popListDelegateMethod(*this);
}

int PopList::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(list.size());
}

std::optional<double> PopList::heightForRow(ui::TableView&, ui::IndexPath) {
    return rowHeight == 0 ? kDefaultRowHeight : static_cast<double>(rowHeight);
}

std::shared_ptr<ui::TableViewCell> PopList::cellForRow(ui::TableView& tableView,
                                                       ui::IndexPath indexPath) {
    // Font and alignment are set once, when a cell is made. Text, image and colour are set for
    // every row, because a reused cell still carries those of its former row.
    auto cell = tableView.dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::make(ui::TableViewCell::Style::Default, kCellIdentifier);
        cell->textLabel()->setFont(mediumFont(16));
        cell->textLabel()->setTextAlignment(ui::TextAlignment::Left);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->textLabel()->setText(list.at(row));
    // With three titles and two images, row 2 gets an empty image, which also clears one left by
    // reuse.
    cell->imageView()->setImage(row < imageList.size() ? imageList[row] : ui::Image());
    cell->textLabel()->setTextColor(ui::Color::black());
    auto selectedBackground = ui::View::make();
    selectedBackground->setBackgroundColor(ui::Color::gray());
    cell->setSelectedBackgroundView(selectedBackground);
    return cell;
}

void PopList::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, ui::IndexPath) {
    // Zero insets and margins, with the superview's margins ignored, let the separator run the
    // full width.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
    cell.setPreservesSuperviewLayoutMargins(false);
}

void PopList::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    // The delegate may drop its last reference to the list while being told, so this one keeps it
    // alive until the method returns.
    auto keepAlive = shared_from_this();
    hideDropDown(btnSender);
    // Stored before myDelegate, so the listener already reads the new row.
    selectedIndex = indexPath.row;
    if (auto cell = tableView.cellForRow(indexPath)) {
        btnSender->setTitle(cell->textLabel()->text(), ui::ControlState::Normal);
    }
    myDelegate();
}

}  // namespace vlm::widgets
