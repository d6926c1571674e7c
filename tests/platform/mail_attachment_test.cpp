/*
 * Presents a mail composer with an attachment on a root screen, lets the clock run, and checks
 * what comes out: a file on disk holding the bytes, its permissions, and the opened mailto address
 * that names it. The delegate records the result and dismisses the composer itself, so the final
 * check for a presented screen depends on it having been called.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

class Finished : public MailComposeViewControllerDelegate {
  public:
    void mailComposeControllerDidFinish(MailComposeViewController& controller,
                                        MailComposeResult result) override {
        results.push_back(result);
        controller.dismissViewController(false);
    }
    std::vector<MailComposeResult> results;
};

class MailAttachmentTest : public vlm::testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        root = std::make_shared<ViewController>();
        window = Window::make(Screen::main().bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        Application::shared().setOpensExternally(false);
    }
    void TearDown() override {
        window.reset();
        Application::shared().reset();
        PlatformTest::TearDown();
    }
    std::shared_ptr<ViewController> root;
    std::shared_ptr<Window> window;
};

// Binary mode and stream iterators keep zero bytes and line ends as stored. A file that cannot be
// opened gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST_F(MailAttachmentTest, TheHandOffNamesAPrivateFileWithTheBytes) {
    auto delegate = std::make_shared<Finished>();
    auto mail = MailComposeViewController::make();
    mail->setToRecipients({"ayse@example.com"});
    mail->setSubject("Başvuru Formu");
    mail->setMessageBody("", false);
    // The explicit length keeps the embedded zero byte, where a plain C string would stop after 9
    // bytes. The characters written out make 8 + 1 + 1 + 6 + 1 = 17, and the 18th is the literal's
    // own terminator.
    const std::string bytes("%PDF-1.4\n\0binary\n", 18);
    // The name tries to climb two folders; just its last component may survive in the path.
    mail->addAttachmentData(bytes, "application/pdf", "../../grantdoc.pdf");
    mail->setMailComposeDelegate(delegate);
    ASSERT_EQ(mail->attachments().size(), 1u);
    EXPECT_EQ(mail->attachments()[0].mimeType, "application/pdf");
    root->presentViewController(mail, false);
    advance(std::chrono::seconds(1));

    ASSERT_EQ(mail->attachmentFiles().size(), 1u);
    const std::string path = mail->attachmentFiles()[0];
    EXPECT_TRUE(path.ends_with("/grantdoc.pdf")) << path;
    EXPECT_EQ(path.find(".."), std::string::npos);
    EXPECT_EQ(fileText(path), bytes);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits, leaving read and write for the owner alone. The folder
    // also needs the owner's search bit, hence 0700.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string folder = path.substr(0, path.rfind('/'));
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const auto& opened = Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "mailto:ayse@example.com?subject=Ba%C5%9Fvuru%20Formu&body=&attach=" +
                             net::percentEncode(path));
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(MailAttachmentTest, WithoutAttachmentsTheAddressIsUnchanged) {
    auto mail = MailComposeViewController::make();
    mail->setToRecipients({"a@example.com"});
    mail->setSubject("s");
    // A body that was never set still gets its empty key, while no attach key appears.
    EXPECT_EQ(mail->mailtoAddress(), "mailto:a@example.com?subject=s&body=");
    EXPECT_TRUE(mail->attachmentFiles().empty());
}

}  // namespace
}  // namespace vlm::ui
