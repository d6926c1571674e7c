/*
 * Loads one event, shows it and sends the user's answer to it. A reply fills the labels, sets the
 * height of the button row and the look of the buttons, and passes the content to the web view.
 * Two progress objects are at work: hud spans a load up to the drawn content, answering_ spans an
 * answer request. A successful answer changes nothing on screen directly; it loads the event
 * again, and the fresh reply restyles the buttons.
 */
#include "Velmorandi/content/event_detail_view_controller.h"

#include <algorithm>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/content/info_server_text.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/image.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {
namespace {

constexpr double kHeaderHeight = 110;
constexpr double kDateBoxWidth = 70;
constexpr const char* kContentFont = "AvenirNext-Regular";
constexpr int kContentFontSize = 16;

bool answersEvents(const std::string& userType) {
    return userType == "farmer" || userType == "loyalty";
}

// Sets image, background and title colour on each call, so a button highlighted for an earlier
// answer returns to plain when the answer changes.
void lookOfButton(ui::Button& button, const std::string& image, bool highlighted,
                  ui::Color highlight) {
    button.setImage(image.empty() ? ui::Image() : ui::Image::named(image));
    button.setBackgroundColor(highlighted ? highlight : widgets::vlm_buttonDefaultColor());
    button.setTitleColor(highlighted ? ui::Color::whiteColor() : widgets::vlm_blackColor());
}

}  // namespace

// A value that is not a boolean, such as the number 1 or the text "true", counts as not answered.
EventAnswerLook eventAnswerLook(const json::Json* isJoin) {
    if (!isJoin || !isJoin->is_boolean())
        return {};
    if (isJoin->get<bool>())
        return {"check", true, "", false};
    return {"", false, "cross", true};
}

// The content goes in as HTML, so its own markup takes effect inside the span that sets font and
// size.
std::string eventContentHtml(const std::string& content) {
    return "<span style=\"font-family: " + std::string(kContentFont) +
           "; font-size: " + std::to_string(kContentFontSize) + "\">" + content + "</span>";
}

void EventDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Etkinlik");
    view()->setBackgroundColor(ui::Color::whiteColor());
    // The outlets must exist before getEventDetail, whose reply writes to them.
    buildOutlets();
    getEventDetail();
    webContent->setNavigationDelegate(ui::sharedOwner(this));
    isFarmer = answersEvents(api::storedUserType());
    // A first guess at the row height until a reply tells whether the event can be joined.
    if (api::storedUserInfo())
        constraintButtonHeight = isFarmer ? kButtonRowHeight : 0;
}

void EventDetailViewController::buildOutlets() {
    const ui::Rect area = view()->bounds();
    auto dateBox = widgets::makePanel("viewDateFrame", {12, 12, kDateBoxWidth, 80});
    dateBox->setBackgroundColor(widgets::vlm_ceruleanColor());
    lblDay = widgets::makeLabel("lblDay", {0, 8, kDateBoxWidth, 36}, "",
                                {widgets::mediumFont(26), ui::Color::whiteColor()});
    lblMonth = widgets::makeLabel("lblMonth", {0, 46, kDateBoxWidth, 24}, "",
                                  {widgets::bodyFont(14), ui::Color::whiteColor()});
    lblDay->setTextAlignment(ui::TextAlignment::Center);
    lblMonth->setTextAlignment(ui::TextAlignment::Center);
    widgets::addAll(dateBox, {lblDay, lblMonth});
    // The date box ends at 12 + 70 = 82; another 12 of gap puts the texts at 94. At a width of 375
    // they are 375 - 94 - 12 = 269 wide.
    const double left = kDateBoxWidth + 24;
    lblTitle = widgets::makeLabel("lblTitle", {left, 10, area.width - left - 12, 44}, "",
                                  {widgets::mediumFont(17), widgets::vlm_blackColor()});
    lblPlace = widgets::makeLabel("lblPlace", {left, 56, area.width - left - 12, 20}, "",
                                  widgets::bodyText(14));
    lblDateRange = widgets::makeLabel("lblDateRange", {left, 78, area.width - left - 12, 20}, "",
                                      widgets::bodyText(14));
    webContent = ui::WebView::make();
    webContent->setName("webContent");
    webContent->setScrollBounces(false);
    viewButtons = widgets::makePanel("viewButtons", {});
    btnAccept =
        widgets::makeButton("btnAccept", {}, "Katılıyorum", widgets::vlm_buttonDefaultColor());
    btnReject =
        widgets::makeButton("btnReject", {}, "Katılmıyorum", widgets::vlm_buttonDefaultColor());
    btnAccept->addAction(ui::weakAction(this, &EventDetailViewController::joinEvent));
    btnReject->addAction(ui::weakAction(this, &EventDetailViewController::dontJoinEvent));
    // Gives both buttons the unanswered look until a reply says otherwise.
    styleButtons(nullptr);
    widgets::addAll(viewButtons, {btnAccept, btnReject});
    widgets::addAll(view(), {dateBox, lblTitle, lblPlace, lblDateRange, webContent, viewButtons});
    // The web view, the row and its buttons were made without frames; this call gives them their
    // first ones.
    viewDidLayoutSubviews();
}

