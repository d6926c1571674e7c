/*
 * Lists the surveys page by page and opens the chosen one's questions or results. viewDidAppear
 * asks for the first page, appendPage adds each reply to arrGames, and a drag that ends at the
 * last row asks for the next page. currentLoad ties a reply to the list it was asked for: a new
 * first load and leaving the screen both raise it, and replies with an older number are dropped.
 * didSelectRow stores chosenID before it starts a segue, and prepareForSegue hands it on.
 */
#include "Velmorandi/content/game_view_controller.h"

#include "Velmorandi/content/game_request.h"
#include "Velmorandi/content/game_table_view_cell.h"
#include "Velmorandi/content/questions_view_controller.h"
#include "Velmorandi/content/result_view_controller.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {
namespace {

// A missing or unreadable value becomes an empty string, which matches none of the statuses tested
// below.
std::string textOf(const json::Json& object, const char* key) {
    return json::dict::string(widgets::valueOrNil(json::dict::find(object, key))).value_or("");
}

}  // namespace

void GameViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Çekiliş");
    navigationItem().title = "Çekiliş";
    const ui::Rect area = view()->bounds();
    view()->setBackgroundColor(ui::Color::whiteColor());
    tblGame = ui::TableView::make(area);
    tblGame->setName("tblGame");
    tblGame->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                 ui::Autoresizing::FlexibleHeight);
    tblGame->setRowHeight(GameTableViewCell::kHeight);
    tblGame->registerCellClass<GameTableViewCell>(GameTableViewCell::kReuseIdentifier);
    tblGame->setDataSource(ui::sharedOwner(this));
    tblGame->setDelegate(ui::sharedOwner(this));
    imgInfoBack = ui::ImageView::make({area.width / 2 - 40, 80, 80, 80});
    imgInfoBack->setName("imgInfoBack");
    imgInfoBack->setImage(ui::Image::named("firsat"));
    imgInfoBack->setContentMode(ui::ImageView::ContentMode::AspectFit);
    lblInfoBack = widgets::makeLabel("lblInfoBack", {20, 170, area.width - 40, 60},
                                     "Şu anda katılabileceğiniz bir çekiliş bulunmamaktadır.");
    lblInfoBack->setTextAlignment(ui::TextAlignment::Center);
    lblInfoBack->setNumberOfLines(0);
    widgets::addAll(view(), {tblGame, imgInfoBack, lblInfoBack});
    arrGames.clear();
    tblGame->setTableFooterView(ui::View::make());
    imgInfoBack->setHidden(true);
    lblInfoBack->setHidden(true);
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    // The controller holds this button through its navigation item, so the action keeps only a
    // weak reference; a strong one would keep the screen alive for good.
    navigationItem().leftBarButtonItem =
        ui::BarButtonItem::withTitle("☰", [weak = ui::weakOwner(this)] {
            if (auto screen = weak.lock(); screen && screen->sideMenuViewController())
                screen->sideMenuViewController()->presentLeftMenuViewController();
        });
}

void GameViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    bell->screenDidAppear();
    // The first page is added to arrGames, not put in its place, so this relies on the list having
    // been emptied by viewDidLoad or viewDidDisappear.
    getGames(false);
}

// The list is emptied with its table, so nothing the list no longer holds stays shown.
void GameViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    arrGames.clear();
    // Without this a reply still on its way would refill the list of a screen that has been left.
    ++currentLoad;
    tblGame->reloadData();
}

void GameViewController::setNotifBadge() {
    bell->setNotifBadge();
}

void GameViewController::getGames(bool nextPage) {
    auto host = navigationController() ? navigationController()->view() : view();
    widgets::RequestProgress progress;
    GameRequest request;
    if (nextPage) {
        // A next page goes out only if `paging` accepts it; a refusal sends nothing. A first load
        // has its own progress object and does not wait for paging.
        if (!paging.begin(host))
            return;
        progress = paging;
        request.pageToken = true;
    } else {
        // Only a first load starts a new number. A next page keeps the current one, as its rows
        // belong to the list already shown.
        ++currentLoad;
        progress = widgets::RequestProgress::show(host);
    }
    request.doParam = "surveys";
    // Copied now, so the callback compares the number at sending with the one at arrival.
    const unsigned load = currentLoad;
    auto weak = ui::weakOwner(this);
    request.getContests(progress.then([weak, load](const json::Json& reply) {
        if (auto screen = weak.lock())
            screen->appendPage(load, reply);
    }),
                        progress.then(widgets::silentFailure(widgets::Silent::Background)));
}

void GameViewController::appendPage(unsigned load, const json::Json& reply) {
    // For example, the first load has number 1; leaving makes it 2 and coming back 3, so a late
    // reply to load 1 is ignored and its rows do not appear twice.
    if (load != currentLoad)
        return;
    // A reply without a survey array adds nothing but still updates the empty-list message below.
    if (const json::Json* surveys = json::dict::path(reply, {"data", "surveys"});
        surveys && surveys->is_array()) {
        for (const auto& survey : *surveys)
            arrGames.push_back(survey);
    }
    imgInfoBack->setHidden(!arrGames.empty());
    lblInfoBack->setHidden(!arrGames.empty());
    tblGame->reloadData();
}

void GameViewController::didEndDragging(ui::ScrollView&, bool willDecelerate) {
    // Only a drag released with momentum over a filled list can ask for more.
    if (!willDecelerate || arrGames.empty())
        return;
    const auto visible = tblGame->indexPathsForVisibleRows();
    // With 10 surveys the last visible row must be 9. Taking back() relies on the visible paths
    // being in ascending order.
    if (!visible.empty() && visible.back().row >= static_cast<int>(arrGames.size()) - 1)
        getGames(true);
}

int GameViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(arrGames.size());
}

std::shared_ptr<ui::TableViewCell> GameViewController::cellForRow(ui::TableView& table,
                                                                  ui::IndexPath indexPath) {
    auto cell = table.dequeue<GameTableViewCell>(GameTableViewCell::kReuseIdentifier, indexPath);
    // at() throws on a row outside the list, which is why each change to arrGames is followed by
    // reloadData.
    cell->fill(arrGames.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

void GameViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(arrGames.size()))
        return;
    const json::Json& survey = arrGames[static_cast<std::size_t>(indexPath.row)];
    // Kept in a member because prepareForSegue ignores its sender.
    chosenID = json::dict::description(json::dict::find(survey, "id"));
    const std::string status = textOf(survey, "status");
    // A completed survey opens its results even while "pending". After that only "pending" is held
    // back with a notice; any other status, an empty one included, leads to the questions.
    if (status == "ended" || json::dict::boolValue(json::dict::find(survey, "already_completed"))) {
        performSegue(kResultSegue, &indexPath);
    } else if (status == "pending") {
        auto alert = ui::AlertController::make("Uyarı", "Bu yarışma henüz başlamamıştır.");
        alert->addAction({"Tamam", ui::AlertController::Action::Style::Cancel, nullptr});
        widgets::presentAlert(*this, alert);
    } else {
        performSegue(kQuestionsSegue, &indexPath);
    }
}

void GameViewController::prepareForSegue(ui::StoryboardSegue& segue, const void*) {
    // The destination's type decides who gets the id; a screen of another type is left untouched.
    if (auto questions = std::dynamic_pointer_cast<QuestionsViewController>(segue.destination))
        questions->gameID = chosenID;
    if (auto result = std::dynamic_pointer_cast<ResultViewController>(segue.destination))
        result->gameID = chosenID;
}

}  // namespace vlm::content
