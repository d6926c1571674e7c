/*
 * Draws one question row from a JSON entry. The make function builds the subviews once, fill
 * writes an entry's texts into them and colours the mark and the badge from messageStateOf, and
 * layoutSubviews places them by the content view's current size. The state depends on the entry
 * alone: its status, whether it has a farmer, and its read flag.
 */
#include "Velmorandi/content/message_table_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/json/dictionary.h"

namespace vlm::content {
namespace {

constexpr double kMargin = 15;
constexpr double kMarkWidth = 6;
constexpr double kStateWidth = 130;

// A value that yields no string becomes an empty text, so fill overwrites what a reused cell
// showed before instead of leaving it.
std::string textOf(const json::Json* value) {
    return json::dict::string(widgets::valueOrNil(value)).value_or("");
}

}  // namespace

std::optional<MessageState> messageStateOf(const json::Json& entry) {
    const json::Json* status = json::dict::find(entry, "status");
    // A missing status, or one sent as text such as "1", gives no state instead of being matched
    // against the cases below.
    if (status == nullptr || !status->is_number())
        return std::nullopt;
    const bool fromFarmer = widgets::valueOrNil(json::dict::find(entry, "farmer")) != nullptr;
    const bool isRead = json::dict::boolValue(json::dict::find(entry, "isRead"));
    switch (json::dict::integerValue(status)) {
        case 2:
            return MessageState{"CEVAP BEKLENİYOR", widgets::vlm_blackColor()};
        case 1:
            return MessageState{"CEVAPLANDI", widgets::vlm_blackColor()};
        // Only status 0 looks at the farmer and the read flag. An entry with status 0, isRead true
        // and no farmer gives "CEVAPLANMADI"; the same entry with a farmer gives "OKUNDU".
        case 0:
            if (fromFarmer)
                return MessageState{isRead ? "OKUNDU" : "İLETİLDİ", widgets::vlm_ceruleanColor()};
            return MessageState{isRead ? "CEVAPLANMADI" : "OKUNMADI", widgets::vlm_ceruleanColor()};
        default:
            return std::nullopt;
    }
}

MessageTableViewCell::MessageTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<MessageTableViewCell> MessageTableViewCell::make(
    const std::string& reuseIdentifier) {
    // The constructor is protected, which std::make_shared cannot reach, so the cell is created
    // with new inside this member. The outlets exist before awakeFromNib runs.
    std::shared_ptr<MessageTableViewCell> cell(new MessageTableViewCell(reuseIdentifier));
    cell->buildOutlets();
    cell->awakeFromNib();
    return cell;
}

void MessageTableViewCell::buildOutlets() {
    setSelectionStyle(SelectionStyle::None);
    imgReadColor = ui::ImageView::make();
    imgReadColor->setName("imgReadColor");
    imgReadColor->setBackgroundColor(widgets::vlm_borderColor());
    lblName = ui::Label::make();
    lblName->setName("lblName");
    lblName->setFont(widgets::mediumFont(13));
    lblName->setTextColor(widgets::vlm_ceruleanColor());
    lblMessage = ui::Label::make();
    lblMessage->setName("lblMessage");
    lblMessage->setFont(widgets::mediumFont(15));
    lblMessage->setTextColor(widgets::vlm_blackColor());
    lblMessage->setNumberOfLines(2);
    lblDate = ui::Label::make();
    lblDate->setName("lblDate");
    lblDate->setFont(widgets::bodyFont(12));
    lblDate->setTextColor(widgets::secondaryTextColor());
    viewReadCheck = ui::View::make();
    viewReadCheck->setName("viewReadCheck");
    viewReadCheck->setBackgroundColor(widgets::vlm_borderColor());
    viewReadCheck->layer().cornerRadius = 3;
    viewReadCheck->layerDidChange();
    lblReadCheck = ui::Label::make();
    lblReadCheck->setName("lblReadCheck");
    lblReadCheck->setFont(widgets::mediumFont(11));
    lblReadCheck->setTextColor(ui::Color::whiteColor());
    lblReadCheck->setTextAlignment(ui::TextAlignment::Center);
    // The label sits inside the badge and moves with it, so it is not among the views added to the
    // content view below.
    viewReadCheck->addSubview(lblReadCheck);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             imgReadColor, lblName, lblMessage, lblDate, viewReadCheck})
        contentView()->addSubview(view);
}

void MessageTableViewCell::fill(const json::Json& entry) {
    lblDate->setText(textOf(json::dict::find(entry, "date")));
    lblMessage->setText(textOf(json::dict::find(entry, "title")));
    const json::Json* farmer = widgets::valueOrNil(json::dict::find(entry, "farmer"));
    lblName->setText(farmer ? textOf(json::dict::find(*farmer, "fullname")) : "");
    if (auto state = messageStateOf(entry)) {
        lblReadCheck->setText(state->text);
        imgReadColor->setBackgroundColor(state->color);
        viewReadCheck->setBackgroundColor(state->color);
    }
}

void MessageTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    // For a row 320 wide the text starts at 15 + 6 + 8 = 29 and is 320 - 29 - 15 = 276 wide. Name
    // and date give up 130 of that and end at 175, exactly where the badge begins (320 - 15 -
    // 130). At the height of 84 the title spans 26 to 62, and the date starts at 62.
    const double textLeft = kMargin + kMarkWidth + 8;
    const double textWidth = area.width - textLeft - kMargin;
    imgReadColor->setFrame({kMargin, 10, kMarkWidth, area.height - 20});
    lblName->setFrame({textLeft, 8, textWidth - kStateWidth, 18});
    lblMessage->setFrame({textLeft, 26, textWidth, 36});
    lblDate->setFrame({textLeft, area.height - 22, textWidth - kStateWidth, 16});
    viewReadCheck->setFrame(
        {area.width - kMargin - kStateWidth, area.height - 26, kStateWidth, 20});
    // The label fills the badge in the badge's own coordinates, so the badge's frame has to be set
    // first.
    lblReadCheck->setFrame(viewReadCheck->bounds());
}

}  // namespace vlm::content
