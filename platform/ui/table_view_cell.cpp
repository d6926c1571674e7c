/*
 * Builds a table row's cell: a content view with optional title, detail and image, a highlight
 * behind it while selected, and the height its text needs. The parts are made on first request,
 * and each creation runs layoutSubviews so the ones already there make room. All state sits in one
 * CellImpl, which the getters, the selection code and the layout share. For rows of automatic
 * height the table calls sizeThatFits, which sets the cell's width first and then measures the
 * labels at the widths their frames have.
 */
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {
namespace {

constexpr double kDefaultRowHeight = 44;
constexpr double kCellMargin = 15;
// Above and below the text of the default styles: a one-line title makes a 44 pt row.
constexpr double kTextPadding = 12;
const Color kDefaultHighlight = Color::white(0.85);

// The height a label's text takes at width, wrapped as the label draws it and cut to its
// number of lines (0: as many as it needs).
double textHeight(const Label& label, double width) {
    // An empty label takes no height, whatever its font.
    const std::string text = label.text();
    if (text.empty()) {
        return 0;
    }
    const QFontMetricsF metrics(toQFont(label.font()));
    if (label.numberOfLines() == 1) {
        return std::ceil(metrics.height());
    }
    // The area is tall enough not to limit the text, and at least 1 wide so that a label without a
    // width still gives a usable rectangle.
    const QRectF area(0, 0, std::max(1.0, width), 1e6);
    double height = metrics.boundingRect(area, Qt::TextWordWrap, toQString(text)).height();
    // With a limit of 3 lines and a line spacing of 20, text that wraps to 100 is cut to 60; a
    // limit of 0 skips this and keeps the full height.
    if (label.numberOfLines() > 1) {
        height = std::min(height, label.numberOfLines() * metrics.lineSpacing());
    }
    return std::ceil(height);
}

// The lowest text bottom among the labels under view (in view's coordinates), skipping
// the ones listed.
double lowestTextBottom(const View& view, double originY, const std::vector<const View*>& skip) {
    double bottom = 0;
    for (const auto& subview : view.subviews()) {
        // A hidden or listed view is passed over together with everything inside it.
        if (subview->isHidden() ||
            std::find(skip.begin(), skip.end(), subview.get()) != skip.end()) {
            continue;
        }
        // Frames are relative to their parent, so the tops add up on the way down: a label at y 10
        // in a container at y 20, with text 18 high, ends at 48. The label's own frame height
        // plays no part.
        const double top = originY + subview->frame().y;
        if (const auto* label = dynamic_cast<const Label*>(subview.get())) {
            bottom = std::max(bottom, top + textHeight(*label, label->frame().width));
        }
        bottom = std::max(bottom, lowestTextBottom(*subview, top, skip));
    }
    return bottom;
}

}  // namespace

// The labels, the image view and the default highlight stay null until they are first needed, so
// code that reads them here must check; the public getters would create them.
struct TableViewCell::CellImpl {
    Style style;
    std::string reuseIdentifier;
    std::shared_ptr<View> contentView = View::make();
    std::shared_ptr<Label> textLabel;
    std::shared_ptr<Label> detailTextLabel;
    std::shared_ptr<ImageView> imageView;
    SelectionStyle selectionStyle = SelectionStyle::Default;
    std::shared_ptr<View> selectedBackgroundView;
    std::shared_ptr<View> defaultHighlight;
    bool selected = false;
    // The table's placeSeparator takes the left and right of this inset off the line under the
    // row.
    EdgeInsets separatorInset{0, kCellMargin, 0, 0};
    EdgeInsets layoutMargins{8, 8, 8, 8};
    bool preservesSuperviewLayoutMargins = true;
};

TableViewCell::TableViewCell(Style style, std::string reuseIdentifier)
    : cell_(std::make_shared<CellImpl>()) {
    cell_->style = style;
    cell_->reuseIdentifier = std::move(reuseIdentifier);
    cell_->contentView->setName("contentView");
    setBackgroundColor(Color::whiteColor());
}

std::shared_ptr<TableViewCell> TableViewCell::make(Style style,
                                                   const std::string& reuseIdentifier) {
    std::shared_ptr<TableViewCell> cell(new TableViewCell(style, reuseIdentifier));
    cell->setFrame({0, 0, 320, kDefaultRowHeight});
    return cell;
}

const std::string& TableViewCell::reuseIdentifier() const {
    return cell_->reuseIdentifier;
}

// The content view joins the cell on first use: a view can take subviews only once it is
// held by a shared pointer, which is after its constructor.
std::shared_ptr<View> TableViewCell::contentView() const {
    // The getter is const, yet it may attach the content view, hence the cast. A content view that
    // has lost its superview is attached again on the next call.
    auto& self = const_cast<TableViewCell&>(*this);
    if (!cell_->contentView->superview() && !self.weak_from_this().expired()) {
        self.addSubview(cell_->contentView);
        cell_->contentView->setFrame(bounds());
    }
    return cell_->contentView;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!cell_->textLabel) {
        cell_->textLabel = Label::make();
        cell_->textLabel->setName("textLabel");
        contentView()->addSubview(cell_->textLabel);
        layoutSubviews();
    }
    return cell_->textLabel;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (!cell_->detailTextLabel) {
        cell_->detailTextLabel = Label::make();
        cell_->detailTextLabel->setName("detailTextLabel");
        cell_->detailTextLabel->setTextColor(Color::gray());
        contentView()->addSubview(cell_->detailTextLabel);
        layoutSubviews();
    }
    return cell_->detailTextLabel;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!cell_->imageView) {
        cell_->imageView = ImageView::make();
        cell_->imageView->setName("imageView");
        contentView()->addSubview(cell_->imageView);
        layoutSubviews();
    }
    return cell_->imageView;
}

