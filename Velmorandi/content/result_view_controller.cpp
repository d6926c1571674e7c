/*
 * Shows the outcome of a survey's draw: the list of winners once there is one, or the date on
 * which it is due. viewDidLoad builds the views and hides the result parts, getScores requests the
 * survey by gameID, and showScores picks which parts to reveal. The table reads arrScores and
 * currentUserID, so both are filled before it is reloaded. gameID has to be set before the view
 * loads.
 */
#include "Velmorandi/content/result_view_controller.h"

#include "Velmorandi/content/game_request.h"
#include "Velmorandi/content/game_table_view_cell.h"
#include "Velmorandi/content/score_table_view_cell.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {
namespace {

// Takes a pointer because the reply may carry no current user; a null object and a missing value
// both read as empty text.
std::string textOf(const json::Json* object, const char* key) {
    if (!object)
        return {};
    return json::dict::string(widgets::valueOrNil(json::dict::find(*object, key))).value_or("");
}

}  // namespace

void ResultViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    buildViews();
    arrScores.clear();
    tblScores->setTableFooterView(ui::View::make());
    tblScores->layer().cornerRadius = 3;
    tblScores->layer().borderColor = widgets::vlm_ceruleanColor();
    tblScores->layer().borderWidth = 1;
    tblScores->layerDidChange();
    getScores();
    // The info panel, the table and the congratulation stay hidden while the request runs, and
    // showScores reveals the ones that fit the reply.
    viewInfo->setHidden(true);
    tblScores->setHidden(true);
    lblCongrats->setHidden(true);
    navigationItem().title = "Çekiliş Sonucu";
    setTitle("Çekiliş Sonucu");
}

void ResultViewController::buildViews() {
    const ui::Rect area = view()->bounds();
    lblCongrats = widgets::makeLabel("lblCongrats", {16, 16, area.width - 32, 28},
                                     "Tebrikler, çekilişi kazandınız!",
                                     {widgets::mediumFont(18), widgets::vlm_leafColor()});
    lblCongrats->setTextAlignment(ui::TextAlignment::Center);
    lblScoreMessage = widgets::makeLabel("lblScoreMessage", {16, 48, area.width - 32, 44}, "");
    lblScoreMessage->setTextAlignment(ui::TextAlignment::Center);
    lblScoreMessage->setNumberOfLines(0);
    tblScores = ui::TableView::make({16, 100, area.width - 32, 0});
    tblScores->setName("tblScores");
    tblScores->setRowHeight(ScoreTableViewCell::kHeight);
    tblScores->registerCellClass<ScoreTableViewCell>(ScoreTableViewCell::kReuseIdentifier);
    tblScores->setDataSource(ui::sharedOwner(this));
    // The table starts with no height. This constraint is kept so that showScores can size it to
    // the number of winners.
    constTblHeight = tblScores->addConstraint(ui::LayoutConstraint::Attribute::Height, 0);
    // The panel lies over the message label and the top of the table, spanning 40 to 160. That
    // works because showScores shows either the panel or the table, and the message is still empty
    // when the panel is used.
    viewInfo = widgets::makePanel("viewInfo", {16, 40, area.width - 32, 120});
    viewInfo->setBackgroundColor(widgets::pageBackgroundColor());
    auto infoTitle = widgets::makeLabel("lblInfoTitle", {8, 16, area.width - 48, 44},
                                        "Çekiliş sonuçları aşağıdaki tarihte açıklanacaktır:");
    infoTitle->setNumberOfLines(0);
    infoTitle->setTextAlignment(ui::TextAlignment::Center);
    lblInfo = widgets::makeLabel("lblInfo", {8, 64, area.width - 48, 32}, "",
                                 {widgets::mediumFont(20), widgets::vlm_ceruleanColor()});
    lblInfo->setTextAlignment(ui::TextAlignment::Center);
    widgets::addAll(viewInfo, {infoTitle, lblInfo});
    // At 60 above the bottom edge and 44 high, the button leaves 16 below it, and the flexible top
    // margin keeps that distance when the view is resized.
    btnHome = widgets::makeButton("btnHome", {16, area.height - 60, area.width - 32, 44},
                                  "Çekilişlere Dön", widgets::vlm_leafColor());
    btnHome->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    btnHome->addAction(ui::weakAction(this, &ResultViewController::goHome));
    widgets::addAll(view(), {lblCongrats, lblScoreMessage, tblScores, viewInfo, btnHome});
}

