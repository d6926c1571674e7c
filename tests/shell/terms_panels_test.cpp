/*
 * Checks how a person gets past the legal texts of a registration: the alert after the type
 * choice, the order in which the panels cover one another, links tapped inside the web views, and
 * the overlay shown while the text loads. A page/detail reply has to be registered before the
 * application is launched, since the text is fetched as the sign-in screen comes up. Most tests
 * then go through answerTermsAlert, wait for the web view with waitForPage and read the result
 * from panelsAsText, the presented controller or the log.
 */
#include "Velmorandi/shell/terms_panels.h"

#include <chrono>

#include "platform/foundation/log.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/mail_composer.h"
#include "tests/shell/registration_test_support.h"
#include "tests/support/case_name.h"

namespace vlm::testing {
namespace {

using devserver::Reply;
using vlm::testing::PrintTo;

// Wraps HTML in the shape of a page/detail reply. The title is fixed because no test here looks at
// it.
Reply pageReply(const std::string& text) {
    return Reply::envelope({{"page", {{"title", "Metin"}, {"text", text}}}});
}

// The terms, consent and notice panels of the sign-in screen during a registration.
class TermsPanelsTest : public RegistrationTest {
  protected:
    void TearDown() override {
        // The override is static and would carry over into the next case; nullopt removes it.
        ui::MailComposeViewController::setCanSendMailForTesting(std::nullopt);
        RegistrationTest::TearDown();
    }

    // Which of the three panels show, front to back ("" when none).
    std::string panelsAsText() const {
        // Subviews are stored back to front, so they are walked in reverse. With the notice lying
        // over the consent panel the result is "viewETKWeb,viewETK".
        std::string shown;
        const auto& panels = screen->view()->subviews();
        for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
            for (const auto& panel : {screen->viewKVKK, screen->viewETK, screen->viewETKWeb}) {
                // Only the panel's own hidden flag counts: a panel wholly covered by another is
                // still listed.
                if (*it == panel && !panel->isHidden())
                    shown += (shown.empty() ? "" : ",") + panel->name();
            }
        }
        return shown;
    }

    // Up to the farmer's terms alert, answered with button.
    void answerTermsAlert(const std::string& button) {
        // Holds an ASSERT, which ends only this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        startRegistration();
        screen->farmerButton->tap();
        runPending();
        // The text of the alert goes into the failure message, to show which buttons there were
        // instead.
        ASSERT_TRUE(tapAlertButton(button)) << alertAsText();
        runPending();
    }

