/*
 * Sends multipart forms to a stub server and compares what it received with what was put in, then
 * makes thumbnails from video files on disk. Both kinds of work finish through callbacks, so the
 * tests pump the run loop until a result is there. Files written for a test are remembered by the
 * fixture and removed when it ends, whether or not the test passed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "devserver/demo.h"
#include "platform/media/video_thumbnail.h"
#include "platform/net/http_client.h"
#include "platform/net/multipart.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;

class MultipartUploadTest : public PlatformTest {
  protected:
    // The stream is a temporary that closes at the end of its statement, so the bytes are flushed
    // before the path is returned and read by anyone else.
    std::string writeFile(const std::string& name, const std::string& bytes) {
        const auto path = std::filesystem::temp_directory_path() / ("vlm-multipart-" + name);
        std::ofstream(path, std::ios::binary) << bytes;
        written_.push_back(path);
        return path.string();
    }
    void TearDown() override {
        for (const auto& path : written_)
            std::filesystem::remove(path);
        PlatformTest::TearDown();
    }
    // Turns the callback into a return value by running the loop until it has been called. After
    // 60 seconds without an answer the result is empty, which is why callers assert on it before
    // looking inside.
    std::optional<net::HttpResponse> send(net::HttpRequest request) {
        std::optional<net::HttpResponse> response;
        net::HttpClient::send(std::move(request),
                              [&](const net::HttpResponse& r) { response = r; });
        EXPECT_TRUE(runUntil([&] { return response.has_value(); }, 60s));
        return response;
    }
    std::vector<std::filesystem::path> written_;
};

TEST_F(MultipartUploadTest, FilePartStreamsFromDiskInOrderWithProgress) {
    StubApi stub;
    stub->onPath("/omr/upload/", devserver::Reply::json(200, {{"status", 200}}));
    // The length is 3145745 bytes, 17 past a round 3 MiB, so the last piece read from disk is
    // unlikely to be a full one. Multiplying by 13 steps through all 256 byte values before
    // repeating, so zeros and line ends are in the content too.
    std::string video(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < video.size(); ++i)
        video[i] = static_cast<char>(i * 13);
    net::MultipartForm form;
    // The part named with index 1 comes before the one with index 0, so the checks below can tell
    // form order from order by name.
    form.parts = {
        net::FormPart::field("do", "subject/message/send"),
        net::FormPart::data("upload[1]", "photo.jpg", "image/jpeg", "jpeg-bytes"),
        net::FormPart::file("upload[0]", "video.mp4", "video/mp4", writeFile("v.mp4", video))};
    net::HttpRequest request;
    request.method = "POST";
    request.url = stub.rootAddress() + "/omr/upload/";
    request.form = std::make_shared<const net::MultipartForm>(form);
    std::int64_t lastSent = 0;
    std::int64_t total = 0;
    request.uploadProgress = [&](std::int64_t sent, std::int64_t all) {
        EXPECT_GE(sent, lastSent);
        lastSent = sent;
        total = all;
    };
    const auto response = send(std::move(request));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    // The progress total counts the whole body, with the other parts and the multipart framing, so
    // it must exceed the video alone.
    EXPECT_GT(total, static_cast<std::int64_t>(video.size()));
    EXPECT_EQ(lastSent, total);
    const auto received = stub.requests();
    ASSERT_EQ(received.size(), 1u);
    ASSERT_EQ(received[0].formFields.size(), 1u);
    ASSERT_EQ(received[0].files.size(), 2u);
    EXPECT_EQ(received[0].files[0].name, "upload[1]");
    EXPECT_EQ(received[0].files[1].name, "upload[0]");
    EXPECT_EQ(received[0].files[1].contentType, "video/mp4");
    EXPECT_EQ(received[0].files[1].bytes, video);
}

TEST_F(MultipartUploadTest, UnreadableFilePartAndRefusedAddressFailWithoutSending) {
    StubApi stub;
    net::MultipartForm form;
    form.parts = {net::FormPart::file("upload[0]", "video.mp4", "video/mp4", "/nonexistent/v.mp4")};
    EXPECT_FALSE(net::filePartsReadable(form));
    net::HttpRequest request;
    request.method = "POST";
    request.url = stub.rootAddress() + "/omr/upload/";
    request.form = std::make_shared<const net::MultipartForm>(form);
    // The request is passed by copy here, which leaves it usable for the second attempt with
    // another address.
    auto response = send(request);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->transportError);
    request.url = "file:///etc/passwd";
    response = send(request);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->transportError);
    EXPECT_TRUE(stub.requests().empty());
}

TEST_F(MultipartUploadTest, VideoThumbnailIsAFrameOrNothing) {
    const std::string& video = devserver::shortDemoVideo();
    for (const auto& [file, expectsFrame] :
         {std::pair{writeFile("demo.avi", video), true},
          std::pair{writeFile("broken.mp4", std::string(2048, 'x')), false},
          std::pair{std::string("/nonexistent/none.mp4"), false}}) {
        SCOPED_TRACE(file);
        // The outer optional tells whether the completion ran, the inner one whether it brought a
        // frame. For the broken file the outer has a value and the inner is empty, so waiting on
        // the outer ends in both cases.
        std::optional<std::optional<ui::Image>> result;
        media::makeVideoThumbnail(file, [&](std::optional<ui::Image> image) { result = image; });
        EXPECT_FALSE(result) << "the completion ran inside the call";
        ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 60s));
        EXPECT_EQ(result->has_value(), expectsFrame);
        if (expectsFrame) {
            EXPECT_FALSE((*result)->isEmpty());
            // Encoding the frame as JPEG and reading it back shows that it holds usable pixels.
            EXPECT_FALSE(ui::Image::fromData((*result)->jpegData(0.5)).isEmpty());
        }
    }
}

}  // namespace
}  // namespace vlm::testing
