/*
 * Builds a notification row in code and places its three views by hand. make constructs the cell,
 * creates the views and then calls awakeFromNib; fill puts in the texts, and layoutSubviews works
 * out the frames from the content view's current size. The view pointers are null until
 * buildOutlets has run, so fill needs a cell whose outlets are built.
 */
#include "Velmorandi/shell/notification_table_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vlm::shell {
namespace {

constexpr double kMargin = 15;
constexpr double kMarkSize = 10;
constexpr double kDateHeight = 18;

}  // namespace

NotificationTableViewCell::NotificationTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<NotificationTableViewCell> NotificationTableViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<NotificationTableViewCell> cell(new NotificationTableViewCell(reuseIdentifier));
    cell->buildOutlets();
    cell->awakeFromNib();
    return cell;
}

void NotificationTableViewCell::buildOutlets() {
    setSelectionStyle(SelectionStyle::None);
    imgReadColor = ui::ImageView::make();
    imgReadColor->setName("imgReadColor");
    // Half of the mark's side as corner radius turns the 10 by 10 square into a circle.
    imgReadColor->layer().cornerRadius = kMarkSize / 2;
    imgReadColor->layer().masksToBounds = true;
    imgReadColor->layerDidChange();

    lblNotification = ui::Label::make();
    lblNotification->setName("lblNotification");
    lblNotification->setFont(widgets::bodyFont(15));
    lblNotification->setNumberOfLines(2);

    lblDate = ui::Label::make();
    lblDate->setName("lblDate");
    lblDate->setFont(widgets::bodyFont(12));
    lblDate->setTextColor(widgets::secondaryTextColor());

    for (const auto& outlet : {std::static_pointer_cast<ui::View>(imgReadColor),
                               std::static_pointer_cast<ui::View>(lblNotification),
                               std::static_pointer_cast<ui::View>(lblDate)}) {
        contentView()->addSubview(outlet);
    }
}

// Sets both texts and the mark's colour, so a reused cell keeps nothing of its earlier row.
void NotificationTableViewCell::fill(const NotificationRow& row) {
    lblDate->setText(row.date);
    lblNotification->setText(row.message);
    imgReadColor->setBackgroundColor(widgets::vlm_blackColor());
}

void NotificationTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!lblNotification)
        return;  // the base lays out before the outlets are made
    const ui::Rect area = contentView()->bounds();
    const double textX = kMargin + kMarkSize + 10;
    const double textWidth = area.width - textX - kMargin;
    imgReadColor->setFrame({kMargin, 24, kMarkSize, kMarkSize});
    // At a content height of 76 the text gets 76 - 18 - 12 = 46, from 6 down to 52, which is where
    // the date starts; the mark, 24 to 34, is centred on it.
    lblNotification->setFrame({textX, 6, textWidth, area.height - kDateHeight - 12});
    lblDate->setFrame({textX, area.height - kDateHeight - 6, textWidth, kDateHeight});
}

}  // namespace vlm::shell
