#include "Velmorandi/farm/view_controller.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/farm/document_view_controller.h"
#include "Velmorandi/farm/product_detail_view_controller.h"
#include "Velmorandi/shell/root_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/hand_off.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/text_case.h"
#include "platform/foundation/user_defaults.h"
#include "platform/json/dictionary.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/image.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/weak_action.h"
#include "platform/ui/window.h"

namespace vlm::farm {
namespace {

constexpr const char* kCannotCallMessage = "Bu cihazdan arama yapılamıyor.";

// Whether the loyalty announcement has run in this process (shared by every home screen).
bool loyaltyAnnouncementRan = false;

std::string textOf(const json::Json* value) {
    if (!value || value->is_null())
        return "";
    return json::dict::description(value);
}

// The dialled address: "tel:" and the number, when the text is one a call may dial.
std::optional<std::string> telephoneAddress(const std::string& number) {
    const auto dialled = widgets::dialNumber(number);
    if (!dialled)
        return std::nullopt;
    return "tel:" + *dialled;
}

// The next value of the loyalty counter libStat; none when it does not count down.
std::optional<std::string> loweredCounter(const std::optional<std::string>& value) {
    static const std::map<std::string, std::string> next{{"3", "2"}, {"2", "1"}, {"1", "0"}};
    if (!value)
        return std::nullopt;
    const auto found = next.find(*value);
    if (found == next.end())
        return std::nullopt;
    return found->second;
}

bool isHomeUserType(const std::string& type) {
    return type == "farmer" || type == "loyalty";
}

// Every visit of the home screen covers the window with the splash; the picture is decoded
// once, at the first visit that finds it.
const ui::Image& splashPicture() {
    static ui::Image picture;
    if (picture.isEmpty())
        picture = ui::Image::named(ViewController::kSplashImage);
    return picture;
}

// When the splash ends, on the run loop's clock. It shows for kSplashDelay in all: at launch
// the window went up with the same picture, and the time it has shown since counts.
foundation::Duration splashEnd() {
    auto& loop = foundation::RunLoop::main();
    const auto window = ui::Application::shared().keyWindow();
    const auto shownSince = window ? window->launchImageShownSince() : std::nullopt;
    if (!shownSince)
        return loop.elapsed() + ViewController::kSplashDelay;
    const auto shown = std::chrono::duration_cast<foundation::Duration>(loop.now() - *shownSince);
    return loop.elapsed() + std::clamp(ViewController::kSplashDelay - shown,
                                       foundation::Duration::zero(), ViewController::kSplashDelay);
}

}  // namespace

ViewController::~ViewController() {
    cancelWeatherRetry();
    if (imgLoading)
        imgLoading->removeFromSuperview();
}

void ViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem().title = "Anasayfa";
    view()->setBackgroundColor(widgets::pageBackgroundColor());
    auto host = navigationController() ? navigationController()->view() : view();
    loading_ = widgets::RequestProgress::show(host);
    buildMenuButton();
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    const double weatherBottom = buildWeatherPanel();
    buildFields(buildEventPanel(weatherBottom));
    cropEditor =
        widgets::CropEditor::make(*this, *this, widgets::CropEditorConfiguration::homeScreen(),
                                  view(), ui::sharedOwner(this));
    getPlants();
    getProducts();
    buildConsentPanels();
    viewKVKK->setHidden(true);
    viewETK->setHidden(true);
    buildSplash();
    // The menu shows the stored user's rows at once, not only after the profile refresh
    // answers (which may fail).
    foundation::NotificationCenter::defaultCenter().post(api::kCheckMenuList, this);
}

// The market prices entry (bordered, as a card) and the call to the regional contact.
double ViewController::buildEventPanel(double top) {
    const double width = view()->bounds().width - 32;
    viewEvent = widgets::makePanel("viewEvent", {16, top + 12, width, 52});
    viewEvent->layer().borderWidth = 1.0;
    viewEvent->layer().borderColor = ui::Color{0.2, 0.2, 0.2, 1.0};
    viewEvent->layerDidChange();
    viewEvent->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    viewEvent->addSubview(widgets::makeLabel("lblEvent", {16, 12, width - 32, 28},
                                             "Tarım Borsası Fiyatları  ›",
                                             {widgets::mediumFont(17), widgets::vlm_blackColor()}));
    viewEvent->addTapAction(ui::weakAction(this, &ViewController::openEventView));
    btnCallPerson = widgets::makeButton("btnCallPerson", {16, top + 76, width, 44},
                                        "Bölge Yetkilinizi Arayın", widgets::vlm_leafColor());
    btnCallPerson->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    btnCallPerson->addAction(ui::weakAction(this, &ViewController::callPerson));
    view()->addSubview(viewEvent);
    view()->addSubview(btnCallPerson);
    return top + 124;
}