TableViewCell::SelectionStyle TableViewCell::selectionStyle() const {
    return cell_->selectionStyle;
}

void TableViewCell::setSelectionStyle(SelectionStyle style) {
    cell_->selectionStyle = style;
    // Applies the current selection again, so that a change to None takes away a highlight already
    // on show.
    setSelected(cell_->selected, false);
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    // The old view must go before the field is overwritten: setSelected only removes the views the
    // fields still hold. A null view brings back the default highlight.
    if (cell_->selectedBackgroundView) {
        cell_->selectedBackgroundView->removeFromSuperview();
    }
    cell_->selectedBackgroundView = std::move(view);
    setSelected(cell_->selected, false);
}

std::shared_ptr<View> TableViewCell::selectedBackgroundView() const {
    return cell_->selectedBackgroundView;
}

bool TableViewCell::isSelected() const {
    return cell_->selected;
}

// The highlight sits behind the content view while the cell is selected and its
// selection style shows one: the selected-background view, or a light grey one.
void TableViewCell::setSelected(bool selected, bool animated) {
    (void)animated;
    // The state is recorded even when the style shows no highlight, so isSelected still reports
    // it.
    cell_->selected = selected;
    const bool highlighted = selected && cell_->selectionStyle != SelectionStyle::None;
    std::shared_ptr<View> highlight = cell_->selectedBackgroundView;
    if (!highlight && highlighted) {
        if (!cell_->defaultHighlight) {
            cell_->defaultHighlight = View::make();
            cell_->defaultHighlight->setBackgroundColor(kDefaultHighlight);
        }
        highlight = cell_->defaultHighlight;
    }
    // Takes out whichever highlight is not wanted now: both when nothing is highlighted, or the
    // default one when a custom view has replaced it.
    for (const auto& view : {cell_->selectedBackgroundView, cell_->defaultHighlight}) {
        if (view && (view != highlight || !highlighted)) {
            view->removeFromSuperview();
        }
    }
    // Index 0 puts the highlight beneath the content view. Without a shared owner the cell can't
    // take subviews yet, so only the state is kept.
    if (highlighted && highlight && weak_from_this().lock()) {
        insertSubview(highlight, 0);
        highlight->setFrame(bounds());
    }
}

void TableViewCell::setSeparatorInset(EdgeInsets insets) {
    cell_->separatorInset = insets;
}

EdgeInsets TableViewCell::separatorInset() const {
    return cell_->separatorInset;
}

