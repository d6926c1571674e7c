/*
 * Shows the list of questions, loads it page by page and lets a row be opened or deleted. An
 * appearance of the screen or a kRefreshMessages notification starts again from the first page
 * through getMessages, a drag at the end of the list asks for the next page, and both kinds of
 * reply end in appendPage. The load number and the list of confirmed deletions tie these paths
 * together: they keep a late reply from bringing back rows that were replaced or deleted
 * meanwhile.
 */
#include "Velmorandi/content/message_view_controller.h"

#include <algorithm>
#include <functional>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/content/message_detail_view_controller.h"
#include "Velmorandi/content/message_request.h"
#include "Velmorandi/content/message_table_view_cell.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {
namespace {

constexpr double kAskButtonHeight = 50;
const ui::Color kDeleteColor{0.9019607843137255, 0.6352941176470588, 0.011764705882352941, 1,
                             false};

// The id is kept as text whatever its JSON type, because it is compared, remembered in
// confirmedDeletions and sent as objectID. An entry without an id gives an empty string.
std::string idOf(const json::Json& entry) {
    const json::Json* id = json::dict::find(entry, "id");
    return id ? json::dict::description(id) : std::string();
}

// The text a refused reply gives: the first of `errors`, else `message.text`.
std::string refusalText(const json::Json& reply, const std::string& fallback) {
    if (const json::Json* first = json::dict::firstValue(json::dict::find(reply, "errors"))) {
        if (auto text = json::dict::string(first))
            return *text;
    }
    if (auto text = json::dict::string(json::dict::path(reply, {"message", "text"})))
        return *text;
    return fallback;
}

}  // namespace

void MessageViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Mesajlarım");
    navigationItem().title = "Mesajlarım";
    foundation::NotificationCenter::defaultCenter().post(api::kCheckMenuList, this);
    buildViews();
    tblMessage->setTableFooterView(ui::View::make());
    arrMessages.clear();
    // shared_from_this needs a shared_ptr that already owns the screen, so the bell cannot be made
    // in a constructor. viewDidAppear and setNotifBadge use it without a null check and rely on
    // this line having run.
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    // The screen's own navigation item holds this button, so a strong capture of the screen would
    // form a cycle and keep it alive.
    navigationItem().leftBarButtonItem =
        ui::BarButtonItem::withTitle("☰", [weak = ui::weakOwner(this)] {
            if (auto screen = weak.lock(); screen && screen->sideMenuViewController())
                screen->sideMenuViewController()->presentLeftMenuViewController();
        });
    // A push or the app becoming active: the list again from page 1.
    refreshObserver = foundation::NotificationCenter::defaultCenter().addObserver(
        api::kRefreshMessages, [weak = ui::weakOwner(this)](const foundation::Notification&) {
            if (auto screen = weak.lock())
                screen->getMessages(false);
        });
}

void MessageViewController::buildViews() {
    const ui::Rect area = view()->bounds();
    view()->setBackgroundColor(ui::Color::whiteColor());
    tblMessage = ui::TableView::make({0, 0, area.width, area.height});
    tblMessage->setName("tblMessage");
    tblMessage->setRowHeight(MessageTableViewCell::kHeight);
    tblMessage->registerCellClass<MessageTableViewCell>(MessageTableViewCell::kReuseIdentifier);
    tblMessage->setDataSource(ui::sharedOwner(this));
    tblMessage->setDelegate(ui::sharedOwner(this));
    btnNewQuestion = widgets::makeButton("btnNewQuestion", {0, area.height, area.width, 0},
                                         "Uzmana Soru Sor", widgets::vlm_leafColor());
    btnNewQuestion->addAction(ui::weakAction(this, &MessageViewController::askQuestion));
    // layoutList takes the button's height from this constraint's constant. It starts at 0 and
    // becomes 50 only when viewDidAppear finds a stored user who asks questions.
    constraintQuestionHeight =
        btnNewQuestion->addConstraint(ui::LayoutConstraint::Attribute::Height, 0);
    lblInfo = widgets::makeLabel("lblInfo", {20, 60, area.width - 40, 60},
                                 "Henüz size iletilmiş bir soru bulunmamaktadır.");
    lblInfo->setTextAlignment(ui::TextAlignment::Center);
    lblInfo->setNumberOfLines(0);
    lblInfo->setHidden(true);
    widgets::addAll(view(), {tblMessage, btnNewQuestion, lblInfo});
}

