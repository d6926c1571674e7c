/*
 * Shows one question with its conversation and lets the user answer by text, photo or video.
 * getMessages loads the conversation, and showConversation stores it in arrMessages and
 * messageStatus, from which the table methods derive row count, heights and cells. A sent text, an
 * uploaded photo or a changed status leads back to getMessages, so the list shows what the server
 * returned and is not patched locally. The row after the last message is the closing row; its look
 * depends on the stored user type and the status. While the screen is visible it handles the
 * keyboard itself by shortening its view.
 */
#include "Velmorandi/content/message_detail_view_controller.h"

#include <chrono>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/content/message_detail_cells.h"
#include "Velmorandi/content/message_request.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/foundation/run_loop.h"
#include "platform/json/dictionary.h"
#include "platform/media/image_loader.h"
#include "platform/ui/application.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"
#include "platform/ui/window.h"

namespace vlm::content {
namespace {

using namespace std::chrono_literals;

// The header and the input bar are fixed, and the list gets the rest: in a view 600 high that is
// 600 - 104 - 52 = 444.
constexpr double kHeaderHeight = 104;
constexpr double kInputBarHeight = 52;
constexpr double kPictureRowHeight = 200;
constexpr auto kKeyboardAnimation = 250ms;

// Turns an absent or null value into an empty string, so labels can be filled without further
// checks.
std::string textOf(const json::Json& object, const char* key) {
    return json::dict::string(widgets::valueOrNil(json::dict::find(object, key))).value_or("");
}

// Decides in one place between picture row and text row; height, cell type and tap handling have
// to agree on it.
bool hasPicture(const json::Json& message) {
    return widgets::valueOrNil(json::dict::find(message, "image")) != nullptr;
}

// The side follows the sender's type and not the signed-in user, so both parties see the same
// message on the same side. A message without a sender counts as incoming.
bool isOutgoing(const json::Json& message) {
    const std::string sender = textOf(message, "sender");
    return sender == "farmer" || sender == "loyalty";
}

}  // namespace

// The same two types count as outgoing senders in isOutgoing; a new asking type has to be added in
// both places.
bool MessageDetailViewController::asksQuestions(const std::string& userType) {
    return userType == "farmer" || userType == "loyalty";
}

// Status 2 reads the same for both sides and is settled first. With status 1 an asking user gets a
// question and a 40 high button, while another user just sees that it was answered. With status 0
// the other user gets the button and the asking user gets no row content. A status outside 0 to 2
// gives no value. An empty button title goes with height 0, and cellForRow hides the button for
// it.
std::optional<MessageDetailViewController::ClosingRow> MessageDetailViewController::closingRowOf(
    const std::string& userType, int status) {
    if (status == 2)
        return ClosingRow{"Cevap bekleniyor", "", 0};
    if (asksQuestions(userType)) {
        if (status == 1)
            return ClosingRow{"Bu cevap size yardımcı oldu mu?", "Daha Fazla Bilgi", 40};
        return std::nullopt;
    }
    if (status == 1)
        return ClosingRow{"Cevaplandı", "", 0};
    if (status == 0)
        return ClosingRow{"Soru cevaplandı mı?", "Evet", 40};
    return std::nullopt;
}

// The three build methods run before getMessages, because showConversation writes to the labels
// and the table they create.
void MessageDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    navigationItem().title = "Soru Detayı";
    buildHeader();
    buildList();
    buildInputBar();
    arrMessages.clear();
    getMessages();
    auto addPhoto = ui::Button::make({0, 0, 30, 30});
    addPhoto->setName("btnAddPhoto");
    addPhoto->setImage(ui::Image::named("addphoto"));
    addPhoto->addAction(ui::weakAction(this, &MessageDetailViewController::addImage));
    navigationItem().rightBarButtonItem = ui::BarButtonItem::withCustomView(addPhoto);
    // Started before the two observers are added. They drive keyboardWillShow and
    // keyboardWillHide, which pair up through keyboardIsShown.
    ui::watchInputPanel();
    auto& center = foundation::NotificationCenter::defaultCenter();
    showObserver =
        center.addObserver(ui::kKeyboardWillShowNotification,
                           ui::weakAction(this, &MessageDetailViewController::keyboardWillShow));
    hideObserver =
        center.addObserver(ui::kKeyboardWillHideNotification,
                           ui::weakAction(this, &MessageDetailViewController::keyboardWillHide));
    keyboardIsShown = false;
    lblQuestionDescription->setTextContainerInset({});
}