// Goes to the root of the navigation stack, so the survey screen this one was opened from is left
// as well.
void ResultViewController::goHome() {
    if (auto navigation = navigationController())
        navigation->popToRootViewController(true);
}

void ResultViewController::getScores() {
    auto progress = widgets::RequestProgress::show(
        navigationController() ? navigationController()->view() : view());
    GameRequest request;
    // This is the same request the question screen makes; here the winners and the current user
    // are read from the reply instead of the questions.
    request.doParam = "surveys/detail";
    request.gameID = gameID;
    request.getContests(progress.then(ui::strongAction(this, &ResultViewController::showScores)),
                        progress.then(widgets::silentFailure(widgets::Silent::Empty)));
}

void ResultViewController::showScores(const json::Json& reply) {
    const json::Json* item = json::dict::path(reply, {"data", "surveyItem"});
    // The old rows go first, so a reply without a winners array ends in the branch below instead
    // of showing earlier winners.
    arrScores.clear();
    if (const json::Json* winners = item ? json::dict::find(*item, "winners") : nullptr;
        winners && winners->is_array()) {
        for (const auto& winner : *winners)
            arrScores.push_back(winner);
    }
    // No winners is taken to mean that the draw is still to come, so the end date is shown. The
    // item may be missing here, in which case surveyDateText is given null.
    if (arrScores.empty()) {
        lblInfo->setText(surveyDateText(item ? json::dict::find(*item, "ends_at") : nullptr));
        viewInfo->setHidden(false);
        tblScores->setHidden(true);
        return;
    }
    viewInfo->setHidden(true);
    tblScores->setHidden(false);
    const json::Json* user =
        item ? widgets::valueOrNil(json::dict::find(*item, "current_user")) : nullptr;
    lblScoreMessage->setText(textOf(user, "result_description"));
    // Without a current user the id is 0. It must be set before reloadData, because cellForRow
    // compares each winner with it.
    currentUserID =
        user ? static_cast<int>(json::dict::integerValue(json::dict::find(*user, "farmer_id"))) : 0;
    currentResult = textOf(user, "result");
    // The user's own result decides this, not a search through the list; any value other than
    // "won" keeps the line hidden.
    lblCongrats->setHidden(currentResult != "won");
    tblScores->reloadData();
    // The height follows the row count, so 3 winners give 3 * 41 = 123. The factor has to stay in
    // step with the row height set in buildViews, or rows would be cut off or leave a gap.
    constTblHeight->setConstant(static_cast<double>(arrScores.size()) * 41);
}

int ResultViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(arrScores.size());
}

std::shared_ptr<ui::TableViewCell> ResultViewController::cellForRow(ui::TableView& table,
                                                                    ui::IndexPath indexPath) {
    auto cell = table.dequeue<ScoreTableViewCell>(ScoreTableViewCell::kReuseIdentifier, indexPath);
    const json::Json& winner = arrScores.at(static_cast<std::size_t>(indexPath.row));
    cell->lblName->setText(textOf(&winner, "fullname"));
    // A row is marked only when it belongs to the current user and its own result is "won"; the id
    // alone is not enough.
    const bool ownWin =
        json::dict::integerValue(json::dict::find(winner, "farmer_id")) == currentUserID &&
        textOf(&winner, "result") == "won";
    // The colour is set in both cases because a reused cell may still have the marked colour from
    // another row.
    cell->lblName->setTextColor(ownWin ? widgets::vlm_ceruleanColor() : widgets::vlm_blackColor());
    // Rows count from 0 and places from 1, so row 0 reads "1." in the order the server sent the
    // winners.
    cell->lblOrder->setText(std::to_string(indexPath.row + 1) + ".");
    return cell;
}

}  // namespace vlm::content
