/*
 * Tests how a raw reply becomes something a QR screen can show: the verdict on it, its texts, the
 * product name, the points line with its marked part, and the open transaction id. The verdict and
 * the points line are driven by tables whose rows run as separate tests. The transaction test
 * alone works on shared state, the module state and the user defaults, so it has a fixture that
 * resets the module state first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/qr/qr_reply.h"
#include "platform/foundation/user_defaults.h"
#include "tests/support/platform_test.h"

namespace vlm::testing {
namespace {

using qr::Outcome;

// The name ends up in the test's name, so within one table it has to be unique and made of
// letters, digits or underscores.
struct JudgeCase {
    const char* name;
    int status;
    bool transportFailed;
    std::string body;
    Outcome outcome;
};

class QrReplyJudgeTest : public ::testing::TestWithParam<JudgeCase> {};

// The order matters where signs conflict: a 500 carrying a success envelope is Failed, because the
// status is judged before the body is looked at.
TEST_P(QrReplyJudgeTest, JudgesTheCallBeforeTheBodyAndTheBodyBeforeTheType) {
    const auto& tested = GetParam();
    EXPECT_EQ(qr::judgeReply(tested.status, tested.transportFailed, tested.body).outcome,
              tested.outcome);
}

// An empty body is NoBody with status 200 but Failed with 302. The bare 42 passes as a 2xx reply
// and as JSON, yet has no message type, so it is Other and not NotJson.
INSTANTIATE_TEST_SUITE_P(
    Replies, QrReplyJudgeTest,
    ::testing::Values(
        JudgeCase{"Success", 200, false, R"({"message":{"type":"success"}})", Outcome::Success},
        JudgeCase{"Warning", 200, false, R"({"message":{"type":"warning","text":"x"}})",
                  Outcome::Warning},
        JudgeCase{"OtherType", 200, false, R"({"message":{"type":"error"}})", Outcome::Other},
        JudgeCase{"NoType", 200, false, R"({"data":{}})", Outcome::Other},
        JudgeCase{"ABareValue", 204, false, "42", Outcome::Other},
        JudgeCase{"NoBody", 200, false, "", Outcome::NoBody},
        JudgeCase{"NotJson", 200, false, "<html>", Outcome::NotJson},
        JudgeCase{"ErrorStatusWithSuccessEnvelope", 500, false, R"({"message":{"type":"success"}})",
                  Outcome::Failed},
        JudgeCase{"TransportFailure", 0, true, "", Outcome::Failed},
        JudgeCase{"Redirect", 302, false, "", Outcome::Failed}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(QrReplyTextTest, AMessageWithoutTextFallsBackNeverToNull) {
    const auto judged = [](const std::string& body) { return qr::judgeReply(200, false, body); };
    EXPECT_EQ(
        judged(R"({"message":{"type":"warning","text":"Kod geçersiz"}})").messageText("genel"),
        "Kod geçersiz");
    // Missing, null, empty and numeric texts, and a body that is no JSON, must all give the
    // caller's fallback.
    for (const char* body :
         {R"({"message":{"type":"warning"}})", R"({"message":{"type":"warning","text":null}})",
          R"({"message":{"type":"warning","text":""}})",
          R"({"message":{"type":"warning","text":12}})", "<html>"}) {
        EXPECT_EQ(judged(body).messageText("genel"), "genel") << body;
    }
    // Unlike messageText, dataText turns a number into its digits and an absent member into the
    // word "null", which pointsText in turn shows as nothing.
    EXPECT_EQ(judged(R"({"data":{"name":5}})").dataText("name"), "5");
    EXPECT_EQ(judged(R"({"data":{}})").dataText("name"), "null");
}

// The match is case sensitive, and the space before 250 stays because only the mark itself is cut
// out.
TEST(QrProductNameTest, EveryRegisteredMarkIsRemovedExactly) {
    EXPECT_EQ(
        qr::withoutRegisteredMark("<sup>&reg;</sup>Korvaxin<sup>&reg;</sup> 250<sup>&reg;</sup>"),
        "Korvaxin 250");
    EXPECT_EQ(qr::withoutRegisteredMark("Tarvelon<SUP>&reg;</SUP>"), "Tarvelon<SUP>&reg;</SUP>");
}

struct PointsCase {
    const char* name;
    std::string text;
    std::string shown;
    // Counted in characters of the shown text, not in UTF-8 bytes: "Çiftçi: " is 8 characters but
    // 10 bytes.
    std::optional<std::size_t> location;
    std::size_t length;
};

class QrPointsTest : public ::testing::TestWithParam<PointsCase> {};

TEST_P(QrPointsTest, ShowsTheTextWithoutMarkersAndMarksTheFirstPart) {
    const auto& tested = GetParam();
    const qr::PointsText points = qr::pointsText(tested.text);
    EXPECT_EQ(points.shown, tested.shown);
    EXPECT_EQ(points.markedLocation, tested.location);
    // Without a marked part the length means nothing, so the zeros in those rows are not compared.
    if (tested.location) {
        EXPECT_EQ(points.markedLength, tested.length);
    }
}

// In OnePair "Kampanya: " takes 10 characters, so the mark starts at 10 and covers the 8 of "150
// Puan". A lone end marker stays in the text, while a lone start marker is removed and marks
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Points, QrPointsTest,
    ::testing::Values(PointsCase{"OnePair", "Kampanya: <b>150 Puan</b> kazandınız",
                                 "Kampanya: 150 Puan kazandınız", 10, 8},
                      PointsCase{"TurkishBeforeTheMark", "Çiftçi: <b>ğü</b>", "Çiftçi: ğü", 8, 2},
                      PointsCase{"TwoPairsOnlyTheFirstStyled", "<b>1</b> ve <b>2</b>", "1 ve 2", 0,
                                 1},
                      PointsCase{"StrayEnd", "100 puan</b>", "100 puan</b>", std::nullopt, 0},
                      PointsCase{"StartWithoutEnd", "<b>100 puan", "100 puan", std::nullopt, 0},
                      PointsCase{"Null", "null", "", std::nullopt, 0},
                      PointsCase{"NoMarkers", "25 puan", "25 puan", std::nullopt, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(QrPointsStyleTest, TheMarkedPartCarriesTheGivenAttributes) {
    ui::AttributedString::Attributes marked;
    marked.font = ui::Font::named("Avenir-Black", 18);
    marked.foregroundColor = ui::Color::whiteColor();
    const auto styled = qr::styledPoints("Toplam <b>80</b>", marked);
    EXPECT_EQ(styled.string(), "Toplam 80");
    // "Toplam " fills positions 0 to 6, so 7 is the first marked character and 2 lies in the plain
    // part.
    EXPECT_EQ(styled.attributesAt(7).font->name, "Avenir-Black");
    EXPECT_FALSE(styled.attributesAt(2).font);
}

class QrTransactionTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        api::resetModuleStateForTesting();
    }
};

// The same id in the process and in the store; a restart reads the stored one back.
TEST_F(QrTransactionTest, TheOpenIdSurvivesARestartAndIsNeverNull) {
    EXPECT_EQ(qr::openTransactionId(), "");
    qr::takeTransactionId("TRX-1");
    // Neither an empty id nor the word "null", which dataText gives for an absent member, may
    // replace the open transaction.
    qr::takeTransactionId("");
    qr::takeTransactionId("null");
    EXPECT_EQ(qr::openTransactionId(), "TRX-1");
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(api::kTransactionIdKey), "TRX-1");
    // Clears the copy held in the process; the id expected next can then only come from the store.
    api::resetModuleStateForTesting();  // the app starts again
    EXPECT_EQ(qr::openTransactionId(), "TRX-1");
    EXPECT_EQ(api::moduleState().transactionId, "TRX-1");
}

}  // namespace
}  // namespace vlm::testing