// The rows are stacked by fixed offsets: title from 8 to 30, description from 32 to 80, date from
// 82 to 98, within the header's 104. The description is a text view, so text longer than its 48
// can be scrolled.
void MessageDetailViewController::buildHeader() {
    const double width = view()->bounds().width;
    auto header = widgets::makePanel("viewQuestionHeader", {0, 0, width, kHeaderHeight});
    header->setBackgroundColor(widgets::pageBackgroundColor());
    header->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    lblQuestionTitle = widgets::makeLabel("lblQuestionTitle", {12, 8, width - 24, 22}, "",
                                          {widgets::mediumFont(16), widgets::vlm_blackColor()});
    lblQuestionDescription = ui::TextView::make({12, 32, width - 24, 48});
    lblQuestionDescription->setName("lblQuestionDescription");
    lblQuestionDescription->setEditable(false);
    lblQuestionDescription->setFont(widgets::bodyFont(14));
    lblQuestionDate = widgets::makeLabel("lblQuestionDate", {12, 82, width - 24, 16}, "",
                                         {widgets::bodyFont(11), widgets::secondaryTextColor()});
    widgets::addAll(header, {lblQuestionTitle, lblQuestionDescription, lblQuestionDate});
    view()->addSubview(header);
}

void MessageDetailViewController::buildList() {
    const ui::Rect area = view()->bounds();
    tblMessages = ui::TableView::make(
        {0, kHeaderHeight, area.width, area.height - kHeaderHeight - kInputBarHeight});
    tblMessages->setName("tblMessages");
    // The flexible height lets the list absorb the change when the keyboard handlers resize the
    // view; the header above keeps its place.
    tblMessages->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                     ui::Autoresizing::FlexibleHeight);
    tblMessages->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tblMessages->setEstimatedRowHeight(60);
    // Each cell class is registered under its own identifier, which cellForRow dequeues by. A new
    // cell type needs an entry here as well as a branch there.
    tblMessages->registerCellClass<MessageOutgoingTableViewCell>(
        MessageOutgoingTableViewCell::kReuseIdentifier);
    tblMessages->registerCellClass<MessageIncomingTableViewCell>(
        MessageIncomingTableViewCell::kReuseIdentifier);
    tblMessages->registerCellClass<MessageOutgoingMediaTableViewCell>(
        MessageOutgoingMediaTableViewCell::kReuseIdentifier);
    tblMessages->registerCellClass<MessageIncomingMediaTableViewCell>(
        MessageIncomingMediaTableViewCell::kReuseIdentifier);
    tblMessages->registerCellClass<MessageMoreTableViewCell>(
        MessageMoreTableViewCell::kReuseIdentifier);
    tblMessages->setDataSource(ui::sharedOwner(this));
    tblMessages->setDelegate(ui::sharedOwner(this));
    view()->addSubview(tblMessages);
}

// The field takes the width the buttons leave. In a view 320 wide the video button spans 6 to 46,
// the field 52 to 230 and the send button 236 to 314, with gaps of 6 between them.
void MessageDetailViewController::buildInputBar() {
    const ui::Rect area = view()->bounds();
    auto bar = widgets::makePanel("viewInputBar",
                                  {0, area.height - kInputBarHeight, area.width, kInputBarHeight});
    bar->setBackgroundColor(widgets::pageBackgroundColor());
    // The flexible top margin ties the bar to the bottom edge, so it moves up with that edge when
    // the view is shortened for the keyboard.
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    btnVideo = ui::Button::make({6, 8, 40, 36});
    btnVideo->setName("btnVideo");
    btnVideo->setImage(ui::Image::named("video"));
    btnVideo->setBackgroundColor(widgets::vlm_ceruleanColor());
    btnVideo->layer().cornerRadius = 5;
    btnVideo->layerDidChange();
    btnVideo->addAction(ui::weakAction(this, &MessageDetailViewController::addVideo));
    txtMessage =
        widgets::makeField("txtMessage", {52, 8, area.width - 52 - 90, 36}, "Mesajınızı yazınız");
    txtMessage->setDelegate(ui::sharedOwner(this));
    btnSend = widgets::makeButton("btnSend", {area.width - 84, 8, 78, 36}, "Gönder",
                                  widgets::vlm_leafColor());
    btnSend->addAction(ui::weakAction(this, &MessageDetailViewController::sendMessage));
    widgets::addAll(bar, {btnVideo, txtMessage, btnSend});
    view()->addSubview(bar);
}

