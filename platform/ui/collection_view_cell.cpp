/*
 * Keeps a reusable cell's content view and optional selected background in one shared record, and
 * keeps both sized to the cell's bounds. The content view is created with the record but joins the
 * view tree later, on the first contentView() call or layout pass that finds the cell held by a
 * shared pointer. Selection is a stored flag, and setSelected turns it into adding or removing the
 * background view.
 */
#include "platform/ui/collection_view.h"

namespace vlm::ui {

struct CollectionViewCell::CellImpl {
    std::string reuseIdentifier;
    std::shared_ptr<View> contentView = View::make();
    std::shared_ptr<View> selectedBackgroundView;
    bool selected = false;
};

CollectionViewCell::CollectionViewCell(std::string reuseIdentifier)
    : cell_(std::make_shared<CellImpl>()) {
    cell_->reuseIdentifier = std::move(reuseIdentifier);
    cell_->contentView->setName("contentView");
}

std::shared_ptr<CollectionViewCell> CollectionViewCell::make(const std::string& reuseIdentifier) {
    std::shared_ptr<CollectionViewCell> cell(new CollectionViewCell(reuseIdentifier));
    cell->setFrame({0, 0, 50, 50});
    return cell;
}

const std::string& CollectionViewCell::reuseIdentifier() const {
    return cell_->reuseIdentifier;
}

// The content view joins the cell on first use: a view can take subviews only once it is
// held by a shared pointer, which is after its constructor.
std::shared_ptr<View> CollectionViewCell::contentView() const {
    auto& self = const_cast<CollectionViewCell&>(*this);
    // The superview test makes this attach once; later calls only return the view. Called from a
    // constructor, it returns the view still detached.
    if (!cell_->contentView->superview() && !self.weak_from_this().expired()) {
        self.addSubview(cell_->contentView);
        cell_->contentView->setFrame(bounds());
    }
    return cell_->contentView;
}

bool CollectionViewCell::isSelected() const {
    return cell_->selected;
}

// The selected-background view sits behind the content view while the cell is selected.
void CollectionViewCell::setSelected(bool selected) {
    // Stored before the early return, so a background view supplied later still learns that the
    // cell is selected.
    cell_->selected = selected;
    const auto& highlight = cell_->selectedBackgroundView;
    if (!highlight) {
        return;
    }
    if (selected && !weak_from_this().expired()) {
        // Index 0 puts it beneath the other subviews, the content view included.
        insertSubview(highlight, 0);
        highlight->setFrame(bounds());
    } else {
        highlight->removeFromSuperview();
    }
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (cell_->selectedBackgroundView) {
        cell_->selectedBackgroundView->removeFromSuperview();
    }
    cell_->selectedBackgroundView = std::move(view);
    // Replays the current state, so a background given to an already selected cell shows at once.
    // The call is virtual, so a subclass's override runs too.
    setSelected(cell_->selected);
}

std::shared_ptr<View> CollectionViewCell::selectedBackgroundView() const {
    return cell_->selectedBackgroundView;
}

void CollectionViewCell::layoutSubviews() {
    if (!weak_from_this().expired()) {
        contentView()->setFrame(bounds());
    }
    if (cell_->selectedBackgroundView) {
        cell_->selectedBackgroundView->setFrame(bounds());
    }
}

}  // namespace vlm::ui
