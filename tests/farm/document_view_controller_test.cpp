/*
 * Presents the document viewer over a plain root screen and checks what it shows for addresses
 * that load, fail or are refused. A stub server supplies the replies, so each test registers its
 * reply first, then presents the viewer, then waits for the progress overlay to go. The overlay
 * goes after a good load as well as a failed one, so the tests read the unavailable label to tell
 * the two apart. Closing is tested both after the load and in the middle of it.
 */
#include "Velmorandi/farm/document_view_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "Velmorandi/resources/main_storyboard.h"
#include "platform/ui/application.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"
#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"
#include "tests/support/web_paint.h"

namespace vlm::farm {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;

// The tall block makes the content taller than 3000 pixels once the heading and paragraph are
// added, which the layout check below relies on.
const char* const kDocumentPage =
    "<html><head><title>Çiçeklenme Dönemi</title></head>"
    "<body style='margin:0'><h1 style='font-family:sans-serif'>Çiçeklenme Dönemi</h1>"
    "<p>Bu dönemde sulamaya dikkat edilmelidir.</p>"
    "<div style='height:3000px'></div></body></html>";

// A plain screen on a window presents the viewer, as the home screen and the crop detail do
// through "DocumentSegue".
class DocumentViewControllerTest : public testing::PlatformTest {
  protected:
    // The storyboard has to be registered before present() asks it for "DocumentVC", and the
    // presenter has to be on a key window before it can show the viewer on screen.
    void SetUp() override {
        PlatformTest::SetUp();
        stub = std::make_unique<testing::StubApi>();
        resources::registerMainStoryboard();
        presenter = std::make_shared<ui::ViewController>();
        window = ui::Window::make(ui::Screen::main().bounds());
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
    }
    // Screens are released before the application is reset, and the stub goes after both, so no
    // viewer outlives the server it loads from.
    void TearDown() override {
        viewer.reset();
        window.reset();
        presenter.reset();
        ui::Application::shared().reset();
        stub.reset();
        PlatformTest::TearDown();
    }

    std::string documentAddress(const std::string& path = "/docs/period.html") const {
        return stub->rootAddress() + path;
    }

    // Address and title are set between instantiation and presentation, the order the viewer
    // depends on. The ASSERT lines return from this helper only: after a failure here the calling
    // test still runs on.
    void present(const std::string& address, const std::string& title = "Çiçeklenme") {
        viewer = std::dynamic_pointer_cast<DocumentViewController>(
            ui::Storyboard::named("Main")->instantiateViewController("DocumentVC"));
        ASSERT_NE(viewer, nullptr);
        viewer->urlString = address;
        viewer->titleString = title;
        presenter->presentViewController(viewer, true);
        // Lets the animated presentation run before the presenter is asked what it shows.
        advance(1s);
        ASSERT_EQ(presenter->presentedViewController(), viewer);
    }

    bool overlayShown() const { return ui::ProgressHUD::HUDForView(viewer->view()) != nullptr; }

    // Returns false if the overlay is still there when runUntil gives up. True means only that
    // loading ended, not that it succeeded.
    bool waitForOverlayToGo() {
        return runUntil([&] { return !overlayShown(); });
    }

