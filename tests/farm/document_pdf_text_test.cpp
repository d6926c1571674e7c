// A document that is a PDF shows its pages in the document viewer: the generated PDF's text
// is drawn where the PDF places it, a PDF without that text draws nothing there, and a PDF is
// known by its first bytes as well as by its content type.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Velmorandi/farm/document_view_controller.h"
#include "Velmorandi/resources/main_storyboard.h"
#include "devserver/demo/demo_pdf.h"
#include "platform/ui/application.h"
#include "platform/ui/pdf_loader_p.h"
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

// Grey levels of the viewer: its backdrop, the paper of the page, and glyphs (darker than the
// backdrop).
constexpr int kBackdropLow = 70;
constexpr int kBackdropHigh = 100;
constexpr int kPaperLow = 240;
constexpr int kInkHigh = 60;

struct PdfCase {
    const char* name;
    std::string title;
    std::vector<std::string> lines;
    std::string contentType;
    bool drawsText;
    friend void PrintTo(const PdfCase& pdf, std::ostream* os) { *os << pdf.name; }
};

class DocumentPdfTextTest : public testing::PlatformTest,
                            public ::testing::WithParamInterface<PdfCase> {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        stub = std::make_unique<testing::StubApi>();
        resources::registerMainStoryboard();
        presenter = std::make_shared<ui::ViewController>();
        window = ui::Window::make(ui::Screen::main().bounds());
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        viewer.reset();
        window.reset();
        presenter.reset();
        ui::Application::shared().reset();
        stub.reset();
        PlatformTest::TearDown();
    }

    void present(const std::string& address) {
        viewer = std::dynamic_pointer_cast<DocumentViewController>(
            ui::Storyboard::named("Main")->instantiateViewController("DocumentVC"));
        ASSERT_NE(viewer, nullptr);
        viewer->urlString = address;
        viewer->titleString = "Çiçeklenme Dönemi";
        presenter->presentViewController(viewer, true);
        advance(1s);
    }

    std::unique_ptr<testing::StubApi> stub;
    std::shared_ptr<ui::ViewController> presenter;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<DocumentViewController> viewer;
};

TEST_P(DocumentPdfTextTest, TextOfThePdfIsDrawnWhereThePdfPlacesIt) {
    const PdfCase& pdf = GetParam();
    stub->server().onPath("/docs/period.pdf",
                          Reply::bytes(devserver::demoPdf(pdf.title, pdf.lines), pdf.contentType));
    present(stub->rootAddress() + "/docs/period.pdf");
    ASSERT_TRUE(runUntil([&] { return !ui::ProgressHUD::HUDForView(viewer->view()); }));
    ASSERT_TRUE(viewer->lblUnavailable->isHidden()) << "the PDF loads";
    EXPECT_EQ(viewer->documentView->pdfPageCount(), 1);
    EXPECT_FALSE(viewer->webViewDocument->isRealized()) << "the web engine shows no PDF";

    const auto folder = std::filesystem::path(VLM_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    const std::string shot = (folder / (std::string("document_pdf_") + pdf.name + ".png")).string();
    const ui::Rect view = viewer->documentView->bounds();
    // The viewer draws its grey backdrop, then the white page on it.
    auto pageShows = [&] {
        return testing::grabWhenPainted(*viewer->documentView, shot) &&
               testing::greyShareOfPicture(shot, kBackdropLow, kBackdropHigh) > 0.02 &&
               testing::greyShareOfPicture(shot, kPaperLow, 255) > 0.3;
    };
    ASSERT_TRUE(runUntil(pageShows, 60s)) << "the PDF's page is drawn: " << shot;
    // The generated PDF writes its title and lines at the top of its page: glyphs there, none
    // in the lower half.
    const ui::Rect upper{0, 0, view.width, view.height / 2};
    const ui::Rect lower{0, view.height / 2, view.width, view.height / 2};
    EXPECT_EQ(testing::greyShareOfPicture(shot, 0, kInkHigh, upper) > 0.001, pdf.drawsText) << shot;
    EXPECT_EQ(testing::greyShareOfPicture(shot, 0, kInkHigh, lower), 0) << shot;
}

const std::vector<std::string> kPeriodLines{"Bu dönemde sulamaya dikkat edilmelidir.",
                                            "Yaprak biti görülürse ilaçlama yapılmalıdır.",
                                            "Gübreleme: dekara 20 kg."};

INSTANTIATE_TEST_SUITE_P(
    Pdfs, DocumentPdfTextTest,
    ::testing::Values(PdfCase{"WithText", "Çiçeklenme Dönemi", kPeriodLines, "application/pdf",
                              true},
                      PdfCase{"WithoutText", "", {}, "application/pdf", false},
                      PdfCase{"KnownByItsBytes", "Çiçeklenme Dönemi", kPeriodLines,
                              "application/octet-stream", true},
                      // letters the standard Latin-1 faces lack
                      PdfCase{"OnlyTurkishLetters", "ŞşĞğİıŞşĞğİı", {}, "application/pdf", true}),
    vlm::testing::CaseName{});

// A reply that says it is a PDF but does not open as one says so instead of a blank page.
TEST_F(DocumentPdfTextTest, BrokenPdfSaysUnavailable) {
    stub->server().onPath("/docs/period.pdf",
                          Reply::bytes("%PDF-1.4\nno objects follow", "application/pdf"));
    present(stub->rootAddress() + "/docs/period.pdf");
    ASSERT_TRUE(runUntil([&] { return !ui::ProgressHUD::HUDForView(viewer->view()); }, 30s));
    EXPECT_FALSE(viewer->lblUnavailable->isHidden());
    EXPECT_EQ(viewer->documentView->pdfPageCount(), 0);
}

// The PDF drawing is a library of its own, loaded with the first PDF: where it cannot be
// loaded, a PDF says it is unavailable, and the next document loads it again.
TEST_F(DocumentPdfTextTest, PdfWithoutItsLibrarySaysUnavailable) {
    struct BuildLibraryAgain {
        ~BuildLibraryAgain() { ui::setPdfLibraryForTesting(std::nullopt); }
    } restore;
    ui::setPdfLibraryForTesting(std::string(VLM_BUILD_DIR) + "/libvlm_no_such_pdf.so");
    stub->server().onPath(
        "/docs/period.pdf",
        Reply::bytes(devserver::demoPdf("Çiçeklenme Dönemi", kPeriodLines), "application/pdf"));
    present(stub->rootAddress() + "/docs/period.pdf");
    ASSERT_TRUE(runUntil([&] { return !ui::ProgressHUD::HUDForView(viewer->view()); }, 30s));
    EXPECT_FALSE(viewer->lblUnavailable->isHidden());
    EXPECT_EQ(viewer->documentView->pdfPageCount(), 0);

    ui::setPdfLibraryForTesting(std::nullopt);
    viewer->dismissViewController(false);
    present(stub->rootAddress() + "/docs/period.pdf");
    ASSERT_TRUE(runUntil([&] { return !ui::ProgressHUD::HUDForView(viewer->view()); }, 30s));
    EXPECT_TRUE(viewer->lblUnavailable->isHidden());
    EXPECT_EQ(viewer->documentView->pdfPageCount(), 1);
}

}  // namespace
}  // namespace vlm::farm
