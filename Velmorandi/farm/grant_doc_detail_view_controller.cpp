#include "Velmorandi/farm/grant_doc_detail_view_controller.h"

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/farm/grant_values.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/log.h"
#include "platform/json/dictionary.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

namespace dict = json::dict;

}  // namespace

void GrantDocDetailViewController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    setView(ui::View::make(screen));
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double barTop = ui::Application::shared().statusBarFrame().height;
    const double pageTop = barTop + ui::NavigationController::kBarHeight;
    const ui::Rect page{0, pageTop, screen.width, screen.height - pageTop};
    webViewDocument = ui::WebView::make(page);
    webViewDocument->setName("webViewDocument");
    webViewDocument->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                         ui::Autoresizing::FlexibleHeight);
    lblUnavailable = ui::Label::make({16, pageTop, screen.width - 32, 120});
    lblUnavailable->setName("lblUnavailable");
    lblUnavailable->setText(kUnavailableText);
    lblUnavailable->setFont(ui::Font::named("AvenirNext-Medium", 17));
    lblUnavailable->setTextColor(ui::Color::white(0.2));
    lblUnavailable->setTextAlignment(ui::TextAlignment::Center);
    lblUnavailable->setBackgroundColor(ui::Color::whiteColor());
    lblUnavailable->setHidden(true);
    navBar =
        ui::NavigationBar::make({0, barTop, screen.width, ui::NavigationController::kBarHeight});
    navBar->setName("navBar");
    view()->addSubview(webViewDocument);
    view()->addSubview(lblUnavailable);
    view()->addSubview(navBar);
}

std::string GrantDocDetailViewController::documentAddress() const {
    return dict::string(dict::find(dictGrantDoc, "AppendixA")).value_or("");
}

// The screen's title (the mail's subject) and its bar's title are the document's name.
void GrantDocDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const std::string name = dict::string(dict::find(dictGrantDoc, "ConstantValue")).value_or("");
    setTitle(name);
    navBar->setDelegate(ui::sharedOwner(this));
    navBar->topItem().title = name;
    navBar->topItem().leftBarButtonItem = ui::BarButtonItem::withTitle(
        "Kapat", ui::weakAction(this, &GrantDocDetailViewController::close));
    navBar->topItem().rightBarButtonItem = ui::BarButtonItem::withTitle(
        "Mail Gönder", ui::weakAction(this, &GrantDocDetailViewController::sendMail));
    navBar->itemsDidChange();
    loading_ = widgets::RequestProgress::show(view());
    view()->bringSubviewToFront(navBar);
    webViewDocument->setNavigationDelegate(ui::sharedOwner(this));
    webViewDocument->setScrollBounces(false);
    if (!net::isLoadableAddress(documentAddress())) {
        foundation::log("The grant document's address was refused");
        showUnavailable();
        return;
    }
    webViewDocument->loadRequest(documentAddress());
}

void GrantDocDetailViewController::close() {
    dismissViewController(true);
}

ui::BarPosition GrantDocDetailViewController::positionForBar(ui::NavigationBar&) {
    return ui::BarPosition::TopAttached;
}

void GrantDocDetailViewController::webViewDidFinishNavigation(ui::WebView&) {
    loading_.finish();
}

void GrantDocDetailViewController::webViewDidFailNavigation(ui::WebView&,
                                                            const std::string& error) {
    foundation::log("The grant document did not load: " + error);
    showUnavailable();
}

void GrantDocDetailViewController::showUnavailable() {
    loading_.finish();
    lblUnavailable->setHidden(false);
}

void GrantDocDetailViewController::sendMail() {
    if (!ui::MailComposeViewController::canSendMail()) {
        widgets::showWarningAlert(*this, kNoMailAccountMessage);
        return;
    }
    const std::string address = documentAddress();
    if (!net::isLoadableAddress(address)) {
        foundation::log("The grant document's address was refused for the mail");
        widgets::showWarningAlert(*this, kDocumentDownloadFailedMessage);
        return;
    }
    if (!downloading_.begin(view(), kDownloadingText))
        return;
    view()->bringSubviewToFront(navBar);
    net::HttpRequest request;
    request.url = address;
    request.maxBodyBytes = kMaxGrantDocumentBytes;
    auto screen = ui::sharedOwner(this);
    auto progress = downloading_;
    net::HttpClient::send(std::move(request), [screen, progress](const net::HttpResponse& reply) {
        progress.finish();
        if (reply.transportError || reply.status < 200 || reply.status >= 300 ||
            reply.body.empty()) {
            foundation::log("The grant document did not download");
            widgets::showWarningAlert(*screen, kDocumentDownloadFailedMessage);
            return;
        }
        screen->didDownload(reply.body);
    });
}

// The composer: the farmer's own address (none when the record has none: the person fills
// it in), the screen's title as the subject, an empty plain body and the document.
void GrantDocDetailViewController::didDownload(const std::string& bytes) {
    auto composer = ui::MailComposeViewController::make();
    composer->setMailComposeDelegate(ui::sharedOwner(this));
    const json::Json record = api::storedUserInfo().value_or(json::Json::object());
    const std::string email = dict::string(dict::find(record, "email")).value_or("");
    if (!email.empty())
        composer->setToRecipients({email});
    composer->setSubject(title());
    composer->setMessageBody("", false);
    composer->addAttachmentData(bytes, kAttachmentType, kAttachmentName);
    presentViewController(composer, true);
}

void GrantDocDetailViewController::mailComposeControllerDidFinish(
    ui::MailComposeViewController& controller, ui::MailComposeResult) {
    controller.dismissViewController(true);
}

}  // namespace vlm::farm
