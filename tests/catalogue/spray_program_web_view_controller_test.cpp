/*
 * Presents the web page of a spray programme over a plain screen and checks its title, the address
 * it loads, its bar colours and its close button. The page takes its title and address from the
 * module state, so open() writes them before creating it. Pages come from a stub server whose root
 * address is the start of the valid address. A second fixture repeats the opening with addresses
 * that must not be loaded.
 */
#include "Velmorandi/catalogue/spray_program_web_view_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/resources/main_storyboard.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"
#include "tests/catalogue/catalogue_test.h"
#include "tests/support/web_paint.h"

namespace vlm::catalogue {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;

const char* const kProgramPage =
    "<html><body><h1>Buğday İlaçlama Programı</h1><p>Kardeşlenme dönemi.</p></body></html>";

// The page presented from a plain screen on a window, as the spray programmes'
// "toSprayUrlVC" does after writing the module state.
class SprayProgramWebViewControllerTest : public testing::CatalogueTest {
  protected:
    // The storyboard has to be registered before open() can create the page from it, and the
    // presenter needs a visible window to present on.
    void SetUp() override {
        CatalogueTest::SetUp();
        resources::registerMainStoryboard();
        ui::NavigationBarAppearance::shared() = {};
        presenter = std::make_shared<ui::ViewController>();
        window = ui::Window::make(ui::Screen::main().bounds());
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
    }
    // The page, window and presenter are let go before the application object they were shown in
    // is reset.
    void TearDown() override {
        page.reset();
        window.reset();
        presenter.reset();
        ui::NavigationBarAppearance::shared() = {};
        ui::Application::shared().reset();
        CatalogueTest::TearDown();
    }

    void open(const std::string& title, const std::string& address) {
        api::moduleState().pageTitleOrDocumentUrl = title;
        api::moduleState().webPageUrl = address;
        page = std::dynamic_pointer_cast<SprayProgramWebViewController>(
            ui::Storyboard::named("Main")->instantiateViewController("SprayProgramWebSB"));
        ASSERT_NE(page, nullptr);
        presenter->presentViewController(page, true);
        // The presentation is animated, so time is moved on until it is over before the result is
        // checked.
        advance(1s);
        ASSERT_EQ(presenter->presentedViewController(), page);
    }

    std::string programAddress() { return stub().rootAddress() + "/programs/bugday.html"; }

    std::shared_ptr<ui::ViewController> presenter;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<SprayProgramWebViewController> page;
};

TEST_F(SprayProgramWebViewControllerTest, ShowsTitleLoadsPageAndStylesBarsWhite) {
    stub().server().onPath("/programs/bugday.html", Reply::html(200, kProgramPage));
    open("Buğday", programAddress());
    EXPECT_EQ(page->navBar->shownTitle(), "Buğday");
    auto backdrop = page->view()->findByName("statusBarBackground");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->frame().height, ui::Application::shared().statusBarFrame().height);
    const auto& appearance = ui::NavigationBarAppearance::shared();
    EXPECT_EQ(appearance.tintColor, ui::Color::whiteColor());
    EXPECT_EQ(appearance.titleColor, ui::Color::whiteColor());
    // Both conditions are needed: a web view that has not started yet is not loading either, so
    // the address shows that the right page was reached.
    ASSERT_TRUE(runUntil(
        [&] { return page->webView->url() == programAddress() && !page->webView->isLoading(); }));
    // One load makes exactly one request, so a page loaded twice would fail here.
    EXPECT_EQ(stub().requests().size(), 1u);
    const auto folder = std::filesystem::path(VLM_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(testing::grabWhenPainted(*window, (folder / "spray_program_page.png").string()));
}

// The white bar colours are the page's own: closing it gives the screens under it and
// after it the colours they had.
TEST_F(SprayProgramWebViewControllerTest, CloseButtonDismissesToPresenterAndGivesBarColoursBack) {
    stub().server().onPath("/programs/bugday.html", Reply::html(200, kProgramPage));
    // This is a copy, not a reference. The page changes the shared object, and a reference would
    // later be compared with itself.
    const ui::NavigationBarAppearance before = ui::NavigationBarAppearance::shared();
    open("Buğday", programAddress());
    // Shows that the colour really changed while the page was open, so that the comparison after
    // closing means something.
    EXPECT_EQ(ui::NavigationBarAppearance::shared().titleColor, ui::Color::whiteColor());
    page->navBar->topItem().leftBarButtonItem->tap();
    advance(1s);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_TRUE(presenter->view()->isVisibleOnScreen());
    EXPECT_EQ(ui::NavigationBarAppearance::shared().titleColor, before.titleColor);
    EXPECT_EQ(ui::NavigationBarAppearance::shared().tintColor, before.tintColor);
}

class SprayProgramRefusedAddressTest : public SprayProgramWebViewControllerTest,
                                       public ::testing::WithParamInterface<const char*> {};

// The title still appears, so a refused address leaves an open page that can be closed, with
// nothing loaded in it. Either an empty address or "about:blank" counts as nothing.
TEST_P(SprayProgramRefusedAddressTest, LoadsNothing) {
    open("Buğday", GetParam());
    EXPECT_EQ(page->navBar->shownTitle(), "Buğday");
    EXPECT_FALSE(page->webView->isLoading());
    EXPECT_TRUE(page->webView->url().empty() || page->webView->url() == "about:blank");
}

// The cases are an empty address, a path without scheme or host, two schemes that are not web
// pages, and an http address that does not start with the stub's root.
INSTANTIATE_TEST_SUITE_P(Addresses, SprayProgramRefusedAddressTest,
                         ::testing::Values("", "/programs/bugday.html",
                                           "mailto:bilgi@talvenco.invalid", "file:///etc/passwd",
                                           "http://www.talvenco.invalid/programs/bugday.html"));

}  // namespace
}  // namespace vlm::catalogue
