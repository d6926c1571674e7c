/*
 * Sends question and survey requests to a stub API and compares what arrived with the expected
 * text: method, path, parameters, body and upload parts. A request object is filled field by field
 * and sent with one call, sendAndWait holds the test until a callback has run, and only then is
 * the stub's record read. Signed-in tests mask the token before comparing. The last group answers
 * the first send with a redirect and checks whether it is sent again, and in what form.
 */
#include <atomic>
#include <filesystem>
#include <fstream>

#include "Velmorandi/content/game_request.h"
#include "Velmorandi/content/message_request.h"
#include "tests/content/content_test_support.h"

namespace vlm::testing {
namespace {

using content::GameRequest;
using content::MessageRequest;
using devserver::Reply;

// One line for a request, such as "GET /api?do=surveys&ptoken=1". The question mark comes only
// with a first parameter, and a body follows after a space.
std::string queryText(const devserver::Request& request) {
    std::string text = request.method + " " + request.path;
    char separator = '?';
    for (const auto& [key, value] : request.query) {
        text += separator + key + "=" + value;
        separator = '&';
    }
    if (!request.body.empty())
        text += " " + request.body;
    return text;
}

// Lists the fields first and then the files, so it shows the order within each kind but not how
// the two were mixed in the body. Each entry ends with a space, which is why the expected texts do
// too. File contents are left out and compared separately.
std::string formText(const devserver::Request& request) {
    std::string text;
    for (const auto& [name, value] : request.formFields)
        text += name + "=" + value + " ";
    for (const auto& file : request.files)
        text += "[" + file.name + " " + file.fileName + " " + file.contentType + "] ";
    return text;
}

class MessageRequestTest : public ContentRequestTest {
  protected:
    std::string writeFile(const std::string& name, const std::string& bytes) {
        const auto path =
            std::filesystem::temp_directory_path() /
            ("vlm-msg-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + name);
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the path is used.
        std::ofstream(path, std::ios::binary) << bytes;
        written_.push_back(path);
        return path.string();
    }
    void TearDown() override {
        // Removing a file that is already gone is no error here, it just returns false.
        for (const auto& path : written_)
            std::filesystem::remove(path);
        ContentRequestTest::TearDown();
    }
    std::vector<std::filesystem::path> written_;
};

TEST_F(MessageRequestTest, CommandsGoToTheCommandAddressWithParametersInKeyOrder) {
    signIn();
    stub().on("subjects", Reply::envelope({{"subjects", api::Json::array()}}));
    stub().on("subject/add", Reply::envelope({{"subject", {{"id", 9}}}}));
    // The request object is local and ends when this function returns, before sendAndWait begins
    // to wait. A send must therefore not need the object until its reply comes.
    sendAndWait([](api::Success s, api::Failure f) {
        MessageRequest request;
        request.doParam = "subjects";
        request.pageToken = true;
        request.requestData(std::move(s), std::move(f));
    });
    sendAndWait([](api::Success s, api::Failure f) {
        MessageRequest request;
        request.doParam = "subject/add";
        request.questionSubject = "";
        request.questionDescription = "Yapraklar sarardı";
        request.createSubject(std::move(s), std::move(f));
    });
    const auto requests = stub().requests();
    ASSERT_EQ(requests.size(), 2u);
    // The GET has everything in its query, with pageToken as ptoken=1. The POST has only the
    // command there and the rest in its JSON body, where an empty title is sent as "" and not
    // dropped.
    EXPECT_EQ(masked(queryText(requests[0])), "GET /api/?do=subjects&bearer=<token>&ptoken=1");
    EXPECT_EQ(masked(queryText(requests[1])),
              "POST /api/?do=subject/add {\"title\":\"\",\"description\":\"Yapraklar "
              "sarardı\",\"bearer\":\"<token>\"}");
    EXPECT_EQ(requests[1].header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(masked(requests[1].header("Authorization").value_or("")), "Bearer <token>");
}

// What the upload sends, by what was picked.
struct UploadCase {
    std::string name;
    // Without a value the upload is treated as a video.
    std::optional<std::string> fileType;
    // Adds a picture to a video; a photo has its picture in any case.
    bool thumbnail;
    bool videoFile;            // a readable video file (else a path that cannot be read)
    std::string expectedForm;  // empty: nothing may reach the server
};

class UploadPartsTest : public MessageRequestTest,
                        public ::testing::WithParamInterface<UploadCase> {};

TEST_P(UploadPartsTest, PartsGoInOrderWithTheVideoStreamedFromItsFile) {
    const auto& tested = GetParam();
    signIn();
    stub().on("subject/message/send", Reply::envelope(nullptr));
    const std::string picture = jpegPicture();
    // 300 * 1024 = 307200 equal bytes: only their number and their unchanged arrival matter.
    const std::string video(300 * 1024, 'v');
    MessageRequest request;
    request.doParam = "subject/messages";  // ignored by the upload
    request.subjectID = "42";
    request.objectID = "7";
    request.fileType = tested.fileType;
    // The same field holds the picture of a photo and the thumbnail of a video; fileType decides
    // which it is.
    if (tested.thumbnail || tested.fileType == "image")
        request.mediaData = picture;
    // A photo gets the unreadable path too and must still succeed, which shows that the path plays
    // no part for an image.
    request.mediaURL = tested.videoFile ? writeFile("video.mp4", video)
                                        : std::string("/nonexistent/velmorandi/video.mp4");
    const auto outcome = sendAndWait(
        [&](api::Success s, api::Failure f) { request.sendMedia(std::move(s), std::move(f)); });
    const auto received = stub().requests();
    // An unreadable video must fail before anything is sent: one failure callback and no request,
    // not even one with the thumbnail alone.
    if (tested.expectedForm.empty()) {
        EXPECT_EQ(outcome->failures, 1);
        EXPECT_TRUE(received.empty());
        return;
    }
    EXPECT_EQ(outcome->successes, 1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/omr/upload/");
    EXPECT_EQ(masked(formText(received[0])), tested.expectedForm);
    EXPECT_EQ(masked(received[0].header("Authorization").value_or("")), "Bearer <token>");
    for (const auto& file : received[0].files) {
        // A picture only has to decode, while the video must match its file byte for byte.
        if (file.contentType == "image/jpeg")
            EXPECT_FALSE(ui::Image::fromData(file.bytes).isEmpty()) << file.name;
        else
            EXPECT_EQ(file.bytes, video);
    }
}

// The number in the part name tells the role, not the position: the main medium is upload[0] and a
// thumbnail upload[1], although the thumbnail goes first. A photo has no thumbnail and is itself
// upload[0].
INSTANTIATE_TEST_SUITE_P(
    Cases, UploadPartsTest,
    ::testing::Values(
        UploadCase{"Photo", "image", false, false,
                   "bearer=<token> do=subject/message/send id=7 subjectId=42 "
                   "[upload[0] photo.jpg image/jpeg] "},
        UploadCase{"VideoWithThumbnail", "video", true, true,
                   "bearer=<token> do=subject/message/send id=7 subjectId=42 "
                   "[upload[1] photo.jpg image/jpeg] [upload[0] video.mp4 video/mp4] "},
        UploadCase{"VideoWithoutThumbnail", "video", false, true,
                   "bearer=<token> do=subject/message/send id=7 subjectId=42 "
                   "[upload[0] video.mp4 video/mp4] "},
        UploadCase{"AnyOtherTypeIsAVideo", std::nullopt, true, true,
                   "bearer=<token> do=subject/message/send id=7 subjectId=42 "
                   "[upload[1] photo.jpg image/jpeg] [upload[0] video.mp4 video/mp4] "},
        UploadCase{"UnreadableVideoFails", "video", true, false, ""}),
    [](const auto& param) { return param.param.name; });

TEST_F(MessageRequestTest, SurveyPhotoAnswerCarriesTheQuestionAndOnePart) {
    signIn();
    stub().on("surveys/submit", Reply::envelope(nullptr));
    sendAndWait([](api::Success s, api::Failure f) {
        GameRequest request;
        request.doParam = "surveys/submit";
        request.questionID = "104";
        request.mediaData = jpegPicture();
        request.sendMedia(std::move(s), std::move(f));
    });
    ASSERT_EQ(stub().requests().size(), 1u);
    // Unlike the message upload, this one sends the request's own doParam as the command. The
    // question goes as question_id, with no id or subjectId beside it.
    EXPECT_EQ(masked(formText(stub().requests()[0])),
              "bearer=<token> do=surveys/submit question_id=104 [upload[0] photo.jpg image/jpeg] ");
}

// Nobody is signed in here, so neither expected text has a bearer.
TEST_F(MessageRequestTest, SurveyCommandsCarryTheirParameters) {
    stub().on("surveys", Reply::envelope({{"surveys", api::Json::array()}}));
    stub().on("surveys/submit", Reply::envelope(nullptr));
    sendAndWait([](api::Success s, api::Failure f) {
        GameRequest request;
        request.doParam = "surveys";
        request.pageToken = true;
        request.getContests(std::move(s), std::move(f));
    });
    sendAndWait([](api::Success s, api::Failure f) {
        GameRequest request;
        request.doParam = "surveys/submit";
        request.questionID = "102";
        request.arrAnswers = {api::Json("5")};
        request.submitAnswers(std::move(s), std::move(f));
    });
    const auto requests = stub().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(queryText(requests[0]), "GET /api?do=surveys&ptoken=1");
    // The question stays in the query and only the answers go into the body. An answer given as
    // text stays text: "5" and not 5.
    EXPECT_EQ(queryText(requests[1]),
              "POST /api/?do=surveys/submit&question_id=102 {\"answer_ids\":[\"5\"]}");
}

// A redirect never turns a POST or an upload into a GET: only a 307 or 308 to the API host
// sends it again as it was; anything else fails.
struct RedirectCase {
    std::string name;
    int status;
    // Whether the redirect leads back to the stub or to a second server.
    bool sameOrigin;
    bool upload;
    bool succeeds;
};

class PostRedirectTest : public MessageRequestTest,
                         public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(PostRedirectTest, RedirectedPostIsSentAgainOrFails) {
    const auto& tested = GetParam();
    signIn();
    devserver::Server elsewhere;  // another origin (a stub would take the API base over)
    elsewhere.start();
    // Shared, so the handler keeps the flag for as long as the stub keeps the handler, and atomic,
    // so that the handler may run on another thread than the test.
    auto first = std::make_shared<std::atomic<bool>>(true);
    // The first target leads back to the same handler, the second is a full address on the other
    // server.
    const std::string target = tested.sameOrigin ? "/api/?do=subject/message/send"
                                                 : elsewhere.rootAddress() + "/api/?do=moved";
    stub().on("subject/message/send",
              [first, target, status = tested.status](const devserver::Request&) {
                  // exchange returns the old value: true for the first request, which is
                  // redirected, and false for later ones, which are accepted. A fixed redirect
                  // would send the client round in a loop.
                  if (first->exchange(false))
                      return Reply::redirect(target, status);
                  return Reply::envelope(nullptr);
              });
    // The other server would accept the request, so a redirect that was followed shows up as a
    // success and a recorded request and does not fail merely for want of an answer.
    elsewhere.on("moved", Reply::envelope(nullptr));
    const auto outcome = sendAndWait([&](api::Success s, api::Failure f) {
        MessageRequest request;
        request.doParam = "subject/message/send";
        request.subjectID = "42";
        request.message = "Teşekkürler";
        if (tested.upload) {
            request.fileType = "image";
            request.mediaData = jpegPicture();
            request.sendMedia(std::move(s), std::move(f));
        } else {
            request.sendMessage(std::move(s), std::move(f));
        }
    });
    // One callback in all: the outcome of the redirected send is reported, not an extra one for
    // the redirect itself.
    EXPECT_EQ(outcome->successes, tested.succeeds ? 1 : 0);
    EXPECT_EQ(outcome->failures, tested.succeeds ? 0 : 1);
    // Looks at every recorded request, so a second one that had become a GET is caught even when
    // the send was reported as failed.
    for (const auto& request : stub().requests())
        EXPECT_EQ(request.method, "POST") << "a redirected send became " << request.method;
    // Holds for the 307 to the other origin too: neither the token nor the message may leave the
    // API host.
    EXPECT_TRUE(elsewhere.requests().empty());
    if (tested.succeeds) {
        ASSERT_FALSE(stub().requests().empty());
        // The last request is the repeated one, and it must be complete: the upload with its one
        // file, or the message with its words under "text".
        const auto again = stub().requests().back();
        if (tested.upload)
            EXPECT_EQ(again.files.size(), 1u);
        else
            EXPECT_EQ(again.jsonBody().value_or(api::Json())["text"], "Teşekkürler");
    }
}

// By the HTTP standard 307 and 308 keep the method and body, so these are sent again. Clients may
// turn a POST into a GET on 302 and do so on 303, so both count as failures. A 307 to another
// origin fails as well, although its status alone would allow the repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostRedirectTest,
    ::testing::Values(RedirectCase{"Temporary307SentAgain", 307, true, false, true},
                      RedirectCase{"Permanent308SentAgain", 308, true, false, true},
                      RedirectCase{"Found302Fails", 302, true, false, false},
                      RedirectCase{"SeeOther303Fails", 303, true, false, false},
                      RedirectCase{"OtherOriginFails", 307, false, false, false},
                      RedirectCase{"Upload307SentAgain", 307, true, true, true},
                      RedirectCase{"Upload302Fails", 302, true, true, false}),
    [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace vlm::testing
