#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "Velmorandi/api/stored_state.h"
#include "devserver/demo.h"
#include "devserver/faults.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/log.h"
#include "platform/net/http_client.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/progress_hud.h"
#include "tests/hostile/command_cases.h"
#include "tests/support/web_paint.h"

namespace vlm::testing::hostile {
namespace {

using namespace std::chrono_literals;
using devserver::Fault;

std::vector<CommandCase> everyCommand() {
    std::vector<CommandCase> all;
    for (auto area :
         {shellCommands, signInCommands, requestObjectCommands, accountCommands, catalogueCommands,
          seedCommands, cropCommands, homeCommands, farmCommands, fetchCommands, agridataCommands,
          qrCommands, questionCommands, contentCommands}) {
        auto cases = area();
        all.insert(all.end(), cases.begin(), cases.end());
    }
    return all;
}

bool mentionsCanary(const std::string& text) {
    return text.find(kCanaryToken) != std::string::npos ||
           text.find(kCanaryCode) != std::string::npos;
}

// How many faulted replies the table served, printed at the end of the run.
class ServedTally : public ::testing::Environment {
  public:
    static void add(std::size_t faults) {
        ++commands_;
        served_ += faults;
    }
    void TearDown() override {
        if (commands_ > 0)
            std::cout << "fault table: " << commands_ << " commands x "
                      << devserver::allFaults().size() << " faults (and the faults of their own), "
                      << served_ << " faulted replies served\n";
    }

  private:
    static inline std::size_t commands_ = 0;
    static inline std::size_t served_ = 0;
};

[[maybe_unused]] const auto* const kTally = ::testing::AddGlobalTestEnvironment(new ServedTally);

bool refusesCredential(Fault fault) {
    return fault == Fault::Unauthorized || fault == Fault::EmptyUnauthorized;
}

// Every command the app sends, through every fault of the stand-in, in one app per command:
// the faulted reply served, no crash, the overlay goes, the app stays usable, and the next
// normal reply is taken in. A refused token ends the session; the app then starts again
// signed in and is led back to where it sends the command.
class HostileServerTest : public HostileAppTest, public ::testing::WithParamInterface<CommandCase> {
  protected:
    void SetUp() override {
        HostileAppTest::SetUp();
        elsewhere_.start();
        devserver::installSignInDemo(api().server());
        if (GetParam().normalReply)
            api().on(GetParam().command, *GetParam().normalReply);
        if (GetParam().signedIn)
            storeSignedInUser(userRecord("farmer", {0, 1, 5}), kCanaryToken);
        foundation::clearLoggedLines();
        launch();
        if (GetParam().prepare)
            GetParam().prepare(*this);
    }

    void TearDown() override {
        elsewhere_.stop();
        HostileAppTest::TearDown();
    }

    // Ends what the client ends by itself only with time, on the run loop's clock: a stalled
    // reply after 60 s without progress, a dripping one at the request's deadline. A step is
    // repeated while a transfer is still open: progress the client hears late (a loaded
    // machine) restarts its 60 s.
    void letTimeEnd(Fault fault) {
        const bool stalls = fault == Fault::Stall || fault == Fault::HeadersThenDrip;
        if (!stalls && fault != Fault::Drip)
            return;
        const auto ended = [] { return net::HttpClient::openRequestCount() == 0; };
        const auto moreDripped = [&](std::size_t since) {
            return fault == Fault::Drip && api()->drippedBytes() > since + 2;
        };
        auto dripped = api()->drippedBytes();
        for (int step = 0; step < 8 && !ended(); ++step) {
            // A dripping reply moves on before the clock does; what dripped while the last
            // step waited counts.
            if (fault == Fault::Drip)
                runUntil([&] { return moreDripped(dripped); }, 2s);
            advance(stalls ? 61s : 50s);
            // A dripping reply goes on until its deadline: the next step starts as soon as
            // more of it arrives, rather than after the second this wait allows an ending.
            // A cut stalled reply ends within moments; one whose last byte the client heard
            // late in the step is moved on by the next step, not waited for.
            dripped = api()->drippedBytes();
            runUntil([&] { return ended() || moreDripped(dripped); }, stalls ? 200ms : 1s);
        }
    }

    bool settled() {
        const bool done = runUntil([] { return net::HttpClient::openRequestCount() == 0; });
        runPending();
        return done;
    }

    // The controllers presented over the root, innermost last.
    std::vector<std::shared_ptr<ui::ViewController>> presentedChain() const {
        std::vector<std::shared_ptr<ui::ViewController>> chain;
        for (auto next = presented(); next && chain.size() < 8;
             next = next->presentedViewController())
            chain.push_back(next);
        return chain;
    }

    bool overlayShown() const {
        if (ui::ProgressHUD::HUDForView(content()->view()))
            return true;
        for (const auto& shown : presentedChain())
            if (ui::ProgressHUD::HUDForView(shown->view()))
                return true;
        return false;
    }

    bool pageLoading() const {
        if (shownPageLoading(*content()->view()))
            return true;
        const auto chain = presentedChain();
        return std::any_of(chain.begin(), chain.end(),
                           [](const auto& shown) { return shownPageLoading(*shown->view()); });
    }

