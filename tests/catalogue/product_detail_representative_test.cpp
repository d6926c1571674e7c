/*
 * Checks how a region attendant's reply becomes a warning, a question and a number to dial, first
 * in a plain function and then through the screen. The table of cases hands regionAttendantAnswer
 * a reply with an optional failure and compares the three results, with no screen involved. The
 * call test scripts the same kind of reply on the server, taps the call button and follows the
 * overlay, the alert and the opened address in that order. Both build replies with attendantReply
 * and the expected wording with question, so the two levels are held to the same text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/catalogue/product_detail_view_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/progress_hud.h"
#include "tests/catalogue/product_detail_fixture.h"
#include "tests/support/case_name.h"

namespace vlm::testing {
namespace {

using catalogue::FetchError;
using catalogue::OptionalError;
using catalogue::velmorandi::regionAttendantAnswer;

// kNoAttendant is expected when a reply arrived but names no usable attendant, kUnknownError when
// the request itself failed.
constexpr const char* kNoAttendant = "Bölge yetkilisi bulunamadı";
constexpr const char* kUnknownError = "Bilinmeyen bir hata oluştu";

// A representative reply (or the request's failure), what the screen asks or warns, and
// what "Ara" hands over.
struct AttendantCase {
    std::string name;
    json::Json reply;
    OptionalError error;
    std::string warning;                 // empty: no warning
    std::string question;                // empty: no question
    std::optional<std::string> dialled;  // none: nothing is dialled, "Ara" or not
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AttendantCase; a failure then prints the case's name instead of its raw bytes.
void PrintTo(const AttendantCase& tested, std::ostream* out) {
    *out << tested.name;
}

// A null type leaves the message out of the body altogether, which is what the NoMessage case
// needs. The text stays empty, so the expected warnings cannot come from the reply.
json::Json attendantReply(const json::Json& type, const json::Json& data) {
    json::Json body = {{"status", 200}, {"data", data}, {"errors", nullptr}};
    if (!type.is_null())
        body["message"] = {{"type", type}, {"text", ""}};
    return body;
}

// The number goes in exactly as given: 5321234567 sent as a JSON number must read "5321234567" in
// the question, without separators or decimals.
std::string question(const std::string& name, const std::string& number) {
    return "Size en yakın Talvenco yetkilisi " + name + " aranacaktır. " + number +
           " no'lu numara aransın mı?";
}

class ProductDetailRepresentativeTest : public ::testing::TestWithParam<AttendantCase> {};

// The dial address is compared as an optional, so no address and an empty address count as
// different results.
TEST_P(ProductDetailRepresentativeTest, ReplyAsksOrWarnsAndDialsOnlyAFoundNumber) {
    const auto answer = regionAttendantAnswer(json::Tree(GetParam().reply), GetParam().error);
    EXPECT_EQ(answer.warning, GetParam().warning);
    EXPECT_EQ(answer.question, GetParam().question);
    EXPECT_EQ(answer.dialAddress, GetParam().dialled);
}

// A "success" type is not enough without both a name and a number, and a name and a number are not
// enough without "success". In NumberNamingAHost the question still shows the text as sent, but no
// address comes of it, so asking and dialling are decided separately.
INSTANTIATE_TEST_SUITE_P(
    Replies, ProductDetailRepresentativeTest,
    ::testing::Values(
        AttendantCase{"Found",
                      attendantReply("success",
                                     {{"fullname", "Murat Demir"}, {"phonenumber", "05321234567"}}),
                      std::nullopt, "", question("Murat Demir", "05321234567"),
                      "tel://05321234567"},
        AttendantCase{"NumberGivenAsNumber",
                      attendantReply("success", {{"fullname", "AB"}, {"phonenumber", 5321234567}}),
                      std::nullopt, "", question("AB", "5321234567"), "tel://5321234567"},
        AttendantCase{
            "NumberNamingAHost",
            attendantReply("success", {{"fullname", "AB"}, {"phonenumber", "0532@evil.example/x"}}),
            std::nullopt, "", question("AB", "0532@evil.example/x"), std::nullopt},
        AttendantCase{
            "NoneFound",
            attendantReply("warning", {{"fullname", "Murat Demir"}, {"phonenumber", "0532"}}),
            std::nullopt, kNoAttendant, "", std::nullopt},
        AttendantCase{"FoundWithoutNumber",
                      attendantReply("success", {{"fullname", "Murat Demir"}}), std::nullopt,
                      kNoAttendant, "", std::nullopt},
        AttendantCase{"FoundWithNullName",
                      attendantReply("success", {{"fullname", nullptr}, {"phonenumber", "0532"}}),
                      std::nullopt, kNoAttendant, "", std::nullopt},
        AttendantCase{
            "NoMessage",
            attendantReply(nullptr, {{"fullname", "Murat Demir"}, {"phonenumber", "0532"}}),
            std::nullopt, "", "", std::nullopt},
        // The request reports both as a failure; the reply it hands over is empty.
        AttendantCase{"TransportFailure", json::Json(), FetchError{"transport failure"},
                      kUnknownError, "", std::nullopt},
        AttendantCase{"NotJson", json::Json(), FetchError{catalogue::kNoJsonReply}, kUnknownError,
                      "", std::nullopt}),
    vlm::testing::CaseName{});

// The wiring: "Ara" asks the stand-in, shows the overlay while it waits, then asks the
// question and dials what the reply names.
class ProductDetailRepresentativeCallTest : public ProductDetailViewControllerTest {};

TEST_F(ProductDetailRepresentativeCallTest, CallButtonAsksAndDialsTheFoundNumber) {
    openList();
    openProduct(0);
    // The reply has to be in place before the tap, which sends the request.
    api().on(
        "productCatalog/region-attendant",
        devserver::Reply::json(200, attendantReply("success", {{"fullname", "Murat Demir"},
                                                               {"phonenumber", "05321234567"}})));

    screen->callBtn->tap();
    // The overlay is looked up before settle() lets the reply in; after it, the overlay must be
    // gone.
    auto overlay = ui::ProgressHUD::HUDForView(screen->view());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->text(), "Yetkili Bulunuyor");
    settle();
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(screen->view()));
    EXPECT_EQ(alertAsText(), "Uyarı|" + question("Murat Demir", "05321234567") + "|Ara,Vazgeç");
    EXPECT_FALSE(api().requestsFor("productCatalog/region-attendant").empty());

    // The opened addresses belong to the shared application and may already hold entries, so the
    // test checks that the list grows by one.
    const auto before = ui::Application::shared().openedURLs().size();
    ASSERT_TRUE(tapAlertButton("Ara"));
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), before + 1);
    EXPECT_EQ(opened.back(), "tel://05321234567");
}

}  // namespace
}  // namespace vlm::testing
