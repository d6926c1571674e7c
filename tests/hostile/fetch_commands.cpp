#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/document_viewer_view_controller.h"
#include "Velmorandi/catalogue/spray_program_web_view_controller.h"
#include "Velmorandi/farm/document_view_controller.h"
#include "Velmorandi/farm/grant_doc_detail_view_controller.h"
#include "platform/media/image_loader.h"
#include "platform/ui/image_view.h"
#include "tests/hostile/command_cases.h"

// What the app fetches besides JSON: pictures through the image loader (a bitmap and a
// drawing) and pages shown in web view screens (the spray programme, a farm document, a grant
// document, a product document); the video the player streams is a row of the content
// commands. Each send asks for a fresh address (the loader keeps what it decoded), so every
// send reaches the stand-in.
namespace vlm::testing::hostile {

using devserver::Reply;

namespace {

constexpr const char* kPageText = "Buğday ilaçlama programı";

std::string fixture(const std::string& name) {
    std::ifstream file(std::string(VLM_TEST_FIXTURES) + "/images/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << "no fixture " << name;
    return {std::istreambuf_iterator<char>(file), {}};
}

// The address of path, different at each call.
std::string freshAddress(HostileAppTest& app, const std::string& path) {
    static std::atomic<int> sends{0};
    return app.api().rootAddress() + path + "?send=" + std::to_string(++sends);
}

// A picture loaded into an image view of the case, which took the normal reply in when it
// shows a picture.
CommandCase pictureCase(std::string name, std::string path, Reply normal) {
    auto view = std::make_shared<std::shared_ptr<ui::ImageView>>();
    return {std::move(name),
            path,
            std::move(normal),
            true,
            nullptr,
            [view, path](HostileAppTest& app) {
                *view = ui::ImageView::make({0, 0, 64, 64});
                media::ImageLoader::shared().loadImage(freshAddress(app, path), *view);
            },
            [view](HostileAppTest& app) {
                app.runUntil([&] { return !(*view)->image().isEmpty(); });
                return !(*view)->image().isEmpty();
            }};
}

std::shared_ptr<catalogue::SprayProgramWebViewController> programmePage(HostileAppTest& app) {
    return std::dynamic_pointer_cast<catalogue::SprayProgramWebViewController>(app.presented());
}

CommandCase programmePageCase() {
    const std::string path = "/programs/bugday.html";
    return {"ProgrammePage",
            path,
            Reply::html(200, std::string("<html><body><h1>") + kPageText + "</h1></body></html>"),
            true,
            nullptr,
            [path](HostileAppTest& app) {
                if (auto shown = programmePage(app)) {
                    shown->dismissViewController(false);
                    app.runPending();
                }
                auto& state = api::moduleState();
                state.webPageUrl = freshAddress(app, path);
                state.pageTitleOrDocumentUrl = "Buğday";
                ASSERT_TRUE(app.content());
                app.content()->topViewController()->presentViewController(
                    std::make_shared<catalogue::SprayProgramWebViewController>(), false);
            },
            [](HostileAppTest& app) {
                auto shown = programmePage(app);
                return shown && shownPageText(*shown->webView).find(kPageText) != std::string::npos;
            }};
}

// A page shown in a web view screen: the screen is made for a fresh address and presented
// over the content (the previous one dismissed first); the normal reply is taken in when
// the screen's web view shows the page's text.
struct PageScreen {
    std::function<std::shared_ptr<ui::ViewController>(const std::string& address)> make;
    std::function<ui::WebView*(ui::ViewController&)> webView;
};

CommandCase documentCase(std::string name, std::string path, PageScreen screen) {
    const std::string text = "Hububatta yaprak hastalıkları";
    return {std::move(name),
            path,
            Reply::html(200, std::string("<html><body><h1>") + text + "</h1></body></html>"),
            true,
            nullptr,
            [path, screen](HostileAppTest& app) {
                if (auto shown = app.presented()) {
                    shown->dismissViewController(false);
                    app.runPending();
                }
                ASSERT_TRUE(app.content());
                app.content()->topViewController()->presentViewController(
                    screen.make(freshAddress(app, path)), false);
            },
            [screen, text](HostileAppTest& app) {
                auto shown = app.presented();
                auto* page = shown ? screen.webView(*shown) : nullptr;
                return page && shownPageText(*page).find(text) != std::string::npos;
            }};
}

template <class Screen>
Screen* as(ui::ViewController& shown) {
    return dynamic_cast<Screen*>(&shown);
}

PageScreen farmDocument() {
    return {[](const std::string& address) {
                auto screen = std::make_shared<farm::DocumentViewController>();
                screen->urlString = address;
                screen->titleString = "Çiçeklenme dönemi";
                return screen;
            },
            [](ui::ViewController& shown) {
                auto* screen = as<farm::DocumentViewController>(shown);
                return screen ? screen->webViewDocument.get() : nullptr;
            }};
}

PageScreen grantDocument() {
    return {[](const std::string& address) {
                auto screen = std::make_shared<farm::GrantDocDetailViewController>();
                screen->dictGrantDoc = {{"AppendixA", address}, {"ConstantValue", "Ek-1"}};
                return screen;
            },
            [](ui::ViewController& shown) {
                auto* screen = as<farm::GrantDocDetailViewController>(shown);
                return screen ? screen->webViewDocument.get() : nullptr;
            }};
}

PageScreen productDocument() {
    return {[](const std::string& address) {
                api::moduleState().pageTitleOrDocumentUrl = address;
                api::moduleState().documentTitle = "Ürün Etiketi";
                return std::make_shared<catalogue::DocumentViewerViewController>();
            },
            [](ui::ViewController& shown) {
                auto* screen = as<catalogue::DocumentViewerViewController>(shown);
                return screen ? screen->webView.get() : nullptr;
            }};
}

}  // namespace

std::vector<CommandCase> fetchCommands() {
    std::vector<CommandCase> cases;
    cases.push_back(pictureCase("PictureBitmap", "/static/fetch/field.png",
                                Reply::bytes(fixture("red-6x4.png"), "image/png")));
    cases.push_back(pictureCase("PictureDrawing", "/static/fetch/sun.svg",
                                Reply::bytes(fixture("sun.svg"), "image/svg+xml")));
    cases.push_back(programmePageCase());
    cases.push_back(documentCase("FarmDocument", "/static/fetch/ciceklenme.html", farmDocument()));
    cases.push_back(documentCase("GrantDocument", "/static/fetch/ek-1.html", grantDocument()));
    cases.push_back(
        documentCase("ProductDocument", "/static/fetch/etiket.html", productDocument()));
    return cases;
}

}  // namespace vlm::testing::hostile