// Splits the height between the table and the button below it. With a view 600 high and a constant
// of 50, the table gets 550 and the button starts at 550; with 0 the table takes all 600 and the
// button is hidden. It has to run again after the constant changes, since the frames are computed
// here.
void MessageViewController::layoutList() {
    const ui::Rect area = view()->bounds();
    const double askHeight = constraintQuestionHeight->constant();
    tblMessage->setFrame({0, 0, area.width, area.height - askHeight});
    btnNewQuestion->setFrame({0, area.height - askHeight, area.width, askHeight});
    btnNewQuestion->setHidden(askHeight == 0);
}

// Decides two things: whether the ask button gets any height, and whether an empty list shows
// lblInfo.
bool MessageViewController::asksQuestions() const {
    const std::string type = api::storedUserType();
    return type == "farmer" || type == "loyalty";
}

void MessageViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // The list is about to be loaded again, so the text about having no questions stays hidden
    // until appendPage knows the result.
    lblInfo->setHidden(true);
    if (api::storedUserInfo()) {
        constraintQuestionHeight->setConstant(asksQuestions() ? kAskButtonHeight : 0);
        layoutList();
    } else {
        showSignIn();
    }
    foundation::NotificationCenter::defaultCenter().post(api::kCheckUnreadMessages, this);
    getMessages(false);
    bell->screenDidAppear();
}

void MessageViewController::showSignIn() {
    shell::showAsContent(*this, "loginVC");
}

void MessageViewController::setNotifBadge() {
    bell->setNotifBadge();
}

void MessageViewController::getMessages(bool nextPage) {
    MessageRequest request;
    request.doParam = "subjects";
    widgets::RequestProgress progress;
    if (nextPage) {
        // A next page goes through the paging member, whose begin can turn the request down before
        // anything is sent. A first page makes a progress of its own, so a refresh does not depend
        // on paging.
        if (!paging.begin(navigationController() ? navigationController()->view() : view()))
            return;
        progress = paging;
        request.pageToken = true;
    } else {
        // A new first-page load: what is shown and any page still on its way are replaced.
        ++currentLoad;
        arrMessages.clear();
        tblMessage->reloadData();
        progress = widgets::RequestProgress::show(
            navigationController() ? navigationController()->view() : view());
    }
    // Both numbers are taken when the request starts and come back with its reply. The first tells
    // whether a newer first page has begun since, the second how many deletions were confirmed by
    // then. A next page keeps the current load number, so its reply stays valid until the next
    // refresh.
    const unsigned load = currentLoad;
    const std::size_t deletionsKnown = confirmedDeletions.size();
    auto weak = ui::weakOwner(this);
    request.requestData(progress.then([weak, load, deletionsKnown](const json::Json& reply) {
        if (auto screen = weak.lock())
            screen->appendPage(load, deletionsKnown, reply);
    }),
                        progress.then(widgets::silentFailure(widgets::Silent::Background)));
}

void MessageViewController::appendPage(unsigned load, std::size_t deletionsKnown,
                                       const json::Json& reply) {
    // If a request went out as load 3 and a refresh has raised currentLoad to 4, its reply ends
    // here; otherwise its rows would be mixed into the new list.
    if (load != currentLoad)
        return;
    if (api::replyStatus(reply) == 200) {
        const json::Json* subjects = json::dict::path(reply, {"data", "subjects"});
        if (subjects && subjects->is_array()) {
            for (const auto& entry : *subjects) {
                const std::string id = idOf(entry);
                // An id already in the list is skipped, also when it repeats within this reply,
                // since rows are added as the loop goes. The deletion check covers a question
                // deleted after the request was sent: the reply may have been written before the
                // deletion and still contain it.
                const bool known = std::any_of(arrMessages.begin(), arrMessages.end(),
                                               [&](const json::Json& e) { return idOf(e) == id; });
                if (!known && !deletedSince(deletionsKnown, id))
                    arrMessages.push_back(entry);
            }
        }
    }
    // The text shows only when the list is empty and the user is not one who asks questions.
    lblInfo->setHidden(!(arrMessages.empty() && !asksQuestions()));
    tblMessage->reloadData();
}

