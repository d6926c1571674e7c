#include <gtest/gtest.h>

#include "devserver/demo.h"
#include "devserver/faults.h"
#include "platform/foundation/log.h"
#include "platform/net/http_client.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/progress_hud.h"
#include "tests/hostile/command_cases.h"

namespace vlm::testing::hostile {
namespace {

using namespace std::chrono_literals;
using devserver::Fault;

std::vector<CommandCase> everyCommand() {
    std::vector<CommandCase> all;
    for (auto area :
         {shellCommands, signInCommands, requestObjectCommands, accountCommands, catalogueCommands,
          seedCommands, cropCommands, homeCommands, farmCommands, contentCommands}) {
        auto cases = area();
        all.insert(all.end(), cases.begin(), cases.end());
    }
    return all;
}

bool mentionsCanary(const std::string& text) {
    return text.find(kCanaryToken) != std::string::npos ||
           text.find(kCanaryCode) != std::string::npos;
}

// Every command the app sends, through every fault of the stand-in, in one app per command:
// no crash, the overlay goes, the app stays usable, and the next normal reply is taken in.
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

    bool sendAndAwaitArrival() {
        GetParam().send(*this);
        return runUntil([&] { return !api().requestsFor(GetParam().command).empty(); });
    }

    // Ends what the client ends by itself only with time, on the run loop's clock: a stalled
    // reply after 60 s without progress, a dripping one at the request's deadline. A step is
    // repeated while a transfer is still open: progress the client hears late (a loaded
    // machine) restarts its 60 s.
    void letTimeEnd(Fault fault) {
        if (fault != Fault::Stall && fault != Fault::Drip)
            return;
        for (int step = 0; step < 8 && net::HttpClient::openRequestCount() > 0; ++step) {
            if (fault == Fault::Drip) {
                const auto before = api()->drippedBytes();
                runUntil([&] { return api()->drippedBytes() > before + 2; }, 2s);
            }
            advance(fault == Fault::Stall ? 61s : 50s);
            runUntil([] { return net::HttpClient::openRequestCount() == 0; }, 1s);
        }
    }

    bool settled() {
        const bool done = runUntil([] { return net::HttpClient::openRequestCount() == 0; }, 30s);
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

    void expectUsable() {
        ASSERT_TRUE(window());
        ASSERT_TRUE(content());
        advance(2s);  // an overlay may go a second after the reply
        ASSERT_TRUE(settled());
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

    devserver::Server elsewhere_;
};

TEST_P(HostileServerTest, EveryFaultIsSurvivedAndTheNextNormalReplyWorks) {
    const auto& tested = GetParam();
    for (const Fault fault : devserver::allFaults()) {
        SCOPED_TRACE(devserver::faultName(fault));
        api().clearRequests();
        api()->setFault(tested.command, fault, elsewhere_.rootAddress());
        ASSERT_TRUE(sendAndAwaitArrival()) << "the app did not send " << tested.command;
        // The stand-in settles a request's reply (its fault) before it records the request.
        api()->setFault(tested.command, Fault::None);
        letTimeEnd(fault);
        ASSERT_TRUE(settled()) << "a request never ended";
        expectUsable();
        expectNoSecretLogged();

        api().clearRequests();
        ASSERT_TRUE(sendAndAwaitArrival()) << "the app no longer sends " << tested.command;
        ASSERT_TRUE(settled());
        if (tested.tookNormalReply) {
            EXPECT_TRUE(tested.tookNormalReply(*this)) << "the normal reply was not taken in";
        }
        expectUsable();
        expectNoSecretLogged();
    }
    for (const auto& request : elsewhere_.requests())
        EXPECT_FALSE(request.header("Authorization")) << "a credential left the API origin";
}

INSTANTIATE_TEST_SUITE_P(Table, HostileServerTest, ::testing::ValuesIn(everyCommand()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace vlm::testing::hostile
