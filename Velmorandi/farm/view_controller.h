#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/widgets/crop_editor.h"
#include "Velmorandi/widgets/notification_bell.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/foundation/run_loop.h"
#include "platform/json/json.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/radio_button.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::farm {

// The home screen of farmers and loyalty members ("firstViewController"), and the screen
// that decides at start whether anybody is signed in. It covers the window with the splash
// until its first appearance, sends a user without a stored user record to the sign-in
// screen, and for a farmer shows the fields, the weather of the farmer's county and the
// bell, and refreshes the stored user record (consent panel, loyalty sign-out and
// announcement). Every appearance repeats the routing.
//
// Its parts live beside it: home_fields.cpp (the fields collection), home_weather_panel.cpp
// (the weather summary), home_consent_panel.cpp (the consent panel).
class ViewController : public ui::ViewController,
                       public widgets::CropEditorOutlets,
                       public widgets::CropEditorLists,
                       public widgets::CropEditorDelegate,
                       public ui::CollectionViewDataSource,
                       public ui::CollectionViewDelegateFlowLayout,
                       public ui::WebViewNavigationDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "firstViewController";
    static constexpr const char* kProductDetailSegue = "ProductDetailSegue";
    static constexpr const char* kDocumentSegue = "DocumentSegue";
    // The daily forecast, opened by a tap on the weather summary.
    static constexpr const char* kWeatherDetailSegue = "WeatherDetailSegue";
    static constexpr const char* kSplashImage = "splashScreen";
    // With this many fields the new-field card goes and the alert label shows.
    static constexpr int kMaxFarms = 3;
    static constexpr foundation::Duration kSplashDelay = std::chrono::milliseconds(1000);
    static constexpr foundation::Duration kWeatherRetryDelay = std::chrono::milliseconds(3000);
    // Shown instead of the call prompt when the user record names no contact's number.
    static constexpr const char* kNoContactMessage =
        "Bölgenizin yetkilisine ait telefon numarası bulunamadı.";

    ~ViewController() override;

    // arrFarms (data.farmerProduces, as received), collFarms and the editor's panels and
    // lists are inherited from the editor's outlet and list structs.
    std::shared_ptr<widgets::CropEditor> cropEditor;
    json::Json dictionaryWeather = json::Json::object();
    std::shared_ptr<ui::ImageView> imgLoading;  // the splash over the key window

    // Fields.
    std::shared_ptr<ui::Label> lblProductAlert;
    std::shared_ptr<ui::LayoutConstraint> constCollTopMargin;
    // Weather summary.
    std::shared_ptr<ui::Label> lblWeatherDate;
    std::shared_ptr<ui::Label> lblWeatherLocation;
    std::shared_ptr<ui::Label> lblWeatherCondition;
    std::shared_ptr<ui::Label> lblWeatherTemprature;
    std::shared_ptr<ui::Label> lblWeatherRain;
    std::shared_ptr<ui::Label> lblWeatherWind;
    std::shared_ptr<ui::ImageView> imgWeatherCondition;
    // Market prices and the call to the regional contact.
    std::shared_ptr<ui::View> viewEvent;
    std::shared_ptr<ui::Button> btnCallPerson;
    // Consent panel.
    std::shared_ptr<ui::View> viewKVKK;
    std::shared_ptr<ui::View> viewETK;
    std::shared_ptr<ui::WebView> webviewETK;
    std::shared_ptr<ui::RadioButton> radioETK1;  // SMS
    std::shared_ptr<ui::RadioButton> radioETK2;  // e-mail
    std::shared_ptr<ui::RadioButton> radioETK3;  // advertising
    std::shared_ptr<ui::Button> buttonAcceptKVKK;
    std::shared_ptr<ui::Button> btnOpenETK;
    std::shared_ptr<ui::Button> btnCloseETK;
    std::weak_ptr<ui::BarButtonItem> menuBtn;
    std::unique_ptr<widgets::NotificationBell> bell;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    // Actions.
    void openETKView();
    void closeETKView();
    void setETKinfo();
    void openNewProduceView();
    void openEventView();
    void openWeatherDetail();
    void callPerson();
    void openMenu();

    // Own operations.
    void getFarms();
    void getPlants();
    void getProducts();
    void getWeatherInfo();
    void setNotifBadge();
    void loadWebviewETK();
    void showAlert();
    void removeSplash();
    void forcedLogout();

    // The segue a tap on a field card performs: the document of its current period when it
    // has one, else the crop detail.
    static const char* segueForFarm(const json::Json& farm);
    // The message of the call prompt for a user record; none when it holds no number.
    static std::optional<std::string> callPrompt(const json::Json& userRecord);
    // Whether a weather retry is waiting to fire (tests).
    bool hasPendingWeatherRetry() const;
    // The loyalty announcement runs once per process; tests start each case afresh.
    static void resetLoyaltyAnnouncementForTesting();

    // widgets::CropEditorDelegate: the editor only adds, and stores on the server.
    ui::ViewController& cropEditorScreen() override;
    void cropEditorSaveField(widgets::CropEditor& editor, const widgets::CropEditorDraft& draft,
                             const std::optional<json::Json>& fieldId) override;

    // ui::CollectionViewDataSource:
    int numberOfItems(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        ui::IndexPath indexPath) override;
    // ui::CollectionViewDelegateFlowLayout:
    void didSelectItem(ui::CollectionView& collection, ui::IndexPath indexPath) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collection,
                                        ui::CollectionViewFlowLayout& layout,
                                        ui::IndexPath indexPath) override;

  private:
    void buildMenuButton();
    void buildSplash();
    void attachSplash();
    void buildFields(double top);
    double buildWeatherPanel();
    double buildEventPanel(double top);
    void buildConsentPanels();
    void routeSignedInUser();
    void showSignInScreen();
    void showSignInScreen(foundation::Duration splashEnds);
    void refreshProfile();
    void didRefreshProfile(const json::Json& reply);
    void runLoyaltyCountdown();
    void didReceiveFarms(const json::Json& reply);
    void didReceiveWeather(const json::Json& reply, const json::Json& userRecord);
    void scheduleWeatherRetry();
    void cancelWeatherRetry();
    void didReplyToConsent(const json::Json& reply);
    void showNoticeText(const json::Json& reply);
    bool showsNewFarmCard() const;

    // The overlay from loading until the fields come (or the screen routes elsewhere).
    widgets::RequestProgress loading_;
    widgets::RequestProgress storing_;
    widgets::RequestProgress sendingConsent_;
    std::shared_ptr<foundation::Timer> weatherRetry_;
    bool splashRemoved_ = false;
};

}  // namespace vlm::farm