// Prefers the navigation controller's view, which lets the overlay cover the navigation bar too;
// without one the screen's own view serves.
std::shared_ptr<ui::View> MessageDetailViewController::progressHost() {
    auto navigation = navigationController();
    return navigation ? navigation->view() : view();
}

// Layout can run many times in a row, so each pass cancels the pending timer and starts a new one;
// the indicators flash one second after the last pass. A flashTimer of 0 means that none is
// pending.
void MessageDetailViewController::viewDidLayoutSubviews() {
    lblQuestionDescription->scrollToTop();
    auto& loop = foundation::RunLoop::main();
    if (flashTimer != 0)
        loop.cancel(flashTimer);
    // The weak owner keeps the timer from prolonging the screen's life. The id is cleared when the
    // timer fires, so a later layout pass does not cancel a timer that has already run.
    flashTimer = loop.schedule(1s, [weak = ui::weakOwner(this)] {
        if (auto screen = weak.lock()) {
            screen->flashTimer = 0;
            screen->flashScrollIndicators();
        }
    });
}

void MessageDetailViewController::flashScrollIndicators() {
    lblQuestionDescription->flashScrollIndicators();
}

// The keyboard manager is shared by the whole application. It is switched off here because this
// screen resizes its own view, and viewDidDisappear has to switch it on again for the other
// screens.
void MessageDetailViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    ui::KeyboardManager::shared().setEnable(false);
}

void MessageDetailViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    ui::KeyboardManager::shared().setEnable(true);
}

// Shortens the view by the keyboard's height once; a second show without a hide changes
// nothing.
void MessageDetailViewController::keyboardWillShow(const foundation::Notification& notification) {
    if (keyboardIsShown)
        return;
    // The height is remembered because the hide handler must give back this amount, whatever its
    // own notification says. With a view 700 high and a keyboard of 300 the view becomes 400 high,
    // and 700 again on hiding.
    keyboardHeight = static_cast<float>(ui::keyboardFramesOf(notification).end.height);
    const ui::Rect frame = view()->frame();
    ui::View::animate(kKeyboardAnimation, [this, frame] {
        view()->setFrame({frame.x, frame.y, frame.width, frame.height - keyboardHeight});
    });
    keyboardIsShown = true;
}

// Gives back exactly the height the show took, and only when it took one.
void MessageDetailViewController::keyboardWillHide(const foundation::Notification&) {
    if (!keyboardIsShown)
        return;
    const ui::Rect frame = view()->frame();
    // Copied before the member is reset below, so the animation's closure does not depend on when
    // it runs.
    const double taken = keyboardHeight;
    ui::View::animate(kKeyboardAnimation, [this, frame, taken] {
        view()->setFrame({frame.x, frame.y, frame.width, frame.height + taken});
    });
    keyboardIsShown = false;
    keyboardHeight = 0;
}

// Return just closes the keyboard; sending is left to the send button.
bool MessageDetailViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void MessageDetailViewController::getMessages() {
    // The last load started wins: a reply of an earlier one (sent before a new message) is
    // dropped.
    const unsigned load = ++currentLoad;
    auto progress = widgets::RequestProgress::show(progressHost());
    // Here the conversation's id goes into objectID, whereas the sending requests put it into
    // subjectID.
    MessageRequest request;
    request.doParam = "subject/messages";
    request.objectID = messageID;
    request.messageLimit = "1000";
    auto weak = ui::weakOwner(this);
    // Both outcomes pass through the same progress object. The failure handler does not touch the
    // screen, so a failed load leaves the earlier conversation showing.
    request.requestData(progress.then([weak, load](const json::Json& reply) {
        if (auto screen = weak.lock())
            screen->showConversation(load, reply);
    }),
                        progress.then(widgets::silentFailure(widgets::Silent::Background)));
}

void MessageDetailViewController::showConversation(unsigned load, const json::Json& reply) {
    // If load 4 is still pending when a sent message starts load 5, reply 4 finds currentLoad at 5
    // and stops here, before it can overwrite anything.
    if (load != currentLoad)
        return;
    const json::Json* subject = widgets::valueOrNil(json::dict::path(reply, {"data", "subject"}));
    const json::Json empty = json::Json::object();
    // A reply without a subject object is treated as an empty one, so the texts and the list are
    // cleared by the same path. The reference stays valid because both the reply and empty outlive
    // its use in this method.
    const json::Json& found = subject && subject->is_object() ? *subject : empty;
    arrMessages.clear();
    if (const json::Json* messages = json::dict::find(found, "messages");
        messages && messages->is_array()) {
        for (const auto& message : *messages)
            arrMessages.push_back(message);
    }
    // Has to be set before reloadData, as the row count, the closing row's height and its cell are
    // all read from messageStatus.
    messageStatus = static_cast<int>(json::dict::integerValue(json::dict::find(found, "status")));
    lblQuestionTitle->setText(textOf(found, "title"));
    lblQuestionDescription->setText(textOf(found, "description"));
    lblQuestionDate->setText(textOf(found, "date"));
    tblMessages->reloadData();
    view()->endEditing(true);
    // The delay of 500 ms is longer than the keyboard's 250 ms animation started by endEditing, so
    // the list has its final height when it scrolls.
    foundation::dispatchAfter(500ms, ui::weakActionDroppingArguments<>(
                                         this, &MessageDetailViewController::scrollToTableBottom));
}

