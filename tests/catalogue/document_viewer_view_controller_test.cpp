/*
 * Opens the document viewer the way the app does and checks its title, its loading overlay and
 * what its web view loads. open() writes the title and address to the module state, creates the
 * viewer from the storyboard and pushes it onto a navigation controller in a visible window. Tests
 * then watch the overlay to follow the load to its end, whether it succeeds, is dropped or is
 * refused from the start.
 */
#include "Velmorandi/catalogue/document_viewer_view_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/resources/main_storyboard.h"
#include "platform/ui/application.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"
#include "tests/catalogue/catalogue_test.h"

namespace vlm::catalogue {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;

const char* const kLabelPage =
    "<html><body><h1>Talvicor Etiket</h1><p>Kullanım talimatı.</p></body></html>";

// The viewer pushed onto a navigation controller on a window, as the product detail's
// "toDocumentViewerVC" does, after the detail wrote the module state.
class DocumentViewerViewControllerTest : public testing::CatalogueTest {
  protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        resources::registerMainStoryboard();
        // A plain controller sits at the root, so the viewer is pushed on top of it as a second
        // screen.
        navigation =
            std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        window = ui::Window::make(ui::Screen::main().bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The viewer, window and navigation controller are released before the application is
        // reset and before the base class shuts down the stub they may still be talking to.
        viewer.reset();
        window.reset();
        navigation.reset();
        ui::Application::shared().reset();
        CatalogueTest::TearDown();
    }

    void open(const std::string& title, const std::string& address) {
        // The module state is written before the viewer exists, because the viewer gets its title
        // and address from there. Callers obtain the stub's address beforehand: a first stub()
        // call after these lines would wipe both values.
        api::moduleState().documentTitle = title;
        api::moduleState().pageTitleOrDocumentUrl = address;
        viewer = std::dynamic_pointer_cast<DocumentViewerViewController>(
            ui::Storyboard::named("Main")->instantiateViewController("DocumentViewerSB"));
        ASSERT_NE(viewer, nullptr);
        navigation->pushViewController(viewer, true);
        // Gives the animated push time to finish before the title and overlay are inspected.
        advance(1s);
    }

    std::string barTitle() {
        auto label = std::dynamic_pointer_cast<ui::Label>(
            navigation->navigationBar()->findByName("navigationTitle"));
        return label ? label->text() : "<no title>";
    }

    // The overlay is looked up on the viewer's own view, so one shown elsewhere would not count.
    bool overlayShown() { return ui::ProgressHUD::HUDForView(viewer->view()) != nullptr; }

    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<DocumentViewerViewController> viewer;
};

TEST_F(DocumentViewerViewControllerTest, ShowsDocumentTitleAndLoadsDocumentAddress) {
    stub().server().onPath("/docs/label.html", Reply::html(200, kLabelPage));
    const std::string address = stub().rootAddress() + "/docs/label.html";
    open("Ürün Etiketi", address);
    EXPECT_EQ(barTitle(), "Ürün Etiketi");
    EXPECT_TRUE(overlayShown());
    ASSERT_TRUE(runUntil([&] { return !overlayShown(); }));
    EXPECT_EQ(viewer->webView->url(), address);
    // The viewer's fetch, which tells a PDF from a page, then the page's own load.
    EXPECT_EQ(stub().requests().size(), 2u);
}

TEST_F(DocumentViewerViewControllerTest, FailedLoadHidesOverlay) {
    // The connection drops only once the overlay has been seen, however fast the host is.
    std::promise<void> seen;
    // share() turns the move-only future into a copyable one, so the lambda that holds it can be
    // copied as well.
    stub().server().onPath("/docs/label.html",
                           [waited = seen.get_future().share()](const devserver::Request&) {
                               // The wait is bounded, so a test that stops early cannot block the
                               // server's handler for good.
                               waited.wait_for(std::chrono::seconds(20));
                               return Reply::dropped();
                           });
    open("Ürün Etiketi", stub().rootAddress() + "/docs/label.html");
    EXPECT_TRUE(overlayShown());
    seen.set_value();
    EXPECT_TRUE(runUntil([&] { return !overlayShown(); }));
}

class DocumentViewerRefusedAddressTest : public DocumentViewerViewControllerTest,
                                         public ::testing::WithParamInterface<const char*> {};

TEST_P(DocumentViewerRefusedAddressTest, LoadsNothingAndShowsNoOverlay) {
    // The refused values are an empty string, plain text, a file address and an http address on an
    // outside host. The title still appears for them, but no load begins.
    open("Ürün Etiketi", GetParam());
    EXPECT_EQ(barTitle(), "Ürün Etiketi");
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(viewer->webView->isLoading());
    // A web view that never loaded may report either an empty address or the blank page; both
    // count as nothing loaded.
    EXPECT_TRUE(viewer->webView->url().empty() || viewer->webView->url() == "about:blank");
}

INSTANTIATE_TEST_SUITE_P(Addresses, DocumentViewerRefusedAddressTest,
                         ::testing::Values("", "Ürün Etiketi", "file:///etc/passwd",
                                           "http://www.talvenco.invalid/label.pdf"));

}  // namespace
}  // namespace vlm::catalogue