void ViewController::buildMenuButton() {
    auto item = ui::BarButtonItem::withTitle("☰", ui::weakAction(this, &ViewController::openMenu));
    navigationItem().leftBarButtonItem = item;
    menuBtn = item;
}

// The splash lies over everything of the key window, so the first screen never flashes
// before the routing has decided where the user goes.
void ViewController::buildSplash() {
    imgLoading = ui::ImageView::make(view()->bounds());
    imgLoading->setName("imgLoading");
    imgLoading->setImage(splashPicture());
    imgLoading->setContentMode(ui::ImageView::ContentMode::AspectFill);
    attachSplash();
}

// The screen of the launch loads before its window becomes key: its splash then joins the
// window as the screen first appears.
void ViewController::attachSplash() {
    auto window = ui::Application::shared().keyWindow();
    if (splashRemoved_ || !imgLoading || imgLoading->superview() || !window)
        return;
    window->addSubview(imgLoading);
    window->bringSubviewToFront(imgLoading);
}

void ViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    attachSplash();
}

void ViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    const std::optional<json::Json> record = api::storedUserInfo();
    if (!record) {
        loading_.finish();
        // Made on a turn of its own, so that the launch's first frame does not wait for it;
        // the splash covers the window meanwhile and ends when it would have.
        foundation::RunLoop::main().postAfterEvents(
            [weak = ui::weakOwner(this), splashEnds = splashEnd()] {
                if (const auto screen = weak.lock())
                    screen->showSignInScreen(splashEnds);
            });
        return;
    }
    removeSplash();
    if (isHomeUserType(api::storedUserType())) {
        routeSignedInUser();
    } else {
        loading_.finish();
    }
}

void ViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    cancelWeatherRetry();
}

void ViewController::routeSignedInUser() {
    getFarms();
    if (!api::isSignedIn())
        return;
    getWeatherInfo();
    setNotifBadge();
    refreshProfile();
}

void ViewController::showSignInScreen() {
    showSignInScreen(splashEnd());
}

// The sign-in screen becomes the content; the splash goes at splashEnds (on the run loop's
// clock), once the sign-in screen shows.
void ViewController::showSignInScreen(foundation::Duration splashEnds) {
    // The splash is handed over and only it waits: this screen goes with the content it was,
    // and its views are not torn down between the splash's going and the sign-in screen's
    // first frame.
    splashRemoved_ = true;
    const auto left = splashEnds - foundation::RunLoop::main().elapsed();
    foundation::dispatchAfter(std::max(left, foundation::Duration::zero()),
                              [splash = std::exchange(imgLoading, nullptr)] {
                                  if (splash)
                                      splash->removeFromSuperview();
                              });
    shell::showAsContent(*this, "loginVC");
}

void ViewController::removeSplash() {
    splashRemoved_ = true;
    if (imgLoading)
        imgLoading->removeFromSuperview();
}

void ViewController::setNotifBadge() {
    bell->screenDidAppear();
}

void ViewController::openMenu() {
    if (auto container = sideMenuViewController())
        container->presentLeftMenuViewController();
}

void ViewController::refreshProfile() {
    api::WSRequest request;
    request.doParam = "farmer/profile";
    request.requestData(ui::strongAction(this, &ViewController::didRefreshProfile),
                        widgets::silentFailure(widgets::Silent::Background));
}

// A reply that comes after a sign-out stores nothing (the record would sign the user in
// again without a token), nor does a record without a user type the app routes (none, or
// one it does not know: it would make the stored user nobody the app can route).
void ViewController::didRefreshProfile(const json::Json& reply) {
    const json::Json* data = json::dict::find(reply, "data");
    const std::string replyType =
        data ? json::dict::string(json::dict::find(*data, "type")).value_or("") : "";
    if (api::storedUserType() == "farmer" && replyType == "loyalty") {
        forcedLogout();
    } else if (data && data->is_object() && shell::firstScreenForUserType(replyType) &&
               api::isSignedIn()) {
        api::storeUserInfo(*data);
        foundation::NotificationCenter::defaultCenter().post(api::kCheckMenuList, this);
        if (json::dict::integerValue(json::dict::find(*data, "etkPopup")) == 1) {
            loadWebviewETK();
            viewKVKK->setHidden(false);
        }
    }
    if (replyType == "loyalty")
        runLoyaltyCountdown();
}

void ViewController::runLoyaltyCountdown() {
    if (loyaltyAnnouncementRan)
        return;
    loyaltyAnnouncementRan = true;
    auto& defaults = foundation::UserDefaults::standard();
    const auto next = loweredCounter(defaults.stringForKey(api::kLibStatKey));
    if (!next)
        return;
    defaults.setString(api::kLibStatKey, *next);
    showAlert();
}