bool MessageViewController::deletedSince(std::size_t deletionsKnown, const std::string& id) const {
    // The list only grows, so what a load knew is always a start of it.
    const auto since = confirmedDeletions.begin() + static_cast<std::ptrdiff_t>(deletionsKnown);
    // Only deletions confirmed after the load began are searched. With the deletions 7 and 9 and
    // deletionsKnown at 1, the search starts at 9: the deletion of 7 was confirmed before the
    // request went out, so the reply is taken as it stands for 7.
    return std::find(since, confirmedDeletions.end(), id) != confirmedDeletions.end();
}

// Asks for the next page when the finger leaves the list still moving and its last row is visible.
// With 20 entries that is row 19; a drag that stops at once, or an empty list, asks for nothing.
void MessageViewController::didEndDragging(ui::ScrollView&, bool willDecelerate) {
    if (!willDecelerate || arrMessages.empty())
        return;
    const auto visible = tblMessage->indexPathsForVisibleRows();
    if (visible.empty())
        return;
    if (visible.back().row >= static_cast<int>(arrMessages.size()) - 1)
        getMessages(true);
}

int MessageViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(arrMessages.size());
}

std::shared_ptr<ui::TableViewCell> MessageViewController::cellForRow(ui::TableView& table,
                                                                     ui::IndexPath indexPath) {
    auto cell =
        table.dequeue<MessageTableViewCell>(MessageTableViewCell::kReuseIdentifier, indexPath);
    // at() throws for a row outside the array, so code that changes arrMessages has to reload the
    // table afterwards, as getMessages, appendPage and didDelete do.
    cell->fill(arrMessages.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

bool MessageViewController::canEditRow(ui::TableView&, ui::IndexPath) {
    return true;
}

void MessageViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(arrMessages.size()))
        return;
    // prepareForSegue ignores the sender and reads selectedID, so the id must be stored before the
    // segue is performed.
    selectedID = idOf(arrMessages[static_cast<std::size_t>(indexPath.row)]);
    performSegue(kDetailSegue, &indexPath);
}

void MessageViewController::prepareForSegue(ui::StoryboardSegue& segue, const void*) {
    if (segue.identifier != kDetailSegue)
        return;
    if (auto detail = std::dynamic_pointer_cast<MessageDetailViewController>(segue.destination))
        detail->messageID = selectedID;
}

void MessageViewController::askQuestion() {
    performSegue(kNewMessageSegue);
}

std::vector<ui::RowAction> MessageViewController::editActionsForRow(ui::TableView&, ui::IndexPath) {
    return {{"Sil", kDeleteColor, ui::weakAction(this, &MessageViewController::deleteQuestion)}};
}

void MessageViewController::deleteQuestion(ui::IndexPath indexPath) {
    // The list may have been emptied or reloaded while the row's action was open, so the index is
    // checked before use.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(arrMessages.size()))
        return;
    // The id is read now and bound into the callback, because by the time the reply comes the same
    // index may belong to another question or to none.
    const std::string id = idOf(arrMessages[static_cast<std::size_t>(indexPath.row)]);
    MessageRequest request;
    request.doParam = "subject/delete";
    request.objectID = id;
    // No overlay: the list stays usable, and each row's deletion is a request of its own.
    auto deleting = widgets::RequestProgress();
    deleting.beginWithoutOverlay();
    request.requestData(
        deleting.then(std::bind_front(ui::weakAction(this, &MessageViewController::didDelete), id)),
        deleting.then(ui::weakAction(this, &MessageViewController::didFailToDelete)));
}

void MessageViewController::didFailToDelete(const std::optional<json::Json>&) {
    widgets::showWarningAlert(*this, "Soru silinemedi.");
}

// The row of the deleted question goes, wherever it stands now; a refusal keeps it.
void MessageViewController::didDelete(const std::string& id, const json::Json& reply) {
    // A reply can arrive and still refuse the deletion, so the status is checked here as well;
    // didFailToDelete handles the request's failure callback.
    if (api::replyStatus(reply) != 200) {
        widgets::showWarningAlert(*this, refusalText(reply, "Soru silinemedi."));
        return;
    }
    // The id is recorded before the early return below, because a refresh may have emptied the
    // list while its own reply is still on the way. deletedSince then keeps the question out when
    // that reply is added.
    confirmedDeletions.push_back(id);
    auto found = std::find_if(arrMessages.begin(), arrMessages.end(),
                              [&](const json::Json& entry) { return idOf(entry) == id; });
    if (found == arrMessages.end())
        return;
    arrMessages.erase(found);
    tblMessage->reloadData();
}

}  // namespace vlm::content
