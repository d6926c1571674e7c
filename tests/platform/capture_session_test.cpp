/*
 * Checks the path from a picture to a scanned code: a frame is put into a capture session, decoded
 * away from the main thread, and its codes reach a delegate on a later turn. The fixture runs a
 * session on the picture source, so no camera is needed, and scan() waits for one frame to come
 * back. Other tests cover dropped frames, stopping, the preview and the choice of input. The last
 * one writes many QR codes and reads them back without a session.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/media/camera_probe.h"
#include "platform/media/capture_session.h"
#include "platform/media/code_reader.h"
#include "platform/media/qr_generator.h"
#include "tests/support/platform_test.h"

namespace vlm::testing {
namespace {

using media::CodeType;

// Hears what the session delivers, and on which turn.
struct CodeRecorder : media::CaptureMetadataOutputDelegate {
    // One entry per delivery, so the number of entries tells how often the delegate was called and
    // not how many codes were found.
    std::vector<std::vector<media::MachineReadableCode>> frames;
    void captureOutput(const std::vector<media::MachineReadableCode>& codes) override {
        frames.push_back(codes);
    }
};

// A code picture at four pixels a module, inside a wide quiet zone.
ui::Image picture(CodeType type, const std::string& text, int margin = 8) {
    // The margin is counted in modules, so the default of 8 becomes a quiet zone of 32 pixels
    // after the scaling by four.
    const ui::Image code = media::generateCode(type, text, margin);
    return media::scaledSharp(code, {code.size().width * 4, code.size().height * 4});
}

class CaptureSessionTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // With no camera present the session takes its frames from pictures, which is what lets
        // addVideoInput() succeed here.
        media::setCameraAccessForTesting(media::CameraAccess::NoCamera);
        session_ = media::CaptureSession::make();
        ASSERT_EQ(session_->addVideoInput(), media::CaptureInputResult::Added);
        session_->setMetadataOutput(recorder_, {CodeType::QR, CodeType::DataMatrix, CodeType::EAN8,
                                                CodeType::EAN13, CodeType::PDF417});
        session_->startRunning();
    }
    void TearDown() override {
        session_.reset();
        // Camera access and the picture source are settings of the process, not of a session, so
        // both are put back for the tests that follow.
        media::setCameraAccessForTesting(std::nullopt);
        media::CaptureSession::setPictureSourceEnabled(true);
        PlatformTest::TearDown();
    }

    // Injects a frame and waits until its decoding came back to the main thread.
    void scan(const ui::Image& frame) {
        // Taken before the frame goes in, because the wait is for the count to rise. A frame
        // without a code raises it too; a dropped one does not, so the session must not be
        // decoding already.
        const auto decoded = session_->decodedFrameCount();
        session_->injectFrame(frame);
        ASSERT_TRUE(runUntil([&] { return session_->decodedFrameCount() > decoded; }));
    }

    std::shared_ptr<CodeRecorder> recorder_ = std::make_shared<CodeRecorder>();
    std::shared_ptr<media::CaptureSession> session_;
};

struct KindCase {
    CodeType type;
    std::string text;
};

class CaptureSessionKindTest : public CaptureSessionTest,
                               public ::testing::WithParamInterface<KindCase> {};

TEST_P(CaptureSessionKindTest, ReadsTheCodeOfAPictureWithItsBounds) {
    const auto& tested = GetParam();
    // The quiet zone is 32 pixels wide; the check on x below accepts 28, leaving one module of
    // four pixels for the reader's rounding.
    const ui::Image frame = picture(tested.type, tested.text);
    ASSERT_FALSE(frame.isEmpty());
    scan(frame);
    // Stops here if nothing was delivered, before the first frame is read.
    ASSERT_EQ(recorder_->frames.size(), 1u);
    const auto& code = recorder_->frames[0].at(0);
    EXPECT_EQ(code.type, tested.type);
    EXPECT_EQ(code.stringValue, tested.text);
    // The bounds lie inside the picture, past the quiet zone the picture was drawn with.
    EXPECT_GE(code.bounds.x, 8 * 4 - 4);
    EXPECT_GT(code.bounds.width, 0);
    EXPECT_LE(code.bounds.maxX(), frame.size().width);
    EXPECT_LE(code.bounds.maxY(), frame.size().height);
}

// The EAN texts carry a valid check digit at the end. For 8690123450015 the first twelve digits,
// weighted 1 and 3 in turn, add up to 65, and the 5 fills this to 70.
INSTANTIATE_TEST_SUITE_P(Kinds, CaptureSessionKindTest,
                         ::testing::Values(KindCase{CodeType::QR, "VLM-CIFTCI-2026-000123"},
                                           KindCase{CodeType::DataMatrix, "SN 4471-77/B"},
                                           KindCase{CodeType::EAN8, "96385074"},
                                           KindCase{CodeType::EAN13, "8690123450015"},
                                           KindCase{CodeType::PDF417, "Korvaxin 250 SC lot 77"}));

TEST_F(CaptureSessionTest, AFrameWithoutACodeIsIgnoredAndTheSessionKeepsRunning) {
    scan(ui::Image::filled({320, 240}, ui::Color::whiteColor()));
    EXPECT_TRUE(recorder_->frames.empty());
    EXPECT_TRUE(session_->isRunning());
    // A second frame on the same session shows that the blank one did not stop it.
    scan(picture(CodeType::QR, "sonra"));
    ASSERT_EQ(recorder_->frames.size(), 1u);
    EXPECT_EQ(recorder_->frames[0][0].stringValue, "sonra");
}

TEST_F(CaptureSessionTest, AFrameArrivingWhileOneIsDecodedIsDroppedNotQueued) {
    // No turn of the main loop runs between the three injections, so the first is still being
    // decoded when the other two arrive.
    session_->injectFrame(picture(CodeType::QR, "birinci"));
    ASSERT_TRUE(session_->isDecoding());
    session_->injectFrame(picture(CodeType::QR, "ikinci"));
    session_->injectFrame(picture(CodeType::QR, "üçüncü"));
    ASSERT_TRUE(runUntil([&] { return !session_->isDecoding(); }));
    // Runs whatever is still waiting, so a queued frame would show up in the counts below.
    runPending();
    EXPECT_EQ(session_->decodedFrameCount(), 1u);
    EXPECT_EQ(session_->droppedFrameCount(), 2u);
    ASSERT_EQ(recorder_->frames.size(), 1u);
    EXPECT_EQ(recorder_->frames[0][0].stringValue, "birinci");
}

TEST_F(CaptureSessionTest, CodesReachTheDelegateOnALaterTurnAndNotAfterTheSessionStopped) {
    session_->injectFrame(picture(CodeType::QR, "durdu"));
    EXPECT_TRUE(recorder_->frames.empty());  // never inside the call
    // Stops while the frame is being decoded: the work still runs to its end, but its codes must
    // no longer be delivered.
    session_->stopRunning();
    ASSERT_TRUE(runUntil([&] { return !session_->isDecoding(); }));
    runPending();
    EXPECT_TRUE(recorder_->frames.empty());
    session_->injectFrame(picture(CodeType::QR, "durdu"));  // stopped: not decoded at all
    EXPECT_FALSE(session_->isDecoding());
}

TEST_F(CaptureSessionTest, TheOutputHearsOnlyTheKindsItAskedFor) {
    // Replaces the five kinds set by the fixture. The QR code is decoded as usual, and scan()
    // still returns, but no delivery follows.
    session_->setMetadataOutput(recorder_, {CodeType::EAN13});
    scan(picture(CodeType::QR, "istenmedi"));
    EXPECT_TRUE(recorder_->frames.empty());
}

TEST_F(CaptureSessionTest, ThePreviewShowsTheFrameAndMapsBoundsIntoTheView) {
    auto preview = session_->previewView();
    preview->setFrame({0, 0, 200, 200});
    ASSERT_TRUE(preview->choosePictureButton());  // the picture source's chooser
    // There is no frame yet, so no scale to map with, and the result is empty instead of a guess.
    EXPECT_FALSE(preview->transformedBounds({0, 0, 10, 10}));
    scan(ui::Image::filled({400, 200}, ui::Color::whiteColor()));
    // Aspect fill: the 400 x 200 frame is drawn 400 x 200 wide, cut 100 at each side.
    const auto shown = preview->transformedBounds({100, 50, 40, 20});
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(shown->x, 0);
    EXPECT_DOUBLE_EQ(shown->y, 50);
    EXPECT_DOUBLE_EQ(shown->width, 40);
}

// The picture the preview paints is the frame already scaled to the view's size (made off the
// main thread): the code in it still reads, at half its size.
TEST_F(CaptureSessionTest, ThePreviewPaintsTheFrameScaledToTheView) {
    auto preview = session_->previewView();
    const ui::Image frame = picture(CodeType::QR, "önizleme");
    // The size is set before the frame goes in, because the frame is scaled to the size the view
    // has by then.
    preview->setFrame({0, 0, frame.size().width / 2, frame.size().height / 2});
    EXPECT_TRUE(preview->currentFrame().isEmpty());
    scan(frame);
    const ui::Image shown = preview->currentFrame();
    EXPECT_EQ(shown.size().width, frame.size().width / 2);
    EXPECT_EQ(shown.size().height, frame.size().height / 2);
    // Reads the small picture directly, so the check does not depend on the session's own result.
    const auto codes = media::readCodes(shown);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].stringValue, "önizleme");
    // Both pictures are read separately, so half the width is only expected to within 4 pixels.
    EXPECT_NEAR(codes[0].bounds.width, recorder_->frames.at(0).at(0).bounds.width / 2, 4);
}

TEST_F(CaptureSessionTest, InputFollowsTheOneCameraProbe) {
    // The picture source is on at this point, yet refused access gives NotAllowed: pictures stand
    // in for a missing camera, not for a denied one.
    media::setCameraAccessForTesting(media::CameraAccess::Denied);
    EXPECT_EQ(media::CaptureSession::make()->addVideoInput(),
              media::CaptureInputResult::NotAllowed);
    media::setCameraAccessForTesting(media::CameraAccess::NoCamera);
    // Without a camera and without pictures nothing is left to read from.
    media::CaptureSession::setPictureSourceEnabled(false);
    EXPECT_EQ(media::CaptureSession::make()->addVideoInput(), media::CaptureInputResult::NoDevice);
    media::CaptureSession::setPictureSourceEnabled(true);
    auto pictures = media::CaptureSession::make();
    EXPECT_EQ(pictures->addVideoInput(), media::CaptureInputResult::Added);
    EXPECT_EQ(pictures->source(), media::CaptureSource::Pictures);
}

TEST_F(CaptureSessionTest, APictureFileThatIsNoPictureIsRefused) {
    // The refusal is told by the return value at once, and no decoding is started.
    EXPECT_FALSE(session_->injectPicture(dataFolder() + "/missing.png"));
    EXPECT_FALSE(session_->isDecoding());
}

// Texts of many lengths, ASCII and Turkish, written and read back by the platform's writer
// and reader.
TEST(QrRoundTripTest, GeneratedPayloadsDecodeBackToTheSameText) {
    // Each of these twelve letters takes two bytes in UTF-8, which the choice of a letter below
    // relies on.
    const std::string turkish = "çğıöşüÇĞİÖŞÜ";
    // A fixed seed gives the same texts on each run, so the index in a failure message is enough
    // to find the payload again.
    std::uint32_t seed = 20260301;
    // A linear congruential step. The unsigned product wraps at 32 bits, which is well defined and
    // intended here.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int failures = 0;
    for (int index = 0; index < 1000; ++index) {
        const std::size_t length = 1 + next() % 500;
        std::string text;
        const bool utf8 = index % 2 == 1;
        // The length counts bytes. A two-byte letter added at the last place can take the text one
        // byte over, so 500 may become 501.
        while (text.size() < length) {
            if (utf8 && next() % 3 == 0) {
                // An even offset from 0 to 22, so substr() takes one whole letter and never half
                // of one.
                const std::size_t letter = (next() % (turkish.size() / 2)) * 2;
                text += turkish.substr(letter, 2);
            } else {
                // The 95 printable ASCII characters, from the space to the tilde.
                text += static_cast<char>(' ' + next() % 95);
            }
        }
        // Read at one pixel a module, unlike the enlarged pictures above, inside a margin of four
        // modules.
        const auto codes = media::readCodes(media::generateCode(CodeType::QR, text, 4));
        // The count is tested first, so the text is only looked at when there is exactly one code.
        if (codes.size() != 1 || codes[0].stringValue != text) {
            ADD_FAILURE() << "payload " << index << " of " << text.size() << " bytes";
            // Gives up at the sixth failure, so a broken writer or reader does not fill the log
            // with a thousand messages.
            if (++failures > 5)
                return;
        }
    }
}

}  // namespace
}  // namespace vlm::testing