    std::unique_ptr<testing::StubApi> stub;
    std::shared_ptr<ui::ViewController> presenter;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<DocumentViewController> viewer;
};

TEST_F(DocumentViewControllerTest, TitleAndAddressSetBeforePresentationShowAsBarTitleAndPage) {
    stub->server().onPath("/docs/period.html", Reply::html(200, kDocumentPage));
    present(documentAddress());
    EXPECT_EQ(viewer->navBar->shownTitle(), "Çiçeklenme");
    EXPECT_TRUE(overlayShown()) << "the overlay shows while the document loads";
    ASSERT_TRUE(waitForOverlayToGo());
    EXPECT_EQ(viewer->webViewDocument->url(), documentAddress());
    // The viewer's fetch, which tells a PDF from a page, then the page's own load.
    EXPECT_EQ(stub->requests().size(), 2u);
    EXPECT_TRUE(viewer->lblUnavailable->isHidden());
    EXPECT_FALSE(viewer->webViewDocument->scrollBounces());
    // Layout can finish after the overlay has gone, so the height is polled rather than read once.
    EXPECT_TRUE(runUntil([&] { return viewer->webViewDocument->contentSize().height > 3000; }))
        << "the whole document is laid out";
}

TEST_F(DocumentViewControllerTest, BarReachesUnderStatusBarAndStaysAboveOverlay) {
    // The 3 s delay outlasts the 1 s that present() advances, so the overlay is still up when the
    // bar is measured.
    stub->server().onPath("/docs/period.html", Reply::html(200, kDocumentPage).withDelay(3s));
    present(documentAddress());
    const ui::Rect bar = viewer->navBar->frame();
    EXPECT_EQ(bar.y, 0);
    EXPECT_EQ(bar.height, ui::Application::shared().statusBarFrame().height +
                              ui::NavigationController::kBarHeight);
    ASSERT_TRUE(overlayShown());
    // The last subview is drawn on top of its siblings, so the bar has to come after the overlay
    // in this list.
    EXPECT_EQ(viewer->view()->subviews().back(), viewer->navBar)
        << "the close button stays reachable while the document loads";
}

TEST_F(DocumentViewControllerTest, CloseDismissesAndReturnsToPresenter) {
    stub->server().onPath("/docs/period.html", Reply::html(200, kDocumentPage));
    // A label on the presenter serves as the marker: covered while the document is up, visible
    // with its text unchanged once it closes.
    auto fieldName = ui::Label::make({16, 100, 200, 30});
    fieldName->setText("Buğday");
    presenter->view()->addSubview(fieldName);
    present(documentAddress());
    ASSERT_TRUE(waitForOverlayToGo());
    EXPECT_FALSE(fieldName->isVisibleOnScreen()) << "the document covers the screen";
    viewer->navBar->topItem().leftBarButtonItem->tap();
    advance(1s);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_EQ(window->topPresentedViewController(), presenter);
    EXPECT_FALSE(viewer->view()->isVisibleOnScreen()) << "the document is gone";
    EXPECT_TRUE(fieldName->isVisibleOnScreen()) << "the screen shows again as it was";
    EXPECT_EQ(fieldName->text(), "Buğday");
}

TEST_F(DocumentViewControllerTest, CloseWhileDocumentStillLoadsDismisses) {
    stub->server().onPath("/docs/period.html", Reply::html(200, kDocumentPage).withDelay(2s));
    present(documentAddress());
    ASSERT_TRUE(overlayShown());
    viewer->navBar->topItem().leftBarButtonItem->tap();
    advance(1s);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    // The weak pointer watches the viewer after the test gives up its own reference. It expires
    // only if the presenter, the overlay and the unfinished load hold no shared pointer to it
    // either.
    std::weak_ptr<DocumentViewController> closed = viewer;
    viewer.reset();
    EXPECT_TRUE(closed.expired()) << "a closed viewer keeps nothing alive";
}

TEST_F(DocumentViewControllerTest, LoadedDocumentScreenshot) {
    stub->server().onPath("/docs/period.html", Reply::html(200, kDocumentPage));
    present(documentAddress(), "Çiçeklenme Dönemi Dokümanı");
    ASSERT_TRUE(waitForOverlayToGo());
    const auto folder = std::filesystem::path(VLM_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(testing::grabWhenPainted(*window, (folder / "document_viewer.png").string()));
}

// PrintTo makes a failing case print its name instead of the raw bytes of the reply.
struct FailedLoad {
    const char* name;
    Reply reply;
    friend void PrintTo(const FailedLoad& failed, std::ostream* os) { *os << failed.name; }
};

class DocumentViewControllerFailedLoadTest : public DocumentViewControllerTest,
                                             public ::testing::WithParamInterface<FailedLoad> {};

// The overlay must go on failure too, otherwise the message would stay behind a spinner that never
// ends.
TEST_P(DocumentViewControllerFailedLoadTest, FailedLoadHidesOverlayAndSaysUnavailable) {
    stub->server().onPath("/docs/period.html", GetParam().reply);
    present(documentAddress());
    ASSERT_TRUE(waitForOverlayToGo());
    EXPECT_FALSE(viewer->lblUnavailable->isHidden());
}

// An error status counts as a failed load even when the reply carries a page that could be shown,
// as the 500 and 404 cases with HTML bodies require.
INSTANTIATE_TEST_SUITE_P(
    Replies, DocumentViewControllerFailedLoadTest,
    ::testing::Values(FailedLoad{"DroppedConnection", Reply::dropped()},
                      FailedLoad{"ServerErrorWithoutBody", Reply::html(500, "")},
                      FailedLoad{"ServerErrorPage", Reply::html(500, "<p>Hata</p>")},
                      FailedLoad{"NotFound", Reply::html(404, "<p>Yok</p>")}),
    vlm::testing::CaseName{});

// Here the connection itself fails, with no server answering, whereas the cases above reach the
// stub. The exact wording of the label is checked in this test.
TEST_F(DocumentViewControllerTest, UnreachableHostHidesOverlayAndSaysUnavailable) {
    present("http://127.0.0.1:1/docs/period.html");
    ASSERT_TRUE(waitForOverlayToGo());
    EXPECT_FALSE(viewer->lblUnavailable->isHidden());
    EXPECT_EQ(viewer->lblUnavailable->text(), "Doküman açılamadı.");
}

class DocumentViewControllerRefusedAddressTest : public DocumentViewControllerTest,
                                                 public ::testing::WithParamInterface<const char*> {
};

// There is no wait for the overlay: it has to be absent already when present() returns. The web
// view may report either an empty address or about:blank, since both mean that no document was
// given to it.
TEST_P(DocumentViewControllerRefusedAddressTest, LoadsNothingAndSaysUnavailable) {
    present(GetParam());
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(viewer->lblUnavailable->isHidden());
    EXPECT_FALSE(viewer->webViewDocument->isLoading());
    EXPECT_TRUE(viewer->webViewDocument->url().empty() ||
                viewer->webViewDocument->url() == "about:blank")
        << viewer->webViewDocument->url();
    EXPECT_TRUE(stub->requests().empty());
}

// Covers an empty address, text that is no address, and the file, data and javascript schemes. The
// last entry is well-formed http, so a check of the scheme alone would not explain its result.
INSTANTIATE_TEST_SUITE_P(Addresses, DocumentViewControllerRefusedAddressTest,
                         ::testing::Values("", "belge yok", "file:///etc/passwd",
                                           "data:text/html,<p>x</p>", "javascript:alert(1)",
                                           "http://www.talvenco.invalid/doc.pdf"));

}  // namespace
}  // namespace vlm::farm