    // Waits until the web view shows its text and a script has seen it.
    void waitForPage(const std::shared_ptr<ui::WebView>& page) {
        ASSERT_TRUE(runUntil([&] { return !page->isLoading(); }));
        // The result of the script is ignored. That its callback comes back at all shows that the
        // page has a document and answers, so the tests can tap or measure it.
        bool seen = false;
        page->evaluateJavaScript("document.body.children.length",
                                 [&seen](const auto&, const auto&) { seen = true; });
        ASSERT_TRUE(runUntil([&] { return seen; }));
    }
};

// A button of the terms alert and what panelsAsText gives once it has been tapped.
struct AlertButtonCase {
    std::string name;
    std::string button;
    std::string panels;
};

class TermsPanelsAlertTest : public TermsPanelsTest,
                             public ::testing::WithParamInterface<AlertButtonCase> {};

TEST_P(TermsPanelsAlertTest, TypeChoiceAsksToAcceptTheTermsAndEachButtonLeadsOn) {
    startRegistration();
    screen->dealerButton->tap();
    runPending();
    // The choice takes effect while the alert is still up: the type is set and the name form
    // already shows, and the panels will lie over it.
    EXPECT_EQ(screen->registerType, "dealer");
    EXPECT_FALSE(screen->nameView->isHidden());
    ASSERT_EQ(alertAsText(),
              "Uyarı|Kayıt olarak Kullanım Şartlarını onaylamış olursunuz.|Onaylıyorum,"
              "Kullanım Şartları Metnine Git");
    // The first button is the accepting one, so Cancel does not mean refusal here: both buttons
    // lead on to a panel.
    EXPECT_EQ(presentedAlert()->actions().front().style,
              ui::AlertController::Action::Style::Cancel);
    ASSERT_TRUE(tapAlertButton(GetParam().button));
    runPending();
    EXPECT_EQ(panelsAsText(), GetParam().panels);
}

// Accepting in the alert skips the terms and goes to the notice over the consent panel. Reading
// them opens the terms panel alone.
INSTANTIATE_TEST_SUITE_P(
    Buttons, TermsPanelsAlertTest,
    ::testing::Values(AlertButtonCase{"Accept", "Onaylıyorum", "viewETKWeb,viewETK"},
                      AlertButtonCase{"ReadTerms", "Kullanım Şartları Metnine Git", "viewKVKK"}),
    CaseName{});

TEST_F(TermsPanelsTest, PanelButtonsWalkFromTermsThroughNoticeToPersonalData) {
    ASSERT_NO_FATAL_FAILURE(answerTermsAlert("Kullanım Şartları Metnine Git"));
    waitForPage(screen->webKVKK);
    screenshot("registration_terms");
    screen->buttonAcceptKVKK->tap();
    // Accepting in the terms panel leads to the same place as accepting in the alert.
    EXPECT_EQ(panelsAsText(), "viewETKWeb,viewETK");
    screen->buttonCloseETKWeb->tap();
    EXPECT_EQ(panelsAsText(), "viewETK");
    // Chosen before the notice is opened again, so the checks at the end also show that the choice
    // survives opening and closing it.
    screen->radioETK2->tap();
    screenshot("registration_consent");
    screen->buttonOpenETKWeb->tap();
    EXPECT_EQ(panelsAsText(), "viewETKWeb,viewETK");
    screen->buttonCloseETKWeb->tap();
    screen->buttonAcceptETK->tap();
    EXPECT_EQ(panelsAsText(), "");
    EXPECT_FALSE(screen->nameView->isHidden());
    EXPECT_TRUE(screen->radioETK2->isSelected());
    EXPECT_FALSE(screen->radioETK1->isSelected()) << "the choices are independent";
}

// The terms never scroll sideways, however wide their text.
TEST_F(TermsPanelsTest, TermsTextIsHeldToTheWidthOfItsView) {
    // 800 letters without a space offer no place to break a line, so without special styling the
    // text would be far wider than the view.
    api().on("page/detail", pageReply("<p>" + std::string(800, 'k') + "</p>"));
    ASSERT_NO_FATAL_FAILURE(answerTermsAlert("Kullanım Şartları Metnine Git"));
    waitForPage(screen->webKVKK);
    settle();
    // The width is checked twice: here from outside by the size of the content, and below by a
    // script from inside the page.
    EXPECT_LE(screen->webKVKK->contentSize().width, screen->webKVKK->frame().width);
    // Empty means no answer yet. A script that fails stores JSON null, which ends the wait and
    // then fails the comparison with false.
    std::optional<json::Json> scrolls;
    screen->webKVKK->evaluateJavaScript(
        "document.documentElement.scrollWidth > window.innerWidth",
        [&scrolls](const auto& result, const auto&) { scrolls = result.value_or(nullptr); });
    ASSERT_TRUE(runUntil([&] { return scrolls.has_value(); }));
    EXPECT_EQ(*scrolls, json::Json(false));
}

class TermsPanelsMailTest : public TermsPanelsTest, public ::testing::WithParamInterface<bool> {};

// A tapped "mailto:" link of the notice goes to the mail composer, or without a mail program
// to the alert; the notice stays where it was either way.
TEST_P(TermsPanelsMailTest, MailLinkOfTheNoticeComposesOrSaysThereIsNoMailAccount) {
    // Decides which of the two outcomes is expected. The override is set before the tap.
    const bool mailAvailable = GetParam();
    ui::MailComposeViewController::setCanSendMailForTesting(mailAvailable);
    // As a block 160px high at the top of the page the link is large enough for the tap at 40, 40
    // to hit it.
    api().on("page/detail", pageReply("<a href='mailto:kvkk@example.com' "
                                      "style='display:block;height:160px'>Bize yazın</a>"));
    ASSERT_NO_FATAL_FAILURE(answerTermsAlert("Onaylıyorum"));
    waitForPage(screen->webviewETK);
    const std::string before = screen->webviewETK->url();

    screen->webviewETK->tapAt({40, 40});
    ASSERT_TRUE(runUntil([&] { return presented() != nullptr; }));
    if (mailAvailable) {
        ASSERT_TRUE(std::dynamic_pointer_cast<ui::MailComposeViewController>(presented()));
        advanceAndSettle(std::chrono::milliseconds(300));  // on screen: handed over
        // The subject is percent-encoded UTF-8: a space becomes %20 and the dotless i becomes
        // %C4%B1. The empty body is still part of the address.
        EXPECT_EQ(ui::Application::shared().openedURLs(),
                  std::vector<std::string>{
                      "mailto:kvkk@example.com"
                      "?subject=Velmorandi%20-%20Ki%C5%9Fisel%20Verilerin%20Korunmas%C4%B1%20ve%20"
                      "%C4%B0%C5%9Flenmesi%20Hakk%C4%B1nda&body="});
        advanceAndSettle(std::chrono::milliseconds(300));
        EXPECT_FALSE(presented()) << "dismissed when the composer is done";
    } else {
        EXPECT_EQ(alertAsText(), "Uyarı|Mail hesabınız telefonunuza kurulu değildir.|Tamam");
        EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    }
    EXPECT_EQ(screen->webviewETK->url(), before) << "the navigation is cancelled";
    EXPECT_FALSE(screen->viewETKWeb->isHidden());
}

// Bool() yields false and then true, so the case numbered 0 runs without a mail program and 1 with
// one.
INSTANTIATE_TEST_SUITE_P(MailProgram, TermsPanelsMailTest, ::testing::Bool());

// A link whose recipient is not one plain address (here one that would copy the mail to a
// host the text chose) composes nothing and stays cancelled.
TEST_F(TermsPanelsTest, MailLinkWithMoreThanOneAddressComposesNothing) {
    // Mail is available, so a composer that stays away is due to the refused link and not to a
    // missing mail program.
    ui::MailComposeViewController::setCanSendMailForTesting(true);
    api().on("page/detail", pageReply("<a href='mailto:kvkk@maker.invalid?cc=x@evil.example' "
                                      "style='display:block;height:160px'>Bize yazın</a>"));
    ASSERT_NO_FATAL_FAILURE(answerTermsAlert("Onaylıyorum"));
    waitForPage(screen->webviewETK);
    const std::string before = screen->webviewETK->url();
    // Cleared so that refused() cannot find a line written before the tap.
    foundation::clearLoggedLines();
    // A refusal shows nothing on screen, so its log line is the event to wait for. Without the
    // wait the checks below could pass before the tap was handled.
    const auto refused = [] {
        for (const auto& line : foundation::loggedLines())
            if (line.find("mail link") != std::string::npos)
                return true;
        return false;
    };

    screen->webviewETK->tapAt({40, 40});
    ASSERT_TRUE(runUntil(refused));
    // A composer opened by mistake would get time to appear before the checks.
    settle();
    EXPECT_FALSE(presented());
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    EXPECT_EQ(screen->webviewETK->url(), before);
}

// The notice is the server's text: a plain link in it leads nowhere (only mail links are
// handed over).
TEST_F(TermsPanelsTest, PlainLinkOfTheNoticeStaysOnTheNotice) {
    // The target really is served, so a link that was followed would load and leave a request to
    // count.
    api()->onPath("/kvkk-detay", Reply::html(200, "<html><body><p>Ayrıntılar</p></body></html>"));
    // The link points to the stub itself: even a page on the server that sent the notice is not
    // opened.
    const std::string target = api().rootAddress() + "/kvkk-detay";
    api().on("page/detail", pageReply("<a href='" + target +
                                      "' style='display:block;height:160px'>Ayrıntılar</a>"));
    ASSERT_NO_FATAL_FAILURE(answerTermsAlert("Onaylıyorum"));
    waitForPage(screen->webviewETK);
    const std::string before = screen->webviewETK->url();

    screen->webviewETK->tapAt({40, 40});
    ASSERT_TRUE(runUntil([] {
        for (const auto& line : foundation::loggedLines()) {
            if (line.find("server text may not navigate") != std::string::npos)
                return true;
        }
        return false;
    }));
    EXPECT_EQ(screen->webviewETK->url(), before);
    EXPECT_FALSE(presented());
    // No request at all means that the navigation was stopped before loading began, not undone
    // afterwards.
    EXPECT_TRUE(api()->requestsFor("/kvkk-detay").empty());
}

struct OverlayCase {
    std::string name;
    Reply reply;
    // True when the overlay is expected to be up still once the reply has been handled.
    bool shownUntilASecondPassed;
};

class TermsPanelsOverlayTest : public TermsPanelsTest,
                               public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(TermsPanelsOverlayTest, OverlayOfTheTermsTextStaysASecondOnlyAfterSuccess) {
    api().on("page/detail", GetParam().reply);
    // No registration is needed: without a stored user the launch ends at the sign-in screen,
    // where the text is fetched.
    launch();
    settle();
    const auto host = content()->view();
    // settle() handles the reply without using up the second for which the overlay stays after a
    // success. After a failure it is already gone.
    EXPECT_EQ(ui::ProgressHUD::HUDForView(host) != nullptr, GetParam().shownUntilASecondPassed);
    advanceAndSettle(std::chrono::seconds(1));
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(host));
}

// One success and two kinds of failure: a connection that breaks off and an answer with status
// 500.
INSTANTIATE_TEST_SUITE_P(
    Replies, TermsPanelsOverlayTest,
    ::testing::Values(OverlayCase{"Loaded", pageReply("<p>Koşullar</p>"), true},
                      OverlayCase{"Dropped", Reply::dropped(), false},
                      OverlayCase{"ServerError", Reply::json(500, {{"status", 500}}), false}),
    CaseName{});

}  // namespace
}  // namespace vlm::testing