// The button row sits at the bottom with its current height; the content fills the rest.
void EventDetailViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // A layout pass can come before buildOutlets; webContent stands for all outlets used below.
    if (!webContent)
        return;
    const ui::Rect area = view()->bounds();
    const double rowTop = area.height - constraintButtonHeight;
    webContent->setFrame({8, kHeaderHeight, area.width - 16, rowTop - kHeaderHeight});
    viewButtons->setFrame({0, rowTop, area.width, constraintButtonHeight});
    viewButtons->setHidden(constraintButtonHeight <= 0);
    // Margins of 12 at both sides and between the buttons: at a width of 375 each button is 169.5
    // wide, and the second runs from 193.5 to 363.
    const double half = (area.width - 36) / 2;
    // With the row closed, 0 - 8 would be a negative height, hence the lower bound of 0.
    btnAccept->setFrame({12, 4, half, std::max(0.0, constraintButtonHeight - 8)});
    btnReject->setFrame({24 + half, 4, half, std::max(0.0, constraintButtonHeight - 8)});
}

// The overlay is over the navigation, not this screen: it goes with the screen, also when its
// page was still on its way.
void EventDetailViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    hud.finish();
}

// Prefers the navigation controller's view, so the overlay covers the bar as well; without one it
// falls back to this screen's view.
std::shared_ptr<ui::View> EventDetailViewController::overlayHost() {
    return navigationController() ? navigationController()->view() : view();
}

// A new load takes over the overlay: the one of an earlier load goes first.
void EventDetailViewController::getEventDetail() {
    hud.finish();
    hud = widgets::RequestProgress::show(overlayHost());
    api::WSRequest request;
    request.doParam = "event/detail";
    request.objectID = objectID;
    // Only the failure handler is wrapped in hud.then. A good reply leaves the overlay up, so each
    // path through showEvent must end it or start a content load whose delegate calls end it.
    request.requestData(ui::strongAction(this, &EventDetailViewController::showEvent),
                        hud.then(widgets::silentFailure(widgets::Silent::Background)));
}

void EventDetailViewController::showEvent(const json::Json& reply) {
    const json::Json* event = widgets::valueOrNil(json::dict::path(reply, {"data", "event"}));
    // Without an event object the screen keeps what it shows, and the overlay has to end here
    // because no content load follows.
    if (!event || !event->is_object()) {
        hud.finish();
        return;
    }
    // A missing value becomes an empty text, so a reload clears a label instead of leaving the old
    // text.
    const auto text = [&](const char* key) {
        return json::dict::string(json::dict::find(*event, key)).value_or("");
    };
    lblTitle->setText(text("name"));
    lblMonth->setText(text("monthName"));
    lblDay->setText(text("dayNumber"));
    lblDateRange->setText(text("dateRange"));
    lblPlace->setText(text("place"));
    showContent(json::dict::string(json::dict::find(*event, "content")));
    const bool joinable = json::dict::boolValue(json::dict::find(*event, "isJoinable"));
    // Both conditions are needed: a joinable event shows no buttons to other user types, and a
    // farmer sees none for an event that cannot be joined.
    constraintButtonHeight = joinable && isFarmer ? kButtonRowHeight : 0;
    styleButtons(json::dict::find(*event, "isJoin"));
    // The new row height takes effect in the frames only through this call.
    viewDidLayoutSubviews();
}

// The overlay waits for the content to be drawn; without content, or with the content
// already shown (a reload after an answer), there is nothing to wait for.
void EventDetailViewController::showContent(const std::optional<std::string>& content) {
    if (!content || content == shownContent_) {
        hud.finish();
        return;
    }
    // Remembered so that the reload after an answer, which usually brings the same content, does
    // not load the web view again.
    shownContent_ = content;
    webContent->loadHTMLString(eventContentHtml(*content));
}

void EventDetailViewController::styleButtons(const json::Json* isJoin) {
    const EventAnswerLook look = eventAnswerLook(isJoin);
    lookOfButton(*btnAccept, look.acceptImage, look.acceptHighlighted, widgets::vlm_leafColor());
    lookOfButton(*btnReject, look.rejectImage, look.rejectHighlighted,
                 widgets::vlm_ceruleanColor());
}

void EventDetailViewController::joinEvent() {
    // Joining covers the whole navigation with its overlay, declining just this screen's view.
    answer("1", overlayHost());
}

void EventDetailViewController::dontJoinEvent() {
    answer("0", view());
}

// Shared by both buttons; status is "1" for joining and "0" for declining. When begin returns
// false, no request is sent. Success and failure both go through answering_.then, and the captured
// owner keeps the controller alive until the answer has been handled.
void EventDetailViewController::answer(const char* status, const std::shared_ptr<ui::View>& host) {
    if (!answering_.begin(host))
        return;
    api::WSRequest request;
    request.doParam = "event/join";
    request.eventStatus = status;
    request.objectID = objectID;
    request.requestData(
        answering_.then([self = ui::sharedOwner(this)](const json::Json&) { self->didAnswer(); }),
        answering_.then(widgets::silentFailure(widgets::Silent::Retry)));
}

void EventDetailViewController::didAnswer() {
    getEventDetail();
}

void EventDetailViewController::webViewDidFinishNavigation(ui::WebView&) {
    hud.finish();
}

// A failed page ends the overlay just as a drawn one does; otherwise it would stay up until the
// next load or until the screen goes.
void EventDetailViewController::webViewDidFailNavigation(ui::WebView&, const std::string&) {
    hud.finish();
}

void EventDetailViewController::decidePolicyForNavigationAction(
    ui::WebView&, const ui::NavigationAction& action,
    std::function<void(ui::NavigationActionPolicy)> decisionHandler) {
    decideServerTextNavigation(action, decisionHandler);
}

}  // namespace vlm::content