void ViewController::resetLoyaltyAnnouncementForTesting() {
    loyaltyAnnouncementRan = false;
}

void ViewController::showAlert() {
    auto alert = ui::AlertController::make("Bilgilendirme",
                                           "Verimtar Kulübümüz başladı, tıklayın, siz de kazanın!");
    std::weak_ptr<ViewController> weakSelf = ui::weakOwner(this);
    alert->addAction({"Verimtar Kulübü", ui::AlertController::Action::Style::Default, [weakSelf] {
                          auto screen = weakSelf.lock();
                          if (!screen)
                              return;
                          if (auto item = screen->menuBtn.lock())
                              item->tap();
                          foundation::NotificationCenter::defaultCenter().post(api::kGoToLoyalty,
                                                                               screen.get());
                      }});
    alert->addAction({"Kapat", ui::AlertController::Action::Style::Default, nullptr});
    widgets::presentAlert(*this, alert);
}

// As the side menu's sign-out: the request carries the token it ends, and the sign-in
// screen shows at once, so a slow or silent server never keeps a signed-out home screen.
void ViewController::forcedLogout() {
    const std::optional<std::string> endedToken = api::signOut();
    api::WSRequest request;
    request.doParam = "farmer/logout";
    request.tokenOverride = endedToken;
    request.requestData([](const json::Json&) {},
                        widgets::silentFailure(widgets::Silent::Background));
    shell::showAsContent(*this, "loginVC");
}

void ViewController::openEventView() {
    shell::showAsContent(*this, "farmingStockVC");
}

std::optional<std::string> ViewController::callPrompt(const json::Json& userRecord) {
    const json::Json* region = json::dict::path(userRecord, {"location", "region"});
    if (!region)
        return std::nullopt;
    const std::string phone = textOf(json::dict::find(*region, "phonenumber"));
    if (!telephoneAddress(phone))
        return std::nullopt;
    const std::string name = foundation::capitalized(textOf(json::dict::find(*region, "fullname")));
    return "Size en yakın Talvenco yetkilisi " + name + " aranacaktır. " + phone +
           " no'lu numara aransın mı?";
}

void ViewController::callPerson() {
    const json::Json record = api::storedUserInfo().value_or(json::Json::object());
    const std::optional<std::string> prompt = callPrompt(record);
    if (!prompt) {
        widgets::showWarningAlert(*this, kNoContactMessage);
        return;
    }
    const std::string address =
        telephoneAddress(textOf(json::dict::path(record, {"location", "region", "phonenumber"})))
            .value_or("");
    auto alert = ui::AlertController::make("Uyarı", *prompt);
    std::weak_ptr<ViewController> weakSelf = ui::weakOwner(this);
    alert->addAction({"ARA", ui::AlertController::Action::Style::Default, [weakSelf, address] {
                          if (ui::Application::shared().openURL(address))
                              return;
                          if (auto screen = weakSelf.lock())
                              widgets::showWarningAlert(*screen, kCannotCallMessage);
                      }});
    alert->addAction({"İPTAL", ui::AlertController::Action::Style::Cancel, nullptr});
    widgets::presentAlert(*this, alert);
}

const char* ViewController::segueForFarm(const json::Json& farm) {
    const json::Json* document = json::dict::find(farm, "period_pdf");
    return document && document->is_object() ? kDocumentSegue : kProductDetailSegue;
}

void ViewController::prepareForSegue(ui::StoryboardSegue& segue, const void* sender) {
    const auto* indexPath = static_cast<const ui::IndexPath*>(sender);
    if (!indexPath || indexPath->row < 0 ||
        static_cast<std::size_t>(indexPath->row) >= arrFarms.size())
        return;
    const json::Json& farm = arrFarms.at(static_cast<std::size_t>(indexPath->row));
    if (segue.identifier == kDocumentSegue) {
        auto viewer = std::dynamic_pointer_cast<DocumentViewController>(segue.destination);
        const json::Json* document = json::dict::find(farm, "period_pdf");
        if (!viewer || !document)
            return;
        viewer->titleString = textOf(json::dict::find(*document, "title"));
        viewer->urlString = textOf(json::dict::find(*document, "pdf"));
    } else if (segue.identifier == kProductDetailSegue) {
        auto detail = std::dynamic_pointer_cast<ProductDetailViewController>(segue.destination);
        if (!detail)
            return;
        const json::Json null;
        auto valueOf = [&farm, &null](const char* key) -> const json::Json& {
            const json::Json* value = json::dict::find(farm, key);
            return value ? *value : null;
        };
        detail->setObjectID(valueOf("id"));
        detail->setProduceName(valueOf("name"));
        detail->setProduceImage(valueOf("image"));
    }
}

}  // namespace vlm::farm