    void expectUsable() {
        ASSERT_TRUE(window());
        ASSERT_TRUE(content());
        advance(2s);  // an overlay may go a second after the reply
        ASSERT_TRUE(settled());
        // An overlay that waits for a page goes a moment after the page has loaded, on the
        // clock: real time passes only while a shown page still loads.
        for (int i = 0; i < 10 && overlayShown(); ++i) {
            runUntil([&] { return !overlayShown() || !pageLoading(); }, 1s);
            advance(1s);
        }
        EXPECT_EQ(ui::ProgressHUD::HUDForView(content()->view()), nullptr)
            << "the progress overlay stayed";
        for (int i = 0; i < 3 && !presentedChain().empty(); ++i) {
            const auto top = presentedChain().back();
            EXPECT_EQ(ui::ProgressHUD::HUDForView(top->view()), nullptr)
                << "the progress overlay stayed on a presented screen";
            auto alert = std::dynamic_pointer_cast<ui::AlertController>(top);
            if (!alert)
                break;
            alert->tapAction(alert->actions().front().title);
            settled();
        }
        for (const auto& shown : presentedChain())
            EXPECT_FALSE(std::dynamic_pointer_cast<ui::AlertController>(shown))
                << "an alert stayed";
    }

    // Reads the whole log of the step (it must not have overflowed what the log keeps), then
    // starts the next step's afresh.
    void expectNoSecretLogged() {
        const auto lines = foundation::loggedLines();
        EXPECT_LT(lines.size(), foundation::kKeptLogLines) << "the log of a step overflowed";
        for (const auto& line : lines)
            EXPECT_FALSE(mentionsCanary(line)) << "a secret reached the log";
        foundation::clearLoggedLines();
    }

    // Whether a request of the command carried the stored token and met a refusal.
    bool tokenRefused() {
        const std::string bearer = std::string("Bearer ") + kCanaryToken;
        for (const auto& request : api().requestsFor(GetParam().command)) {
            if (request.fault && refusesCredential(*request.fault) &&
                request.header("Authorization") == bearer)
                return true;
        }
        return false;
    }

    // A refused token ends the session here, as a sign-out does but without asking the
    // server (the sign-in screen, no token, no user record); the app then starts again.
    void expectSessionEndedWhenTokenRefused(Fault fault) {
        if (!refusesCredential(fault) || !tokenRefused())
            return;
        EXPECT_FALSE(api::isSignedIn());
        EXPECT_FALSE(foundation::Keychain::standard().stringForName(api::kTokenItem));
        EXPECT_EQ(topScreen(), "loginVC");
        if (GetParam().command != "farmer/logout") {
            EXPECT_TRUE(api().requestsFor("farmer/logout").empty())
                << "the refused session asked the server to sign out";
        }
        storeSignedInUser(userRecord("farmer", {0, 1, 5}), kCanaryToken);
        relaunch();
        if (GetParam().prepare)
            GetParam().prepare(*this);
    }

    void serveFault(Fault fault) {
        const auto& tested = GetParam();
        api().clearRequests();
        api()->setFault(tested.command, fault, elsewhere_.rootAddress());
        tested.send(*this);
        ASSERT_TRUE(runUntil([&] { return api()->faultServed(tested.command, fault); }))
            << "the faulted reply to " << tested.command << " was never served";
        api()->setFault(tested.command, Fault::None);
        letTimeEnd(fault);
        ASSERT_TRUE(settled()) << "a request never ended";
        expectUsable();
        expectNoSecretLogged();
        expectSessionEndedWhenTokenRefused(fault);
    }

    void expectNormalReplyTakenIn() {
        const auto& tested = GetParam();
        api().clearRequests();
        tested.send(*this);
        ASSERT_TRUE(runUntil([&] { return !api().requestsFor(tested.command).empty(); }))
            << "the app no longer sends " << tested.command;
        ASSERT_TRUE(settled());
        if (tested.tookNormalReply)
            EXPECT_TRUE(tested.tookNormalReply(*this)) << "the normal reply was not taken in";
        else
            ADD_FAILURE() << "the case does not tell how the app takes its normal reply in";
        expectUsable();
        expectNoSecretLogged();
    }

    devserver::Server elsewhere_;
};

TEST_P(HostileServerTest, EveryFaultIsSurvivedAndTheNextNormalReplyWorks) {
    std::size_t served = 0;
    auto faults = devserver::allFaults();
    faults.insert(faults.end(), GetParam().ownFaults.begin(), GetParam().ownFaults.end());
    for (const Fault fault : faults) {
        SCOPED_TRACE(devserver::faultName(fault));
        serveFault(fault);
        if (HasFatalFailure())
            return;
        ++served;
        expectNormalReplyTakenIn();
        if (HasFatalFailure())
            return;
    }
    ServedTally::add(served);
    for (const auto& request : elsewhere_.requests())
        EXPECT_FALSE(request.header("Authorization")) << "a credential left the API origin";
}

INSTANTIATE_TEST_SUITE_P(Table, HostileServerTest, ::testing::ValuesIn(everyCommand()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace vlm::testing::hostile