void TableViewCell::setLayoutMargins(EdgeInsets insets) {
    cell_->layoutMargins = insets;
}

void TableViewCell::setPreservesSuperviewLayoutMargins(bool preserves) {
    cell_->preservesSuperviewLayoutMargins = preserves;
}

// Default styles: the image at the left margin, centred vertically, the title after it;
// Subtitle puts the detail under the title, Value1 at the right edge.
void TableViewCell::layoutSubviews() {
    const Rect box = bounds();
    if (!weak_from_this().expired()) {
        contentView()->setFrame(box);
    }
    for (const auto& view : {cell_->selectedBackgroundView, cell_->defaultHighlight}) {
        if (view) {
            view->setFrame(box);
        }
    }
    double textX = kCellMargin;
    if (cell_->imageView && !cell_->imageView->image().isEmpty()) {
        const Size size = cell_->imageView->image().size();
        // An image is shrunk to the row's height but never enlarged, and its width follows in
        // proportion. In a 320 by 44 cell, a 100 by 88 image becomes 50 by 44, so the text starts
        // at 80 and is 225 wide.
        const double height = std::min(size.height, box.height);
        const double width = size.height > 0 ? size.width * height / size.height : size.width;
        cell_->imageView->setFrame({kCellMargin, (box.height - height) / 2, width, height});
        textX = kCellMargin + width + kCellMargin;
    } else if (cell_->imageView) {
        cell_->imageView->setFrame({kCellMargin, 0, 0, box.height});
    }
    const double textWidth = std::max(0.0, box.width - textX - kCellMargin);
    const bool detailed = cell_->detailTextLabel != nullptr;
    // Without a detail label the Subtitle style falls through, and the title gets the full height.
    // With one, a row 44 high is split into 24.2 and 19.8.
    if (cell_->style == Style::Subtitle && detailed) {
        if (cell_->textLabel) {
            cell_->textLabel->setFrame({textX, 0, textWidth, box.height * 0.55});
        }
        cell_->detailTextLabel->setFrame({textX, box.height * 0.55, textWidth, box.height * 0.45});
        return;
    }
    if (cell_->textLabel) {
        cell_->textLabel->setFrame({textX, 0, textWidth, box.height});
    }
    if (detailed) {
        // Title and detail share the same frame here; the right alignment is what puts the detail
        // at the far edge.
        cell_->detailTextLabel->setTextAlignment(TextAlignment::Right);
        cell_->detailTextLabel->setFrame({textX, 0, textWidth, box.height});
    }
}

Size TableViewCell::sizeThatFits(Size size) {
    const Rect old = frame();
    // Wrapped text depends on the width, so the cell takes the offered width before anything is
    // measured; the offered height is not used. The new width stays on the cell afterwards.
    setFrame({old.x, old.y, size.width, old.height});
    double builtIn = 0;
    if (cell_->textLabel || cell_->detailTextLabel) {
        const double title =
            cell_->textLabel ? textHeight(*cell_->textLabel, cell_->textLabel->frame().width) : 0;
        const double detail =
            cell_->detailTextLabel
                ? textHeight(*cell_->detailTextLabel, cell_->detailTextLabel->frame().width)
                : 0;
        // Stacked texts add up, while texts side by side need only the taller one. A title of 20
        // and a detail of 17 give 37 + 24 = 61 for Subtitle, and 20 + 24 = 44 otherwise.
        const double text =
            cell_->style == Style::Subtitle ? title + detail : std::max(title, detail);
        builtIn = std::max(kDefaultRowHeight, text + 2 * kTextPadding);
    }
    // Measures text the cell's user placed in the content view. The built-in labels are skipped
    // because they are already counted above, and their frames come from the row's present height.
    const double custom =
        lowestTextBottom(*contentView(), 0, {cell_->textLabel.get(), cell_->detailTextLabel.get()});
    // Custom text ending at 60 with a bottom margin of 8 asks for 68, and the larger of the two
    // needs wins. A cell with neither built-in labels nor other text comes out 0 high.
    const double own = custom > 0 ? custom + cell_->layoutMargins.bottom : 0;
    return {size.width, std::max(builtIn, own)};
}

}  // namespace vlm::ui