// Scrolls to the last message and not to the closing row: with 5 messages the target is row 4,
// while the closing row would be 5. An empty list would give row -1, hence the check.
void MessageDetailViewController::scrollToTableBottom() {
    if (arrMessages.empty())
        return;
    tblMessages->scrollToRow({0, static_cast<int>(arrMessages.size()) - 1}, true);
}

// An asking user whose question has status 0 has nothing to be told or asked, so the row is left
// out.
bool MessageDetailViewController::hasClosingRow() const {
    return !(asksQuestions(api::storedUserType()) && messageStatus == 0);
}

// With 5 messages this gives 6 rows, or 5 without the closing row. The other table methods rely on
// this order and treat an index at or past arrMessages.size() as the closing row.
int MessageDetailViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(arrMessages.size()) + (hasClosingRow() ? 1 : 0);
}

// Picture rows have a fixed height, so a late image does not shift the list; text rows are left to
// the cell's own sizeThatFits.
std::optional<double> MessageDetailViewController::heightForRow(ui::TableView&,
                                                                ui::IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < arrMessages.size())
        return hasPicture(arrMessages[row]) ? kPictureRowHeight
                                            : ui::TableView::kAutomaticDimension;
    const bool farmerSide = asksQuestions(api::storedUserType());
    // These are the states without a button in closingRowOf, and the two must be changed together.
    // 60 fits the text alone, while 112 also has room for the 40 high button.
    const bool short60 = farmerSide ? (messageStatus == 0 || messageStatus == 2)
                                    : (messageStatus == 1 || messageStatus == 2);
    return short60 ? 60.0 : 112.0;
}

// Dequeued cells may have served another row, so the texts, the button's state and the action are
// set again on each call.
std::shared_ptr<ui::TableViewCell> MessageDetailViewController::cellForRow(
    ui::TableView& table, ui::IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= arrMessages.size()) {
        auto cell = table.dequeue<MessageMoreTableViewCell>(
            MessageMoreTableViewCell::kReuseIdentifier, indexPath);
        const auto look = closingRowOf(api::storedUserType(), messageStatus);
        // closingRowOf may give no value; the row then shows empty text, a hidden button and a
        // button height of 0.
        cell->labelQuestion->setText(look ? look->text : "");
        cell->buttonAction->setTitle(look ? look->buttonTitle : "");
        cell->buttonAction->setHidden(!look || look->buttonTitle.empty());
        cell->constraintButtonHeight->setConstant(look ? look->buttonHeight : 0);
        cell->action = ui::weakAction(this, &MessageDetailViewController::sendMessageStatus);
        return cell;
    }
    const json::Json& message = arrMessages[row];
    const bool outgoing = isOutgoing(message);
    // The picture takes precedence: a message that has both image and text is shown without its
    // text.
    if (hasPicture(message)) {
        std::shared_ptr<MessageMediaBubbleCell> cell;
        if (outgoing)
            cell = table.dequeue<MessageOutgoingMediaTableViewCell>(
                MessageOutgoingMediaTableViewCell::kReuseIdentifier, indexPath);
        else
            cell = table.dequeue<MessageIncomingMediaTableViewCell>(
                MessageIncomingMediaTableViewCell::kReuseIdentifier, indexPath);
        cell->lblMessageDate->setText(textOf(message, "date"));
        // The image may arrive after the cell is gone, so the closure holds the cell weakly. An
        // empty image is ignored, and the corners are rounded after the picture has been set.
        media::ImageLoader::shared().fetch(
            textOf(message, "image"), [weakCell = std::weak_ptr(cell)](const ui::Image& image) {
                if (auto loaded = weakCell.lock(); loaded && !image.isEmpty()) {
                    loaded->imgPhoto->setImage(image);
                    loaded->pictureDidLoad();
                }
            });
        return cell;
    }
    std::shared_ptr<MessageTextBubbleCell> cell;
    if (outgoing)
        cell = table.dequeue<MessageOutgoingTableViewCell>(
            MessageOutgoingTableViewCell::kReuseIdentifier, indexPath);
    else
        cell = table.dequeue<MessageIncomingTableViewCell>(
            MessageIncomingTableViewCell::kReuseIdentifier, indexPath);
    cell->lblMessageDate->setText(textOf(message, "date"));
    cell->lblMessage->setText(textOf(message, "text"));
    return cell;
}

