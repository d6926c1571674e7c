#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"
#include "Velmorandi/api/stored_state.h"
#include "devserver/server.h"
#include "platform/ui/image.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"

namespace vlm::testing {

// What reached a request object's callbacks.
struct ContentOutcome {
    int successes = 0;
    int failures = 0;
    api::Json reply;
    bool done() const { return successes + failures > 0; }
};

// The request objects of the questions and surveys against a stub API, signed in with a
// recognisable token that tests print only masked.
class ContentRequestTest : public PlatformTest {
  protected:
    static constexpr const char* kToken = "tok-content-8d2f41";

    void SetUp() override {
        PlatformTest::SetUp();
        stub_ = std::make_unique<StubApi>();
    }
    void TearDown() override {
        stub_.reset();
        PlatformTest::TearDown();
    }
    StubApi& stub() { return *stub_; }
    void signIn() { ASSERT_TRUE(api::signIn({{"type", "farmer"}, {"token", kToken}}, nullptr)); }

    std::shared_ptr<ContentOutcome> sendAndWait(
        const std::function<void(api::Success, api::Failure)>& send) {
        auto outcome = std::make_shared<ContentOutcome>();
        send(
            [outcome](const api::Json& reply) {
                ++outcome->successes;
                outcome->reply = reply;
            },
            [outcome](const std::optional<api::Json>&) { ++outcome->failures; });
        EXPECT_TRUE(runUntil([&] { return outcome->done(); })) << "no callback ran";
        return outcome;
    }

    // The text with the token masked.
    static std::string masked(std::string text) {
        const std::string token = kToken;
        for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at))
            text.replace(at, token.size(), "<token>");
        return text;
    }

    // A small picture as JPEG bytes, made now.
    static std::string jpegPicture() {
        return ui::Image::filled({64, 48}, ui::Color::rgb255(120, 185, 48)).jpegData(0.5);
    }

  private:
    std::unique_ptr<StubApi> stub_;
};

}  // namespace vlm::testing
