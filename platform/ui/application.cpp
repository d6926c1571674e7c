/*
 * Holds the application's shared state and passes lifecycle and push events to the delegate,
 * checks and records addresses before the desktop gets them, and runs the window's root controller
 * and launch image. Push answers are queued on the run loop, while lifecycle calls reach the
 * delegate directly. A window tells its root controller of appearance only while it is shown: a
 * root set earlier hears of it from makeKeyAndVisible, a later one as it is set.
 */
#include "platform/ui/application.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/push_service.h"
#include "platform/net/http_client.h"
#include "platform/ui/image_view.h"
#include "platform/ui/startup_probe.h"
#include "platform/ui/view_p.h"
#include "platform/ui/web_view.h"
#include "platform/ui/window.h"

namespace vlm::ui {

namespace {

bool hasScheme(const std::string& url, const std::string& scheme) {
    // The comparison is case-sensitive, and something must follow the scheme: "tel:5" matches
    // "tel:", but "tel:" alone does not.
    return url.size() > scheme.size() && url.compare(0, scheme.size(), scheme) == 0;
}

// Addresses the system may be handed: telephone and mail, or web pages that pass the gate.
bool mayOpenExternally(const std::string& url) {
    return hasScheme(url, "tel:") || hasScheme(url, "mailto:") || net::isLoadableAddress(url);
}

// "tel:" and "tel://" ask for a call ("tel://" is the phone's older spelling).
bool isTelephoneAddress(const std::string& url) {
    return hasScheme(url, "tel:");
}

// The spelling desktop diallers take: "tel:number" (invalid without a number).
QUrl desktopTelephoneURL(const std::string& url) {
    const std::string number = hasScheme(url, "tel://") ? url.substr(6) : url.substr(4);
    if (number.empty())
        return {};
    // Strict parsing makes a malformed number an invalid URL instead of letting Qt repair it; both
    // callers test isValid.
    return QUrl(toQString("tel:" + number), QUrl::StrictMode);
}

// Whether an application of the desktop takes addresses of scheme ("tel", "mailto"). On
// Linux the desktop's handler table is asked (fixed arguments, no shell); elsewhere the
// system decides when the address is opened.
bool desktopHandlesScheme(const QString& scheme) {
#if defined(Q_OS_LINUX)
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/") + scheme});
    // Blocks the calling thread for up to two seconds. A program that cannot be started also ends
    // up here and counts as no handler.
    if (!query.waitForFinished(2000)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    // A successful exit is not enough: empty output means that no application is set for the
    // scheme.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
#else
    (void)scheme;
    return true;
#endif
}

}  // namespace

// Everything that reset() clears by replacing the object. State kept outside it, such as the
// screen size, has to be put back there by hand.
struct Application::Impl {
    std::shared_ptr<ApplicationDelegate> delegate;
    std::shared_ptr<Window> keyWindow;
    long badgeNumber = 0;
    std::vector<std::string> openedURLs;
    // While this is false, openURL records and answers but hands nothing to the desktop.
    bool opensExternally = false;
    std::function<void(int)> exitHook;
};

Application::Application() : impl_(std::make_unique<Impl>()) {}

Application& Application::shared() {
    static Application application;
    return application;
}

void Application::setDelegate(std::shared_ptr<ApplicationDelegate> delegate) {
    impl_->delegate = std::move(delegate);
}

std::shared_ptr<ApplicationDelegate> Application::delegate() const {
    return impl_->delegate;
}

std::shared_ptr<Window> Application::keyWindow() const {
    return impl_->keyWindow;
}

void Application::setKeyWindow(std::shared_ptr<Window> window) {
    impl_->keyWindow = std::move(window);
}

long Application::applicationIconBadgeNumber() const {
    return impl_->badgeNumber;
}

void Application::setApplicationIconBadgeNumber(long number) {
    impl_->badgeNumber = number;
}

bool Application::openURL(const std::string& url) {
    if (url.empty())
        return false;
    // Recorded before the check, so refused addresses are in the list too; empty ones are not.
    impl_->openedURLs.push_back(url);
    if (!canOpenURL(url))
        return false;
    // An address can be acceptable and still not be handed over, such as the settings one when the
    // gate does not pass it; the answer is then true though nothing was opened.
    if (!impl_->opensExternally || !mayOpenExternally(url))
        return true;
    const QUrl address =
        isTelephoneAddress(url) ? desktopTelephoneURL(url) : QUrl(toQString(url), QUrl::StrictMode);
    return address.isValid() && QDesktopServices::openUrl(address);
}

// With opening on, a call or a message is possible only when something on the desktop takes
// it, so a screen can say that it cannot call or write.
bool Application::canOpenURL(const std::string& url) const {
    // On Linux this starts a process and waits for it, so asking is not cheap, and openURL asks as
    // well.
    if (isTelephoneAddress(url) && impl_->opensExternally)
        return desktopTelephoneURL(url).isValid() && desktopHandlesScheme(QStringLiteral("tel"));
    if (hasScheme(url, "mailto:") && impl_->opensExternally)
        return desktopHandlesScheme(QStringLiteral("mailto"));
    // The settings address is compared whole, because it is a bare scheme that hasScheme would
    // refuse.
    return mayOpenExternally(url) || url == kOpenSettingsURL || hasScheme(url, "itms-apps:");
}

const std::vector<std::string>& Application::openedURLs() const {
    return impl_->openedURLs;
}

void Application::setOpensExternally(bool opens) {
    impl_->opensExternally = opens;
}

void Application::registerUserNotificationSettings(unsigned types) {
    foundation::dispatchAsync([types] {
        // Looked up when the task runs, not when it was queued, so a delegate set or removed in
        // between is respected.
        if (auto delegate = Application::shared().delegate())
            delegate->didRegisterUserNotificationSettings(types);
    });
}

void Application::registerForRemoteNotifications() {
    foundation::dispatchAsync([] {
        auto& push = media::PushService::shared();
        // Noted before the delegate is looked up, so the registration counts even when nobody is
        // there to hear the result.
        push.noteRegistration();
        auto delegate = Application::shared().delegate();
        if (!delegate)
            return;
        if (push.registrationFails())
            delegate->didFailToRegisterForRemoteNotifications(
                "Remote notifications are not available");
        else
            delegate->didRegisterForRemoteNotifications(push.deviceToken());
    });
}

void Application::becomeActive() {
    WebView::startEngineWhenIdle();
    // The local copy keeps the delegate alive through the call, even if the callback sets another
    // one.
    if (auto delegate = impl_->delegate)
        delegate->didBecomeActive();
}

void Application::resignActive() {
    if (auto delegate = impl_->delegate)
        delegate->willResignActive();
}

void Application::enterBackground() {
    if (auto delegate = impl_->delegate)
        delegate->didEnterBackground();
}

void Application::enterForeground() {
    if (auto delegate = impl_->delegate)
        delegate->willEnterForeground();
}

void Application::exitProcess(int code) {
    // This merely asks the event loop to stop and then returns; std::exit below is what ends the
    // process, without unwinding the callers' stack.
    if (QCoreApplication::instance())
        QCoreApplication::exit(code);
    std::exit(code);
}

void Application::setExitHook(std::function<void(int)> hook) {
    impl_->exitHook = std::move(hook);
}

void Application::terminate(int code) {
    // Called through a copy, so a hook that replaces itself or calls reset() does not destroy the
    // function being run. After a hook this method returns, so callers must be ready to go on.
    if (auto hook = impl_->exitHook) {
        hook(code);
        return;
    }
    exitProcess(code);
}

Rect Application::statusBarFrame() const {
    return {0, 0, Screen::main().bounds().width, 20};
}

void Application::reset() {
    impl_ = std::make_unique<Impl>();
    Screen::main().setSize({375, 667});
    Device::current().setOrientation(1);
    KeyboardManager::shared().setEnable(false);
}

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

Device& Device::current() {
    static Device device;
    return device;
}

KeyboardManager& KeyboardManager::shared() {
    static KeyboardManager manager;
    return manager;
}

// Window.

std::shared_ptr<Window> Window::make(Rect frame) {
    auto window = std::shared_ptr<Window>(new Window());
    window->setFrame(frame);
    return window;
}

Window::Window() {
    impl().isWindow = true;
    if (QWidget* widget = impl().widget()) {
        widget->setWindowTitle(QStringLiteral("Velmorandi"));
        widget->setAttribute(Qt::WA_NoSystemBackground, false);
        widget->setAutoFillBackground(true);
    }
    setBackgroundColor(Color::whiteColor());
}

void Window::setRootViewController(std::shared_ptr<ViewController> root) {
    // Setting the same root again must not take its view out and send it a second round of
    // appearance calls.
    if (root == root_)
        return;
    // root_ is null while the old controller is taken down, so code called from there sees no
    // root.
    auto old = std::move(root_);
    const bool shown = impl().windowShown;
    if (old) {
        if (shown)
            old->beginAppearanceTransition(false, false);
        // Asked first so that a view is not loaded just to be removed.
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        if (shown)
            old->endAppearanceTransition();
    }
    root_ = std::move(root);
    if (!root_)
        return;
    auto view = root_->view();
    view->setFrame(bounds());
    // Index 0 puts it beneath the other subviews, so a launch image already in place stays on top.
    insertSubview(view, 0);
    if (shown) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

std::shared_ptr<ViewController> Window::rootViewController() const {
    return root_;
}

void Window::makeKeyAndVisible() {
    // Done on each call, so a window already shown can become key again; the appearance calls
    // below run just the first time. The window must be owned by a shared_ptr, or shared_from_this
    // throws.
    Application::shared().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
    if (impl().windowShown)
        return;
    impl().windowShown = true;
    impl().applyVisibility();
    if (root_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

void Window::showLaunchImage(const Image& picture) {
    if (launchImage_)
        return;
    auto view = ImageView::make(bounds());
    view->setName("launchImage");
    view->setImage(picture);
    view->setContentMode(ImageView::ContentMode::AspectFill);
    addSubview(view);
    launchImage_ = view;
    impl().showsLaunchImage = true;
    impl().applyVisibility();
    if (QWidget* widget = impl().widget()) {
        std::weak_ptr<View> shown = view;
        whenFirstPainted(*widget, [this, shown] {
            // The paint may come after the image was removed. Both pointers would then be null and
            // compare equal, so the expired test is what keeps a time from being recorded for it.
            if (!shown.expired() && shown.lock() == launchImage_)
                launchImagePaintedAt_ = foundation::RunLoop::main().now();
        });
    }
}

void Window::removeLaunchImage() {
    if (!launchImage_)
        return;
    // The member is cleared before the view is removed, so code run by the removal already sees no
    // launch image and a new one could be shown.
    std::exchange(launchImage_, nullptr)->removeFromSuperview();
    launchImagePaintedAt_.reset();
    impl().showsLaunchImage = false;
    impl().applyVisibility();
}

std::optional<foundation::WallTime> Window::launchImageShownSince() const {
    return launchImagePaintedAt_;
}

std::shared_ptr<ViewController> Window::topPresentedViewController() const {
    auto top = root_;
    // Follows the chain to its end: a root presenting A, which presents B, gives B. Without a root
    // the result is null.
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

}  // namespace vlm::ui
