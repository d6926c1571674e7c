/*
 * Builds a survey row and fills it from one JSON survey. make creates the views once, fill sets
 * the texts and colours for the survey at hand, and layoutSubviews places everything by offsets
 * from the content view's bounds. Each branch of fill sets the action text and both colours, so a
 * reused row keeps nothing of the survey it showed before.
 */
#include "Velmorandi/content/game_table_view_cell.h"

#include "Velmorandi/content/news_list_paging.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/date_formatter.h"
#include "platform/json/dictionary.h"

namespace vlm::content {
namespace {

constexpr double kMargin = 15;
constexpr double kBarWidth = 6;
constexpr double kActionWidth = 96;

// A missing key, or a value that does not read as text, gives an empty string, so callers need no
// check of their own.
std::string textOf(const json::Json& object, const char* key) {
    return json::dict::string(widgets::valueOrNil(json::dict::find(object, key))).value_or("");
}

}  // namespace

// A missing or null date reads as 0 (01.01.1970), as the list always showed it.
std::string surveyDateText(const json::Json* seconds) {
    // dateFromUnixSeconds takes a pointer to a JSON value, so the zero has to be one too; being
    // static, it outlives the call.
    static const json::Json zero = 0;
    return dateFromUnixSeconds(seconds && !seconds->is_null() ? seconds : &zero);
}

GameTableViewCell::GameTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<GameTableViewCell> GameTableViewCell::make(const std::string& reuseIdentifier) {
    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    std::shared_ptr<GameTableViewCell> cell(new GameTableViewCell(reuseIdentifier));
    cell->buildOutlets();
    // Called by hand, once the outlets exist, because the cell is built in code.
    cell->awakeFromNib();
    return cell;
}

void GameTableViewCell::buildOutlets() {
    setSelectionStyle(SelectionStyle::None);
    imgStatus = ui::ImageView::make();
    imgStatus->setName("imgStatus");
    lblContent = ui::Label::make();
    lblContent->setName("lblContent");
    lblContent->setFont(widgets::mediumFont(16));
    lblContent->setTextColor(widgets::vlm_blackColor());
    lblInfo = ui::Label::make();
    lblInfo->setName("lblInfo");
    lblInfo->setFont(widgets::bodyFont(12));
    lblInfo->setTextColor(widgets::secondaryTextColor());
    lblDescription = ui::Label::make();
    lblDescription->setName("lblDescription");
    lblDescription->setFont(widgets::bodyFont(13));
    lblDescription->setTextColor(widgets::vlm_blackColor());
    lblDescription->setNumberOfLines(2);
    lblAction = ui::Label::make();
    lblAction->setName("lblAction");
    lblAction->setFont(widgets::mediumFont(13));
    lblAction->setTextColor(ui::Color::whiteColor());
    lblAction->setTextAlignment(ui::TextAlignment::Center);
    lblAction->layer().cornerRadius = 3;
    lblAction->layer().masksToBounds = true;
    // The layer's fields were changed in place, so the view is told once both are set.
    lblAction->layerDidChange();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             imgStatus, lblContent, lblInfo, lblDescription, lblAction})
        contentView()->addSubview(view);
}

void GameTableViewCell::fill(const json::Json& survey) {
    lblContent->setText(textOf(survey, "name"));
    lblInfo->setText("Tamamlanma Tarihi: " + surveyDateText(json::dict::find(survey, "ends_at")));
    lblDescription->setText(textOf(survey, "description"));
    const std::string status = textOf(survey, "status");
    const bool completed = json::dict::boolValue(json::dict::find(survey, "already_completed"));
    // The order matters: a survey both ended and completed takes this branch and its cerulean
    // label. A "pending" one has no branch of its own and shows "KATIL" like an open one.
    if (status == "ended") {
        lblAction->setText("SONUÇLAR");
        lblAction->setBackgroundColor(widgets::vlm_ceruleanColor());
        imgStatus->setBackgroundColor(widgets::vlm_blackColor());
    } else if (completed) {
        lblAction->setText("SONUÇLAR");
        lblAction->setBackgroundColor(widgets::vlm_borderColor());
        imgStatus->setBackgroundColor(widgets::vlm_blackColor());
    } else {
        lblAction->setText("KATIL");
        lblAction->setBackgroundColor(widgets::vlm_leafColor());
        imgStatus->setBackgroundColor(widgets::vlm_leafColor());
    }
}

void GameTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    // The text column starts right of the bar, at 15 + 6 + 10 = 31; a content width of 320 leaves
    // it 320 - 31 - 15 = 274.
    const double left = kMargin + kBarWidth + 10;
    const double width = area.width - left - kMargin;
    imgStatus->setFrame({kMargin, 10, kBarWidth, area.height - 20});
    // The name stops 8 short of the action label: at a width of 320 it ends at 31 + 170 = 201 and
    // the label starts at 209.
    lblContent->setFrame({left, 10, width - kActionWidth - 8, 22});
    lblAction->setFrame({area.width - kMargin - kActionWidth, 10, kActionWidth, 26});
    lblInfo->setFrame({left, 36, width, 18});
    // Ends at 98, inside the row height of 112; a change to these offsets has to keep within
    // kHeight.
    lblDescription->setFrame({left, 58, width, 40});
}

}  // namespace vlm::content
