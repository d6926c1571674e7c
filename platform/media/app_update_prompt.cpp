/*
 * Compares two version texts from the bundle and, when the store's is newer, shows an alert.
 * checkVersion() parses both, lets updateKind() find the first differing number, turns that into
 * one of the three configured alert types and passes it to present(). The skip button stores the
 * version that the next check compares against. A presenting controller must be set and still
 * alive, or a check shows nothing.
 */
#include "platform/media/app_update_prompt.h"

#include <optional>
#include <sstream>
#include <vector>

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"

namespace vlm::media {
namespace {

constexpr const char* kUpdateTitle = "Güncelleme Mevcut";
constexpr const char* kUpdateMessage = "Uygulamanın yeni bir sürümü var.";
constexpr const char* kUpdateAction = "Güncelle";
constexpr const char* kNextTimeAction = "Sonra";
constexpr const char* kSkipAction = "Atla";
// The application's page in the store. A placeholder: the desktop build has no store.
constexpr const char* kStorePageURL = "https://store.velmorandi.invalid/app/velmorandi";

// "1.10.2" -> {1, 10, 2}; none when any part is not a plain number or the text is empty.
std::optional<std::vector<long>> parseVersion(const std::string& text) {
    // The loop below would not run for an empty text, and the empty list would then compare as
    // version 0.
    if (text.empty()) {
        return std::nullopt;
    }
    std::vector<long> parts;
    std::istringstream stream(text);
    std::string part;
    while (std::getline(stream, part, '.')) {
        // Nine digits at most keep the value within a 32-bit long, so stol cannot throw. An empty
        // part catches "1..2".
        if (part.empty() || part.size() > 9 ||
            part.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        parts.push_back(std::stol(part));
    }
    // getline gives no empty part after a final dot, so "1.2." would otherwise pass as {1, 2}.
    if (text.back() == '.') {
        return std::nullopt;
    }
    return parts;
}

enum class UpdateKind { None, Major, Minor, Patch };

// Which number makes the store's version newer (missing trailing numbers count as 0).
UpdateKind updateKind(const std::vector<long>& installed, const std::vector<long>& store) {
    const std::size_t count = std::max(installed.size(), store.size());
    for (std::size_t i = 0; i < count; ++i) {
        const long mine = i < installed.size() ? installed[i] : 0;
        const long theirs = i < store.size() ? store[i] : 0;
        if (mine == theirs) {
            continue;
        }
        // The first difference decides: with 2.0 installed and 1.9 in the store, going on to
        // compare 9 with 0 would wrongly report a minor update.
        if (theirs < mine) {
            return UpdateKind::None;
        }
        return i == 0 ? UpdateKind::Major : i == 1 ? UpdateKind::Minor : UpdateKind::Patch;
    }
    return UpdateKind::None;
}

bool analyticsConfigured = false;

}  // namespace

AppUpdatePrompt& AppUpdatePrompt::shared() {
    static AppUpdatePrompt prompt;
    return prompt;
}

void AppUpdatePrompt::setPresentingViewController(std::weak_ptr<ui::ViewController> controller) {
    presenter_ = std::move(controller);
}

void AppUpdatePrompt::setAlertTypes(int major, int minor, int patch) {
    major_ = major;
    minor_ = minor;
    patch_ = patch;
}

void AppUpdatePrompt::checkVersion() {
    // Counted before the early returns, so checks that show nothing are included.
    ++checks_;
    const auto& bundle = foundation::Bundle::main();
    const std::string storeText = bundle.infoValue(foundation::kStoreVersionKey);
    const auto installed = parseVersion(bundle.infoValue(foundation::kShortVersionKey));
    const auto store = parseVersion(storeText);
    // The skipped version is compared as text, not by its numbers: after skipping "1.2", a store
    // version "1.2.0" is offered.
    if (!installed || !store || storeText == skippedVersion_) {
        return;
    }
    const UpdateKind kind = updateKind(*installed, *store);
    if (kind == UpdateKind::None) {
        return;
    }
    const int type = kind == UpdateKind::Major   ? major_
                     : kind == UpdateKind::Minor ? minor_
                                                 : patch_;
    if (debug_) {
        foundation::log("App update: store offers " + storeText);
    }
    present(storeText, type);
}

void AppUpdatePrompt::present(const std::string& storeVersion, int alertType) {
    // The lock keeps the controller alive until the alert is handed over.
    auto presenter = presenter_.lock();
    if (!presenter) {
        return;
    }
    auto alert = ui::AlertController::make(kUpdateTitle, kUpdateMessage);
    alert->addAction({kUpdateAction, ui::AlertController::Action::Style::Default,
                      [] { ui::Application::shared().openURL(storePageURL()); }});
    // Any type other than 2 gets the two-button form. This button has no handler, so nothing is
    // remembered and the next check asks again.
    if (alertType == 2) {
        alert->addAction({kNextTimeAction, ui::AlertController::Action::Style::Default, nullptr});
    }
    // The version is captured by copy because the action runs after the reference may have ended;
    // this stays valid since the prompt is a static object.
    alert->addAction({kSkipAction, ui::AlertController::Action::Style::Cancel,
                      [this, storeVersion] { skippedVersion_ = storeVersion; }});
    presenter->presentViewController(alert, true);
}

void AppUpdatePrompt::reset() {
    presenter_.reset();
    // The same values as the member initialisers in the header.
    major_ = minor_ = patch_ = 1;
    debug_ = false;
    delegate_ = nullptr;
    checks_ = 0;
    skippedVersion_.clear();
}

std::string AppUpdatePrompt::storePageURL() {
    return kStorePageURL;
}

void Analytics::configure() {
    analyticsConfigured = true;
}

bool Analytics::isConfigured() {
    return analyticsConfigured;
}

}  // namespace vlm::media
