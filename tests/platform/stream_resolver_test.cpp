#include "platform/media/stream_resolver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/bundle.h"
#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"

namespace vlm::media {
namespace {

struct ThumbnailCase {
    const char* name;
    const char* id;
    const char* path;  // after the video host; "" for no thumbnail
};

// Inside vlm::media, testing:: finds this project's vlm::testing; GoogleTest's own names need the
// leading ::.
class ThumbnailAddressTest : public testing::PlatformTest,
                             public ::testing::WithParamInterface<ThumbnailCase> {};

TEST_P(ThumbnailAddressTest, IdsOfTheServiceAlphabetOnlyGetAThumbnail) {
    foundation::Bundle::main().setInfoValue(foundation::kVideoHostKey, "https://img.video.test");
    // A refused id must give an empty address, not the bare host.
    const std::string expected = *GetParam().path == '\0'
                                     ? std::string()
                                     : std::string("https://img.video.test") + GetParam().path;
    EXPECT_EQ(thumbnailAddress(GetParam().id), expected);
    // The id check and the address have to agree: an id is valid exactly when it gets a thumbnail.
    EXPECT_EQ(isVideoId(GetParam().id), !expected.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbnailAddressTest,
    ::testing::Values(ThumbnailCase{"Plain", "abc", "/vi/abc/0.jpg"},
                      ThumbnailCase{"DashAndUnderscore", "a-B_9", "/vi/a-B_9/0.jpg"},
                      ThumbnailCase{"Empty", "", ""}, ThumbnailCase{"PathStep", "../admin", ""},
                      ThumbnailCase{"Slash", "abc/def", ""}, ThumbnailCase{"Query", "abc?x=1", ""},
                      ThumbnailCase{"Space", "ab c", ""}, ThumbnailCase{"NonAscii", "çay", ""}),
    testing::CaseName{});

class StreamResolverTest : public testing::PlatformTest {
  protected:
    // The stand-in points the bundle's hosts at itself, after the fixture has reset them.
    void SetUp() override {
        PlatformTest::SetUp();
        stubApi = std::make_unique<testing::StubApi>();
    }
    void TearDown() override {
        // The server goes before the base fixture takes down what lies under it.
        stubApi.reset();
        PlatformTest::TearDown();
    }

    // Resolves id and waits for the answer.
    std::optional<VideoRecord> resolve(const std::string& id) {
        // Tracked apart from the answer, because an empty answer is a real result and could not be
        // told from one that has not come yet.
        bool answered = false;
        std::optional<VideoRecord> answer;
        resolveVideo(id, [&](const std::optional<VideoRecord>& record) {
            answered = true;
            answer = record;
        });
        EXPECT_FALSE(answered) << "answered inside the call";
        EXPECT_TRUE(runUntil([&] { return answered; }));
        return answer;
    }

    std::unique_ptr<testing::StubApi> stubApi;
};

TEST_F(StreamResolverTest, AnswersTheStreamsByQualityLeavingOutOtherValues) {
    (*stubApi)->onPath(
        "/streams/abc-1",
        devserver::Reply::json(
            200,
            {{"streams",
              {{"22", "https://v.test/720.mp4"}, {"18", "https://v.test/360.mp4"}, {"36", 42}}}}));
    const auto record = resolve("abc-1");
    ASSERT_TRUE(record);
    // The entry "36" holds a number where an address belongs and is left out. The map sorts its
    // keys, so "18" comes before "22" although the reply has them the other way round.
    EXPECT_EQ(record->streamURLs,
              (std::map<std::string, std::string>{{"18", "https://v.test/360.mp4"},
                                                  {"22", "https://v.test/720.mp4"}}));
    EXPECT_EQ(stubApi->requestsAsText(), "GET /streams/abc-1\n");
}

TEST_F(StreamResolverTest, AnswersNothingForFailuresAndForeignIdsWithoutAsking) {
    (*stubApi)->onPath("/streams/missing", devserver::Reply::json(404, {{"error", "yok"}}));
    (*stubApi)->onPath("/streams/empty",
                       devserver::Reply::json(200, {{"streams", devserver::Json::object()}}));
    (*stubApi)->onPath("/streams/page", devserver::Reply::html(200, "<html></html>"));
    (*stubApi)->onPath("/streams/dropped", devserver::Reply::dropped());
    // Covers an error status, a reply without streams, a page that is not JSON and a broken
    // connection; all come back as the same empty answer.
    for (const char* id : {"missing", "empty", "page", "dropped"})
        EXPECT_FALSE(resolve(id)) << id;
    // The lookups above did reach the server, so their requests are wiped before checking that the
    // next one sends none.
    stubApi->clearRequests();
    // The id would lead to a path the server knows if it were sent. It is refused beforehand, and
    // the refusal still arrives on a later turn, as the helper insists.
    EXPECT_FALSE(resolve("../streams/missing"));
    EXPECT_EQ(stubApi->requestsAsText(), "");
}

}  // namespace
}  // namespace vlm::media
