/*
 * Draws the event table's two kinds of cell: a card with a date box and texts, and a section
 * header. Both are made through make, which builds the subviews, and then filled per row with a
 * flag for active or past. As table cells are reused, fill sets every colour and text that depends
 * on the event or the flag, in both branches. A new look that varies by event needs the same
 * treatment.
 */
#include "Velmorandi/content/event_table_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/json/dictionary.h"

namespace vlm::content {
namespace {

constexpr double kMargin = 12;
constexpr double kDateBoxWidth = 64;

ui::Color pastGrey() {
    return ui::Color::rgb255(230, 230, 230);
}

std::shared_ptr<ui::Label> makeLabel(const char* name, ui::Font font, ui::Color color) {
    auto label = ui::Label::make();
    label->setName(name);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

}  // namespace

EventTableViewCell::EventTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<EventTableViewCell> EventTableViewCell::make(const std::string& reuseIdentifier) {
    std::shared_ptr<EventTableViewCell> cell(new EventTableViewCell(reuseIdentifier));
    // Has to precede awakeFromNib, which works on viewFrame.
    cell->buildOutlets();
    cell->awakeFromNib();
    return cell;
}

void EventTableViewCell::buildOutlets() {
    viewFrame = ui::View::make();
    viewFrame->setName("viewFrame");
    viewFrame->setBackgroundColor(ui::Color::whiteColor());
    viewDateFrame = ui::View::make();
    viewDateFrame->setName("viewDateFrame");
    lblDay = makeLabel("lblDay", widgets::mediumFont(24), ui::Color::whiteColor());
    lblDay->setTextAlignment(ui::TextAlignment::Center);
    lblMonth = makeLabel("lblMonth", widgets::bodyFont(13), ui::Color::whiteColor());
    lblMonth->setTextAlignment(ui::TextAlignment::Center);
    lblTitle = makeLabel("lblTitle", widgets::mediumFont(16), widgets::vlm_blackColor());
    lblTitle->setNumberOfLines(2);
    lblInfo = makeLabel("lblInfo", widgets::bodyFont(13), widgets::secondaryTextColor());
    viewDateFrame->addSubview(lblDay);
    viewDateFrame->addSubview(lblMonth);
    viewFrame->addSubview(viewDateFrame);
    viewFrame->addSubview(lblTitle);
    viewFrame->addSubview(lblInfo);
    contentView()->addSubview(viewFrame);
}

void EventTableViewCell::awakeFromNib() {
    viewFrame->layer().borderWidth = 1.0;
    viewFrame->layer().borderColor = ui::Color::white(0.2);
    // The border is written straight to the layer, so the view is told of the change afterwards.
    viewFrame->layerDidChange();
}

void EventTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    // Insets the card by 12 at the sides and 6 above and below, so two neighbouring cards lie 12
    // apart. A cell of 375 by 100 gives a card of 351 by 88.
    const ui::Rect card{kMargin, 6, area.width - 2 * kMargin, area.height - 12};
    viewFrame->setFrame(card);
    viewDateFrame->setFrame({0, 0, kDateBoxWidth, card.height});
    // Day and month meet just below the middle: in a card 88 high the day runs from 14 to 46 and
    // the month from 46 to 66.
    lblDay->setFrame({0, card.height / 2 - 30, kDateBoxWidth, 32});
    lblMonth->setFrame({0, card.height / 2 + 2, kDateBoxWidth, 20});
    // Texts start 12 right of the date box, at 76, and end 8 before the card's edge: 351 - 76 - 8
    // = 267 wide. These frames are relative to the card, not to the cell.
    const double textLeft = kDateBoxWidth + 12;
    lblTitle->setFrame({textLeft, 8, card.width - textLeft - 8, 44});
    lblInfo->setFrame({textLeft, card.height - 30, card.width - textLeft - 8, 22});
}

void EventTableViewCell::fill(const json::Json& event, bool active) {
    setSelectionStyle(SelectionStyle::None);
    if (active) {
        viewFrame->setAlpha(1.0);
        contentView()->setBackgroundColor(ui::Color::whiteColor());
        // The answer shows in the date box for active events alone: leaf green when joined,
        // cerulean when declined or unanswered.
        const bool joined = json::dict::boolValue(json::dict::find(event, "isJoin"));
        viewDateFrame->setBackgroundColor(joined ? widgets::vlm_leafColor()
                                                 : widgets::vlm_ceruleanColor());
    } else {
        // A past event's date box is grey, whatever the cell showed before.
        viewFrame->setAlpha(0.6);
        contentView()->setBackgroundColor(pastGrey());
        viewDateFrame->setBackgroundColor(ui::Color::white(0.55));
    }
    // Missing values become empty texts, so nothing of the event shown before remains in a reused
    // cell.
    const auto text = [&](const char* key) {
        return json::dict::string(json::dict::find(event, key)).value_or("");
    };
    lblTitle->setText(text("name"));
    lblInfo->setText(text("place"));
    lblDay->setText(text("dayNumber"));
    lblMonth->setText(text("monthName"));
}

EventSectionHeaderCell::EventSectionHeaderCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<EventSectionHeaderCell> EventSectionHeaderCell::make(
    const std::string& reuseIdentifier) {
    // One label is all this cell has, so it is set up right here without a separate build step.
    std::shared_ptr<EventSectionHeaderCell> cell(new EventSectionHeaderCell(reuseIdentifier));
    cell->lblHeader = makeLabel("lblHeader", widgets::mediumFont(16), widgets::vlm_blackColor());
    cell->contentView()->addSubview(cell->lblHeader);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void EventSectionHeaderCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    lblHeader->setFrame({16, 0, area.width - 32, area.height});
}

// Sets text and both colours for either case, since a reused header may have served the other
// section. The grey matches the background of the past events' cells, so header and rows read as
// one block.
void EventSectionHeaderCell::fill(bool active) {
    lblHeader->setText(active ? "Gelecek Etkinlikler" : "Geçmiş Etkinlikler");
    lblHeader->setTextColor(active ? widgets::vlm_leafColor() : widgets::vlm_blackColor());
    contentView()->setBackgroundColor(active ? ui::Color::whiteColor()
                                             : ui::Color::rgb255(230, 230, 230));
}

}  // namespace vlm::content
