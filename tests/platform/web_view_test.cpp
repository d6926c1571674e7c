
/*
 * Drives a web view through loads, scripts, taps, scrolling and grabs, and compares what the page,
 * the navigation delegate and a local stub server saw. Loads and script answers come on later
 * turns of the event loop, so tests start something, wait with runUntil, and then look. The
 * fixture's delegate records each question and outcome and decides whether a navigation may go on.
 * Two rules run through the tests: an address has to pass a gate before it is fetched, and HTML
 * given as text runs no script of its own and cannot move its page. To show that something did not
 * happen, a test first makes a script's round trip through the page.
 */
#include "platform/ui/web_view.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/ui/application.h"
#include "platform/ui/player_view_controller.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/startup_probe.h"
#include "platform/ui/window.h"
#include "tests/support/mouse.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"
#include "tests/support/web_paint.h"

namespace vlm::ui {
namespace {

using namespace std::chrono_literals;

// A screen's navigation delegate: records what the web view tells it and answers the
// policy questions as told (at once, or later through the kept handler).
class RecordingNavigation : public WebViewNavigationDelegate {
  public:
    int finished = 0;
    std::vector<std::string> failures;
    // What the view told, in order: "decide <url>", "finish", "fail".
    std::vector<std::string> events;
    // The full actions are kept beside the events, since the latter hold only the address and some
    // tests need the type of the navigation.
    std::vector<NavigationAction> actions;
    // Both this and answerLater are read at the moment the question comes, so a test sets them
    // before it starts the load.
    NavigationActionPolicy answer = NavigationActionPolicy::Allow;
    bool answerLater = false;
    // Empty until a question arrives with answerLater set, which is what tests wait for. A further
    // question replaces the handler kept before.
    std::function<void(NavigationActionPolicy)> keptHandler;

    void webViewDidFinishNavigation(WebView&) override {
        ++finished;
        events.push_back("finish");
    }
    void webViewDidFailNavigation(WebView&, const std::string& error) override {
        failures.push_back(error);
        events.push_back("fail");
    }
    void decidePolicyForNavigationAction(
        WebView&, const NavigationAction& action,
        std::function<void(NavigationActionPolicy)> decisionHandler) override {
        actions.push_back(action);
        events.push_back("decide " + action.url);
        if (answerLater) {
            keptHandler = std::move(decisionHandler);
        } else {
            decisionHandler(answer);
        }
    }
};

// What came back from one script. The separate flag tells an answer that has arrived from none
// yet, as both optionals are empty before it.
struct ScriptAnswer {
    bool arrived = false;
    std::optional<json::Json> result;
    std::optional<std::string> error;
};

class WebViewTest : public testing::PlatformTest {
  protected:
    // The delegate is set before any load, so the first policy question is recorded too. The web
    // view is in no window here; tests that tap, paint or scroll add one themselves.
    void SetUp() override {
        PlatformTest::SetUp();
        navigation = std::make_shared<RecordingNavigation>();
        webView = WebView::make({0, 0, 320, 480});
        webView->setNavigationDelegate(navigation);
    }
    void TearDown() override {
        Application::shared().reset();  // drops the key window of a test that showed one
        PlatformTest::TearDown();
    }

    void loadAndWait(const std::string& html) {
        // Finished navigations are counted from the present number, so the helper can be used
        // several times in a test without being satisfied by an earlier load. A failed ASSERT
        // leaves only this helper, not the test that called it.
        const int before = navigation->finished;
        webView->loadHTMLString(html);
        ASSERT_TRUE(runUntil([&] { return navigation->finished > before; }));
    }

    ScriptAnswer evaluate(const std::string& script) {
        // The answer is shared with the callback because that may still run after the wait has
        // timed out, when a local variable of this function would be gone.
        auto answer = std::make_shared<ScriptAnswer>();
        webView->evaluateJavaScript(script, [answer](const auto& result, const auto& error) {
            answer->arrived = true;
            answer->result = result;
            answer->error = error;
        });
        // An answer given inside the call would let callers come to depend on an order that a real
        // page round trip cannot keep. EXPECT is used because the function returns a value.
        EXPECT_FALSE(answer->arrived) << "answered inside the call";
        EXPECT_TRUE(runUntil([&] { return answer->arrived; }));
        return *answer;
    }

