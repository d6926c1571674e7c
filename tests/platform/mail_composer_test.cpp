/*
 * Checks the mailto address a composer builds from its recipient, subject and body, and the moment
 * that address is handed to the application. The address tests need no presentation, since they
 * read it straight from the composer. The presentation test goes through the root screen and the
 * delegate, which must dismiss the composer when the result arrives.
 */
#include "platform/ui/mail_composer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

// Hears the composer's results and dismisses it, as a screen does.
class ComposerDelegate : public MailComposeViewControllerDelegate {
  public:
    void mailComposeControllerDidFinish(MailComposeViewController& controller,
                                        MailComposeResult result) override {
        results.push_back(result);
        controller.dismissViewController(false);
    }
    std::vector<MailComposeResult> results;
};

class MailComposeViewControllerTest : public vlm::testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        root = std::make_shared<ViewController>();
        window = Window::make(Screen::main().bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The hook is static, so a value set by one test would still hold in the next. Clearing it
        // here also covers a test that ends early on a fatal assertion.
        MailComposeViewController::setCanSendMailForTesting(std::nullopt);
        window.reset();
        Application::shared().reset();
        PlatformTest::TearDown();
    }

    // The fixed subject and body hold a colon, an ampersand, a comma, a line break and a letter
    // outside ASCII, so each address built here exercises the encoding; the recipient alone
    // varies.
    std::shared_ptr<MailComposeViewController> composer(const std::string& recipient) {
        auto mail = MailComposeViewController::make();
        mail->setToRecipients({recipient});
        mail->setSubject("Konu: Kişisel veriler & izinler");
        mail->setMessageBody("Merhaba,\nbilgi rica ederim.", false);
        return mail;
    }

    std::shared_ptr<ViewController> root;
    std::shared_ptr<Window> window;
};

TEST_F(MailComposeViewControllerTest, AvailabilityFollowsTheTestHook) {
    MailComposeViewController::setCanSendMailForTesting(true);
    EXPECT_TRUE(MailComposeViewController::canSendMail());
    MailComposeViewController::setCanSendMailForTesting(false);
    EXPECT_FALSE(MailComposeViewController::canSendMail());
}

TEST_F(MailComposeViewControllerTest, AddressPercentEncodesSubjectAndBody) {
    // The letter ş becomes its two UTF-8 bytes, %C5%9F, a space becomes %20 rather than a plus
    // sign, and the line break is a single %0A. The ampersand must become %26, or the subject
    // would end there.
    EXPECT_EQ(composer("kvkk@example.com")->mailtoAddress(),
              "mailto:kvkk@example.com"
              "?subject=Konu%3A%20Ki%C5%9Fisel%20veriler%20%26%20izinler"
              "&body=Merhaba%2C%0Abilgi%20rica%20ederim.");
}

// A recipient taken from a link may carry a query or a list: it stays one recipient and adds
// no header of its own.
TEST_F(MailComposeViewControllerTest, RecipientTextCannotAddHeadersOrRecipients) {
    const std::string address =
        composer("kvkk@example.com?cc=spy@example.net&bcc=x@y.z,other@example.org")
            ->mailtoAddress();
    // Only the last @ stays as the separator; the three before it become %40, and the comma
    // becomes %2C, so it cannot start a second recipient.
    EXPECT_EQ(address.substr(0, address.find("?subject=")),
              "mailto:kvkk%40example.com%3Fcc%3Dspy%40example.net%26bcc%3Dx%40y.z%2Cother"
              "@example.org");
    // The first question mark in the whole address is the composer's own.
    EXPECT_EQ(address.find('?'), address.find("?subject="));
    EXPECT_EQ(address.find(','), std::string::npos);
}

TEST_F(MailComposeViewControllerTest, PresentedComposerHandsTheAddressOverAndReportsOnce) {
    auto delegate = std::make_shared<ComposerDelegate>();
    auto mail = composer("kvkk@example.com");
    mail->setMailComposeDelegate(delegate);
    root->presentViewController(mail, true);
    EXPECT_TRUE(Application::shared().openedURLs().empty()) << "handed over once on screen";
    advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(runUntil([&] { return !delegate->results.empty(); }));
    EXPECT_EQ(Application::shared().openedURLs(), std::vector<std::string>{mail->mailtoAddress()});
    EXPECT_EQ(delegate->results, std::vector<MailComposeResult>{MailComposeResult::Sent});
    EXPECT_FALSE(root->presentedViewController());
    // Work still queued after the dismissal gets its chance to run, which would expose a second
    // report.
    runPending();
    EXPECT_EQ(delegate->results.size(), 1u);
}

}  // namespace
}  // namespace vlm::ui