// A second tap while a message is on its way ends at the guard, so the same text is not sent
// twice. Both outcomes go through sending.then, the same guard that was begun here.
void MessageDetailViewController::sendMessage() {
    if (!sending.beginWithoutOverlay())
        return;
    MessageRequest request;
    request.doParam = "subject/message/send";
    request.subjectID = messageID;
    request.message = txtMessage->text();
    request.sendMessage(
        sending.then(ui::strongAction(this, &MessageDetailViewController::didSendMessage)),
        sending.then(ui::strongAction(this, &MessageDetailViewController::didFailSending)));
}

// A reply that arrives can still carry a refusal in its status, which is handled like a failed
// request. The field is emptied only after status 200, and the reload then brings in the new
// message.
void MessageDetailViewController::didSendMessage(const json::Json& reply) {
    if (api::replyStatus(reply) != 200) {
        didFailSending(reply);
        return;
    }
    txtMessage->setText("");
    getMessages();
}

// The typed text stays, so the user can send it again.
void MessageDetailViewController::didFailSending(const std::optional<json::Json>&) {
    widgets::showWarningAlert(*this, "Mesajınız gönderilemedi. Lütfen tekrar deneyiniz.");
}

// Both closing-row buttons lead here. The fields set below name the conversation but no target
// status, so the outcome becomes visible through the reload in didChangeStatus.
void MessageDetailViewController::sendMessageStatus() {
    if (!changingStatus.begin(progressHost()))
        return;
    MessageRequest request;
    request.doParam = "subject/set-status";
    request.subjectID = messageID;
    request.sendMessageStatus(
        changingStatus.then(ui::strongAction(this, &MessageDetailViewController::didChangeStatus)),
        changingStatus.then(
            ui::strongAction(this, &MessageDetailViewController::didFailStatusChange)));
}

void MessageDetailViewController::didChangeStatus(const json::Json&) {
    getMessages();
}

void MessageDetailViewController::didFailStatusChange(const std::optional<json::Json>&) {
    widgets::showWarningAlert(*this, "İşlem tamamlanamadı. Lütfen tekrar deneyiniz.");
}

// Taps on text rows and on the closing row do nothing. The size check has to stand first, because
// the closing row has no entry in arrMessages.
void MessageDetailViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= arrMessages.size() || !hasPicture(arrMessages[row]))
        return;
    auto window = ui::Application::shared().keyWindow();
    if (!window)
        return;
    const ui::Rect screen = window->bounds();
    // The viewer is placed in the window and not in this screen's view, so it also covers the
    // navigation bar. viewImage keeps hold of it, as closeViewImage needs it for the removal.
    viewImage = ui::View::make(screen);
    viewImage->setName("viewImage");
    viewImage->setBackgroundColor(widgets::vlm_blackColor());
    auto close = ui::Button::make({8, 32, 40, 40});
    close->setName("btnCloseImage");
    close->setImage(ui::Image::named("crossWhite"));
    close->addAction(ui::weakAction(this, &MessageDetailViewController::closeViewImage));
    // Leaves 72 free at the top and at the bottom: on a screen 640 high the picture is 496 high,
    // from 72 to 568. The close button ends at 32 + 40 = 72, right above it.
    auto picture = ui::ImageView::make({0, 72, screen.width, screen.height - 144});
    picture->setName("imgFullScreen");
    picture->setContentMode(ui::ImageView::ContentMode::AspectFit);
    media::ImageLoader::shared().loadImage(textOf(arrMessages[row], "image"), picture);
    widgets::addAll(viewImage, {close, picture});
    window->addSubview(viewImage);
    window->bringSubviewToFront(viewImage);
}

// Can be called with no viewer open. The reset drops this screen's reference, so the viewer is not
// kept after it leaves the window.
void MessageDetailViewController::closeViewImage() {
    if (viewImage)
        viewImage->removeFromSuperview();
    viewImage.reset();
}

}  // namespace vlm::content