    std::shared_ptr<RecordingNavigation> navigation;
    std::shared_ptr<WebView> webView;
};

TEST_F(WebViewTest, HTMLStringLoadsAndReportsFinishedNavigation) {
    webView->loadHTMLString("<html><body><p id='t'>Merhaba dünya</p></body></html>");
    // Nothing may be reported before loadHTMLString has returned, so a caller can finish its own
    // setup first.
    EXPECT_EQ(navigation->finished, 0);
    ASSERT_TRUE(runUntil([&] { return navigation->finished == 1; }));
    EXPECT_TRUE(navigation->failures.empty());
    EXPECT_EQ(evaluate("document.getElementById('t').textContent").result,
              json::Json("Merhaba dünya"));
}

TEST_F(WebViewTest, ScriptAnswersScrollHeightAsNumber) {
    // The measuring views of the content pages are 1 point high: the page's own height
    // counts, not the view's.
    webView->setFrame({0, 0, 320, 1});
    loadAndWait("<html><body style='margin:0'><div style='height:300px'></div></body></html>");
    const ScriptAnswer height = evaluate("document.body.scrollHeight");
    ASSERT_TRUE(height.result.has_value());
    // The type is checked before the value, as a caller that measures pages needs a number and not
    // its text.
    ASSERT_TRUE(height.result->is_number());
    EXPECT_EQ(height.result->get<double>(), 300);
    EXPECT_EQ(evaluate("document.readyState").result, json::Json("complete"));
}

// A script that yields undefined has no value to hand over. The callback still comes, with an
// error and no result, so callers must not take the result for granted.
TEST_F(WebViewTest, ScriptWithoutValueAnswersWithError) {
    loadAndWait("<html><body></body></html>");
    const ScriptAnswer answer = evaluate("undefined");
    EXPECT_FALSE(answer.result.has_value());
    EXPECT_TRUE(answer.error.has_value());
}

TEST_F(WebViewTest, ScriptAnswerArrivesAfterWebViewWasDropped) {
    loadAndWait("<html><body></body></html>");
    auto answer = std::make_shared<ScriptAnswer>();
    // The callback captures only the shared answer and not the fixture's web view, which is
    // dropped while the script is still on its way.
    webView->evaluateJavaScript("1 + 2", [answer](const auto& result, const auto&) {
        answer->arrived = true;
        answer->result = result;
    });
    webView.reset();
    // A caller that waits for its script must not be left hanging when the view goes away; the
    // result itself arrives, not just an end.
    ASSERT_TRUE(runUntil([&] { return answer->arrived; }));
    EXPECT_EQ(answer->result, json::Json(3));
}

class WebViewRefusedAddressTest : public WebViewTest,
                                  public ::testing::WithParamInterface<std::string> {};

TEST_P(WebViewRefusedAddressTest, LoadRequestFailsOnLaterTurnWithoutLoading) {
    webView->loadRequest(GetParam());
    EXPECT_TRUE(navigation->failures.empty()) << "reported inside the call";
    // One turn is enough: a refused address never starts a load, and its failure is told once,
    // after loadRequest has returned. A screen can therefore handle it like any other failed load.
    runPending();
    ASSERT_EQ(navigation->failures.size(), 1u);
    EXPECT_EQ(navigation->finished, 0);
    EXPECT_FALSE(webView->isLoading());
}

// The list mixes schemes that are not web addresses with a plain http address on a host other than
// the loopback one used by the stub server.
INSTANTIATE_TEST_SUITE_P(Addresses, WebViewRefusedAddressTest,
                         ::testing::Values("file:///etc/passwd", "data:text/html,<p>hi</p>",
                                           "http://example.com/", "qrc:/page.html",
                                           "javascript:alert(1)", "tel:4440000", ""));

TEST_F(WebViewTest, TelephoneLinkReachesDelegateAndIsNeverLoaded) {
    // The tap needs a laid-out page in a shown window. With no margin and a link 100 high across
    // the full width, the point (20, 20) is sure to hit it.
    auto window = Window::make({0, 0, 320, 480});
    window->addSubview(webView);
    window->makeKeyAndVisible();
    loadAndWait(
        "<html><body style='margin:0'><a href='tel:4440000' style='display:block;"
        "height:100px'>Ara</a></body></html>");
    const std::string before = webView->url();
    webView->tapAt({20, 20});

    ASSERT_TRUE(runUntil([&] {
        return !navigation->actions.empty() && navigation->actions.back().url == "tel:4440000";
    }));
    // The type is what lets a delegate tell a link the user touched from a navigation the page
    // started.
    EXPECT_EQ(navigation->actions.back().type, NavigationAction::Type::LinkActivated);
    // A script's round trip through the page comes after whatever the tap set going.
    EXPECT_EQ(evaluate("document.URL").result, json::Json(before));
    EXPECT_EQ(webView->url(), before);
    // The count stays at the one load of the page itself, so the tap did not lead to a second
    // finished navigation.
    EXPECT_EQ(navigation->finished, 1);
}

TEST_F(WebViewTest, PageServedOnLoopbackLoads) {
    testing::StubApi stub;
    stub->onPath("/sayfa", devserver::Reply::html(
                               200, "<html><body><p id='t'>Kullanım Şartları</p></body></html>"));
    const std::string address = stub.rootAddress() + "/sayfa";

    webView->loadRequest(address);

    ASSERT_TRUE(runUntil([&] { return navigation->finished == 1; }));
    EXPECT_EQ(webView->url(), address);
    EXPECT_EQ(evaluate("document.getElementById('t').textContent").result,
              json::Json("Kullanım Şartları"));
    // The delegate was asked about this address before anything loaded, and the answer led to a
    // single request. A page fetched twice would show in the count.
    ASSERT_FALSE(navigation->actions.empty());
    EXPECT_EQ(navigation->actions.front().url, address);
    EXPECT_EQ(stub->requestsFor("/sayfa").size(), 1u);
}

TEST_F(WebViewTest, CancelledNavigationLoadsNothing) {
    testing::StubApi stub;
    stub->onPath("/sayfa", devserver::Reply::html(200, "<html></html>"));
    navigation->answer = NavigationActionPolicy::Cancel;

    webView->loadRequest(stub.rootAddress() + "/sayfa");

    // The recorded question proves that the load got as far as the delegate. Without this wait an
    // empty request list could just mean that nothing had begun.
    ASSERT_TRUE(runUntil([&] { return !navigation->actions.empty(); }));
    // A script's round trip through the page comes after the refused navigation.
    evaluate("1");
    EXPECT_TRUE(stub.requests().empty());
    EXPECT_EQ(navigation->finished, 0);
}

TEST_F(WebViewTest, DecisionGivenLaterStillLoadsThePage) {
    testing::StubApi stub;
    stub->onPath("/sayfa", devserver::Reply::html(200, "<html><body>Tamam</body></html>"));
    navigation->answerLater = true;

    webView->loadRequest(stub.rootAddress() + "/sayfa");
    // The load is now held up by the unanswered question. Calling the kept handler lets it go on
    // from there, without asking again and without a second request.
    ASSERT_TRUE(runUntil([&] { return navigation->keptHandler != nullptr; }));
    navigation->keptHandler(NavigationActionPolicy::Allow);

    ASSERT_TRUE(runUntil([&] { return navigation->finished == 1; }));
    EXPECT_EQ(navigation->actions.size(), 1u);
    EXPECT_EQ(stub->requestsFor("/sayfa").size(), 1u);
}

TEST_F(WebViewTest, PageCannotFetchAddressesFailingTheGate) {
    // The page is given as text and tries to pull in a local file as a frame and a picture from
    // another host.
    loadAndWait(
        "<html><body><iframe id='f' src='file:///etc/hostname'></iframe>"
        "<img id='i' src='http://example.com/x.png'></body></html>");
    // A picture that could not be loaded has a natural width of 0, so the page itself tells that
    // nothing came.
    EXPECT_EQ(evaluate("document.getElementById('i').naturalWidth").result, json::Json(0));
    // Other questions may be recorded, such as the one for the text page itself; what must not
    // appear is an address beginning with file:.
    for (const auto& action : navigation->actions) {
        EXPECT_NE(action.url.rfind("file:", 0), 0u) << "file frame reached the delegate";
    }
}

TEST_F(WebViewTest, ConsoleMessagesReachTheLogMasked) {
    testing::StubApi stub;
    // The page is served from an address because its script has to run, and scripts inside HTML
    // given as text do not.
    stub->onPath("/sayfa", devserver::Reply::html(200,
                                                  "<html><body><script>"
                                                  "console.log('?token=gizli123');"
                                                  "</script></body></html>"));
    webView->loadRequest(stub.rootAddress() + "/sayfa");
    // The console line reaches the log some time after the script has run. Only once it is there
    // does it mean anything that the value is missing.
    ASSERT_TRUE(runUntil([] {
        for (const auto& line : foundation::loggedLines()) {
            if (line.find("Web page console") != std::string::npos) {
                return true;
            }
        }
        return false;
    }));
    // Every logged line is searched, not just the console one, as the address or another message
    // could carry the value as well.
    for (const auto& line : foundation::loggedLines()) {
        EXPECT_EQ(line.find("gizli123"), std::string::npos) << line;
    }
}

// A web view kept in a hidden panel of a shown window, as the sign-in screen's terms are.
class WebViewInHiddenPanelTest : public WebViewTest {
  protected:
    void SetUp() override {
        WebViewTest::SetUp();
        window = Window::make({0, 0, 320, 480});
        panel = View::make({0, 0, 320, 480});
        // The panel is hidden before the window is shown, so the web view has never been visible
        // when a test begins.
        panel->setHidden(true);
        panel->addSubview(webView);
        window->addSubview(panel);
        window->makeKeyAndVisible();
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<View> panel;
};

TEST_F(WebViewInHiddenPanelTest, HiddenViewKeepsContentWithoutPageUntilShown) {
    webView->loadHTMLString("<html><body><p id='t'>Eski</p></body></html>");
    // The second text replaces the first while neither has a page yet. Only the last content needs
    // to be kept.
    webView->loadHTMLString("<html><body><p id='t'>Aydınlatma Metni</p></body></html>");
    runPending();
    // A web view that nobody sees builds no page, even after a turn of the loop. This is what
    // saves the cost of an engine page for panels that are never opened.
    EXPECT_FALSE(webView->isRealized());
    EXPECT_EQ(navigation->finished, 0);

    panel->setHidden(false);

    // The page comes into being inside setHidden on the panel, a superview, so a view has to
    // notice changes above it and not just its own flag.
    EXPECT_TRUE(webView->isRealized());
    ASSERT_TRUE(runUntil([&] { return navigation->finished == 1; }));
    EXPECT_EQ(evaluate("document.getElementById('t').textContent").result,
              json::Json("Aydınlatma Metni"));
    // One question and one finish: the text that was replaced never became a navigation.
    EXPECT_EQ(navigation->events, (std::vector<std::string>{"decide about:blank", "finish"}));
}

TEST_F(WebViewInHiddenPanelTest, ScriptOnNeverShownViewLoadsThePageAndAnswers) {
    webView->loadHTMLString("<html><body><p id='t'>Merhaba</p></body></html>");
    ASSERT_FALSE(webView->isRealized());

    // A script needs a page to run in, so asking for one realises the view although it stays
    // hidden. The sum does not depend on the content, which may finish loading later, hence the
    // wait below.
    const ScriptAnswer answer = evaluate("1 + 2");

    EXPECT_TRUE(webView->isRealized());
    EXPECT_EQ(answer.result, json::Json(3));
    ASSERT_TRUE(runUntil([&] { return navigation->finished == 1; }));
    EXPECT_EQ(evaluate("document.getElementById('t').textContent").result, json::Json("Merhaba"));
}

TEST_F(WebViewInHiddenPanelTest, WaitingForTheLoadOfAHiddenViewLoadsIt) {
    testing::StubApi stub;
    stub->onPath("/sayfa", devserver::Reply::html(200, "<html><body>Tamam</body></html>"));
    webView->loadRequest(stub.rootAddress() + "/sayfa");
    // The address can be read at once, before a page exists for it.
    EXPECT_EQ(webView->url(), stub.rootAddress() + "/sayfa");

    // Neither a script nor showing the panel sets off this load; waiting for isLoading to turn
    // false is enough. Were the view to stay unrealised, such a wait would never end.
    ASSERT_TRUE(runUntil([&] { return !webView->isLoading(); }));
    runPending();  // the finished navigation is told on the turn after the load

    EXPECT_EQ(navigation->finished, 1);
    EXPECT_EQ(stub->requestsFor("/sayfa").size(), 1u);
}

// A view outside any window is not treated like one in a hidden panel: its content loads without
// being asked, though not inside the call. The fixture's other tests rely on this when they load
// without a window.
TEST_F(WebViewTest, ViewInNoWindowLoadsOnTheNextTurn) {
    webView->loadHTMLString("<html><body></body></html>");
    EXPECT_FALSE(webView->isRealized());
    runPending();
    EXPECT_TRUE(webView->isRealized());
}

struct ScriptSetting {
    bool enabled;
    bool serverText;  // given as HTML text rather than loaded from an address
    // The title the page must end up with. The page's own script changes it, so it shows whether
    // that script ran.
    const char* title;
};

class WebViewScriptSettingTest : public WebViewTest,
                                 public ::testing::WithParamInterface<ScriptSetting> {};

TEST_P(WebViewScriptSettingTest, PageScriptRunsOnlyWhenEnabledAndTextRendersEither) {
    static const std::string page =
        "<html><head><title>Sunucu metni</title></head><body><p id='t'>Şartlar</p>"
        "<script>document.title = 'Betik çalıştı';</script></body></html>";
    testing::StubApi stub;
    stub->onPath("/sayfa", devserver::Reply::html(200, page));
    // The setting is made before the load, so it holds from the page's first script on.
    webView->setJavaScriptEnabled(GetParam().enabled);
    EXPECT_EQ(webView->javaScriptEnabled(), GetParam().enabled);
    if (GetParam().serverText)
        webView->loadHTMLString(page);
    else
        webView->loadRequest(stub.rootAddress() + "/sayfa");
    ASSERT_TRUE(runUntil([&] { return navigation->finished == 1; }));

    // These checks are scripts too, and they are answered even with page scripts off: the setting
    // governs what the page brings along, not what the application asks.
    EXPECT_EQ(evaluate("document.title").result, json::Json(GetParam().title));
    EXPECT_EQ(evaluate("document.getElementById('t').textContent").result, json::Json("Şartlar"));
    // A height above 0 shows that the text was laid out and is not merely present in the document.
    const auto height = evaluate("document.getElementById('t').offsetHeight").result;
    ASSERT_TRUE(height && height->is_number());
    EXPECT_GT(height->get<double>(), 0);
}

// The script runs in just one of the rows, an address with scripts enabled. Text given as HTML
// keeps its title even with the setting on.
INSTANTIATE_TEST_SUITE_P(Settings, WebViewScriptSettingTest,
                         ::testing::Values(ScriptSetting{true, false, "Betik çalıştı"},
                                           ScriptSetting{false, false, "Sunucu metni"},
                                           ScriptSetting{true, true, "Sunucu metni"}));

// Server text that tries to run, move its page or call home. "EVIL" stands for the
// stand-in host's root, an address the gate lets through: what stops the text is the rule
// for server text, not the gate.
struct HostileText {
    // Used as the name of the test case, so it must be unique and made of characters that a test
    // name may hold.
    const char* name;
    const char* html;
    bool navigatesWithoutScript;  // the engine asks to navigate even with script off
};

class WebViewServerTextTest : public WebViewTest,
                              public ::testing::WithParamInterface<HostileText> {
  protected:
    static std::string withAddress(std::string html, const std::string& root) {
        // The search starts from the beginning after each replacement. It ends because the address
        // put in does not itself contain the marker.
        for (auto at = html.find("EVIL"); at != std::string::npos; at = html.find("EVIL"))
            html.replace(at, 4, root);
        return html;
    }
    static bool refusalLogged(const std::string& path) {
        // Both parts must stand on the same line, so a refusal of some other address does not
        // count.
        for (const auto& line : foundation::loggedLines()) {
            if (line.find("server text may not navigate") != std::string::npos &&
                line.find(path) != std::string::npos)
                return true;
        }
        return false;
    }
};

TEST_P(WebViewServerTextTest, RunsNoScriptAndStaysOnItsText) {
    testing::StubApi stub;
    stub->onPath("/evil", devserver::Reply::html(200, "<html><title>Kötü</title></html>"));
    // The hostile part goes inside the head. Some parts close the head and open a body themselves;
    // an HTML parser then passes over the second pair of tags, so the page still forms one
    // document.
    webView->loadHTMLString(withAddress("<html><head><title>Sunucu metni</title>" +
                                            std::string(GetParam().html) +
                                            "</head><body><p>Metin</p></body></html>",
                                        stub.rootAddress()));
    ASSERT_TRUE(runUntil([&] { return navigation->finished == 1; }));
    // The address is taken after the text has loaded and compared again at the end, so a page that
    // moved in between is noticed.
    const std::string textAddress = webView->url();
    if (GetParam().navigatesWithoutScript) {
        // The wait ends on either outcome, a logged refusal or a request that got out. A failure
        // thus shows at the check of the requests below rather than as a timeout here. Texts that
        // need script have no such event to wait for.
        ASSERT_TRUE(runUntil(
            [&] { return refusalLogged("/evil") || !stub->requestsFor("/evil").empty(); }));
    }

    // The hostile scripts first set the title to 'ran', so an unchanged title means they never
    // started, not merely that their navigation failed.
    EXPECT_EQ(evaluate("document.title").result, json::Json("Sunucu metni"));
    EXPECT_EQ(webView->url(), textAddress);
    EXPECT_TRUE(stub->requestsFor("/evil").empty()) << stub.requestsAsText();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WebViewServerTextTest,
    ::testing::Values(
        HostileText{"MetaRefresh", "<meta http-equiv='refresh' content='0;url=EVIL/evil'>", true},
        HostileText{"SelfSubmittingForm",
                    "</head><body><form id='f' method='post' action='EVIL/evil'>"
                    "<input name='a' value='b'></form><script>document.title = 'ran';"
                    "document.getElementById('f').submit();</script>",
                    false},
        HostileText{"ScriptMovesThePage",
                    "<script>document.title = 'ran'; location.href = 'EVIL/evil';</script>", false},
        HostileText{"ScriptCallsHome",
                    "<script>document.title = 'ran'; new Image().src = 'EVIL/evil';</script>",
                    false},
        HostileText{"EventHandler",
                    "</head><body><img src='data:,' onerror=\"document.title = 'ran';"
                    "location.href = 'EVIL/evil'\">",
                    false}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Unlike a telephone number, this address would pass the gate. That it is not fetched is due to
// the rule for server text, although the delegate, which allows everything here, is still told of
// the tap.
TEST_F(WebViewTest, TappedLinkOfServerTextReachesDelegateAndIsNeverLoaded) {
    testing::StubApi stub;
    stub->onPath("/evil", devserver::Reply::html(200, "<html></html>"));
    auto window = Window::make({0, 0, 320, 480});
    window->addSubview(webView);
    window->makeKeyAndVisible();
    loadAndWait("<html><body style='margin:0'><a href='" + stub.rootAddress() +
                "/evil' style='display:block;height:100px'>Bağlantı</a></body></html>");
    const std::string before = webView->url();

    webView->tapAt({20, 20});

    // Loading the text has already recorded a question of its own, so the wait is for the link's
    // address and not for just any action.
    ASSERT_TRUE(runUntil([&] {
        return !navigation->actions.empty() &&
               navigation->actions.back().url == stub.rootAddress() + "/evil";
    }));
    EXPECT_EQ(navigation->actions.back().type, NavigationAction::Type::LinkActivated);
    evaluate("1");  // a round trip through the page comes after what the tap set going
    EXPECT_EQ(webView->url(), before);
    EXPECT_TRUE(stub->requestsFor("/evil").empty());
}

// Pictures, frames and style sheets of server text load only from addresses that pass the
// gate: with the API on loopback the stand-in's addresses pass, with an API elsewhere they
// do not.
class WebViewServerTextGateTest : public WebViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WebViewServerTextGateTest, SubresourcesLoadOnlyFromAddressesPassingTheGate) {
    const bool passes = GetParam();
    testing::StubApi stub;
    const std::string picture = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
    // Each kind of subresource gets its own path, so that the counts below can tell which of them
    // got through.
    stub->onPath("/pic.svg", devserver::Reply::bytes(picture, "image/svg+xml"));
    stub->onPath("/bg.svg", devserver::Reply::bytes(picture, "image/svg+xml"));
    stub->onPath("/frame", devserver::Reply::html(200, "<html><body>çerçeve</body></html>"));
    stub->onPath("/style.css", devserver::Reply::bytes("p { color: red; }", "text/css"));
    // The base address is changed before the text is loaded, so the four addresses are judged
    // against it. The stub keeps listening either way, which lets it see a request that should not
    // have been made.
    if (!passes)
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey,
                                                "https://api.velmorandi.invalid/api");
    const std::string root = stub.rootAddress();

    loadAndWait("<html><head><link rel='stylesheet' href='" + root +
                "/style.css'></head><body><img src='" + root + "/pic.svg'><iframe src='" + root +
                "/frame'></iframe><div style=\"width:8px;height:8px;background:url('" + root +
                "/bg.svg')\"></div></body></html>");

    // Once the navigation has finished, each path must have been fetched exactly once or not at
    // all. The path in the message names the kind that failed.
    for (const char* path : {"/pic.svg", "/bg.svg", "/frame", "/style.css"})
        EXPECT_EQ(stub->requestsFor(path).size(), passes ? 1u : 0u) << path;
}

INSTANTIATE_TEST_SUITE_P(Gate, WebViewServerTextGateTest, ::testing::Bool());

// A grab of the window shows the page in its place once it has painted, under what lies
// above it: a white page whose upper half is black, half covered by a white view.
TEST_F(WebViewTest, WindowGrabShowsThePageOnceItHasPainted) {
    auto window = Window::make({0, 0, 320, 480});
    window->addSubview(webView);
    auto cover = View::make({0, 0, 160, 480});
    cover->setBackgroundColor(Color::whiteColor());
    // The cover is added after the web view and so lies above it, over the left half of the
    // window.
    window->addSubview(cover);
    window->makeKeyAndVisible();
    webView->loadHTMLString(
        "<html><body style='margin:0;background:#fff'>"
        "<div style='height:240px;background:#000'></div></body></html>");
    bool painted = false;
    webView->whenPainted([&painted] { painted = true; });
    // The callback is not run inside the call, and it comes only when the page has been drawn. A
    // grab taken before that could miss the page.
    EXPECT_FALSE(painted);

    ASSERT_TRUE(runUntil([&] { return painted; }));
    EXPECT_EQ(navigation->finished, 1);
    const std::string shot = dataFolder() + "/window.png";
    ASSERT_TRUE(window->grabToFile(shot));
    // The right half shows the page alone: 240 of its 480 rows are black, a share of 0.5, with
    // 0.05 allowed for the edge. In the left half the white cover hides the black, so the share
    // there is 0.
    EXPECT_NEAR(testing::darkShareOfPicture(shot, Rect{160, 0, 160, 480}), 0.5, 0.05) << shot;
    EXPECT_EQ(testing::darkShareOfPicture(shot, Rect{0, 0, 160, 480}), 0)
        << "the cover stays on top";
}

// A view that is not on screen may never paint. The callback comes on the next turn all the same,
// so that a caller waiting for it is not stuck.
TEST_F(WebViewTest, WhenPaintedOfAViewNotOnScreenComesOnTheNextTurn) {
    webView->loadHTMLString("<html><body></body></html>");
    bool painted = false;
    webView->whenPainted([&painted] { painted = true; });
    EXPECT_FALSE(painted);
    runPending();
    EXPECT_TRUE(painted);
}

// A page bounces at its ends unless its view was told not to; the page itself tells.
TEST_F(WebViewTest, ScrollBouncesReachesThePage) {
    const std::string page = "<html><body><div style='height:3000px'></div></body></html>";
    // Two values are joined, those of the root element and of the body, since the setting has to
    // reach both.
    const std::string overscroll =
        "getComputedStyle(document.documentElement).overscrollBehaviorY + ' ' + "
        "getComputedStyle(document.body).overscrollBehaviorY";
    loadAndWait(page);
    EXPECT_EQ(evaluate(overscroll).result, json::Json("auto auto"));

    webView->setScrollBounces(false);
    // The page is loaded again after the change, so the check covers a document that starts out
    // with the setting.
    loadAndWait(page);
    EXPECT_EQ(evaluate(overscroll).result, json::Json("none none"));
}

// A page taller than its view scrolls, and no scroll bar takes any of the view's width.
TEST_F(WebViewTest, TallPageScrollsWithoutAScrollBar) {
    auto window = Window::make({0, 0, 320, 480});
    window->addSubview(webView);
    window->makeKeyAndVisible();
    loadAndWait("<html><body><div style='height:3000px'></div></body></html>");

    // The inner width counts a scroll bar and the client width does not, so their difference is
    // the width the bar takes.
    EXPECT_EQ(evaluate("window.innerWidth - document.documentElement.clientWidth").result,
              json::Json(0));
    // The script's last expression is its answer. Reading 500 back shows that the page really
    // moved and was not just kept from showing a bar.
    EXPECT_EQ(evaluate("window.scrollTo(0, 500); window.scrollY").result, json::Json(500));
}

// The web engine's helper processes this process started that run now: with the sandbox
// off, its renderer alone.
int runningRenderers() {
    return currentProcessMemory().webEngineProcesses;
}

// The full-screen player covers every page: the renderer kept for the next web view ends
// while it shows and starts again a second after it has gone, and pages load as before.
TEST_F(WebViewTest, PlayerScreenLetsTheKeptRendererGoUntilItCloses) {
    auto root = std::make_shared<ViewController>();
    auto window = Window::make({0, 0, 320, 480});
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // No page has been loaded at this point; the engine is started ahead of need, which gives the
    // one renderer counted next. The fixture's web view adds none, as it has no content yet.
    WebView::startEngineWhenIdle();
    ASSERT_TRUE(runUntil([] { return runningRenderers() == 1; }));

    root->presentViewController(PlayerViewController::make(), false, nullptr);
    // A process takes time to end or to start, so the count is waited for here and after the
    // dismissal instead of being read once.
    EXPECT_TRUE(runUntil([] { return runningRenderers() == 0; }));

    root->dismissViewController(false, nullptr);
    // The restart hangs on a timer that begins when the player goes, so the test clock has to be
    // moved on before a new process can be expected.
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(runUntil([] { return runningRenderers() == 1; }));
    root->view()->addSubview(webView);
    loadAndWait("<html><body><p id='t'>Merhaba</p></body></html>");
    EXPECT_EQ(evaluate("document.getElementById('t').textContent").result, json::Json("Merhaba"));
    // Still one: the web view took over the renderer that was kept ready and did not start a
    // second.
    EXPECT_EQ(runningRenderers(), 1);
}

// A page laid into a scrolled screen at its whole height has nothing to scroll: the wheel
// over it moves the screen. A longer page scrolls itself and the screen stays.
class WebViewInScrolledScreenTest : public WebViewTest,
                                    public ::testing::WithParamInterface<bool> {};

TEST_P(WebViewInScrolledScreenTest, WheelOverAPageThatFitsMovesTheScreen) {
    const bool pageFits = GetParam();
    auto window = Window::make({0, 0, 320, 480});
    auto screen = ScrollView::make({0, 0, 320, 480});
    // The content is 1500 high in a view of 480, so the screen has room to move and would do so if
    // the wheel reached it.
    screen->setContentSize({320, 1500});
    // The web view is 200 high. A page of 100 therefore fits, and one of 3000 has to scroll.
    webView->setFrame({0, 100, 320, 200});
    screen->addSubview(webView);
    window->addSubview(screen);
    window->makeKeyAndVisible();
    loadAndWait(std::string("<html><body style='margin:0'><div style='height:") +
                (pageFits ? "100" : "3000") + "px'></div></body></html>");
    bool painted = false;
    webView->whenPainted([&painted] { painted = true; });
    // The wheel is turned only after the page has painted, because whether it fits is not known
    // before it is laid out.
    ASSERT_TRUE(runUntil([&] { return painted; }));

    testing::Mouse(*webView).wheel({100, 100}, 2);

    if (pageFits) {
        EXPECT_GT(screen->contentOffset().y, 0);
    } else {
        // The page scrolls in its own time, so its position is asked for until it has changed;
        // each try is a script of its own. After that the screen's offset can be trusted to show
        // that it stayed.
        EXPECT_TRUE(runUntil([&] { return evaluate("window.scrollY").result != json::Json(0); }));
        EXPECT_EQ(screen->contentOffset().y, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, WebViewInScrolledScreenTest, ::testing::Bool());

// A page whose text would scroll sideways; held to the view's width it breaks and clips
// instead, page scripts off as for the terms texts.
class WebViewContentWidthTest : public WebViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WebViewContentWidthTest, ContentWidthOfTheViewStopsSidewaysScrolling) {
    const bool held = GetParam();
    auto window = Window::make({0, 0, 320, 480});
    window->addSubview(webView);
    window->makeKeyAndVisible();
    // With page scripts off, holding the width must work without help from scripts in the page.
    // The measurements below are made by the application and still get their answers.
    webView->setJavaScriptEnabled(false);
    // A word of 600 letters offers no place to break, and text in a pre element does not wrap by
    // default, so both run far past the width of 320.
    loadAndWait("<html><body><p>" + std::string(600, 'w') + "</p><pre>" + std::string(300, 'p') +
                "</pre></body></html>");
    // Only the width is held to the view's; the height is handed back as it was, so the page can
    // still be scrolled up and down.
    if (held)
        webView->setContentSize({webView->frame().width, webView->contentSize().height});

    const auto scrolls = evaluate("document.documentElement.scrollWidth > window.innerWidth");
    // The case that is not held must scroll sideways. It proves that the text is wide enough for
    // the held case to mean something.
    EXPECT_EQ(scrolls.result, json::Json(!held));
    if (held) {
        EXPECT_LE(webView->contentSize().width, webView->frame().width);
        // Another page is loaded without setting the size again: the width is a property of the
        // view, not of the document that was shown when it was set.
        loadAndWait("<html><body><p>" + std::string(900, 'n') + "</p></body></html>");
        EXPECT_EQ(evaluate("document.documentElement.scrollWidth > window.innerWidth").result,
                  json::Json(false))
            << "the next load is held too";
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, WebViewContentWidthTest, ::testing::Bool());

}  // namespace
}  // namespace vlm::ui
