#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/progress_hud.h"
#include "tests/catalogue/product_detail_fixture.h"
#include "tests/support/case_name.h"

namespace vlm::testing {
namespace {

using devserver::Reply;

constexpr const char* kNoAttendant = "Uyarı|Bölge yetkilisi bulunamadı|Tamam";
constexpr const char* kUnknownError = "Uyarı|Bilinmeyen bir hata oluştu|Tamam";

// A representative reply, what the screen asks or tells, and what "Ara" hands over.
struct AttendantCase {
    std::string name;
    Reply reply;
    std::string alert;
    std::optional<std::string> dialled;  // none: nothing is dialled, "Ara" or not
};

void PrintTo(const AttendantCase& tested, std::ostream* out) {
    *out << tested.name;
}

json::Json attendantReply(const json::Json& type, const json::Json& data) {
    json::Json body = {{"status", 200}, {"data", data}, {"errors", nullptr}};
    if (!type.is_null())
        body["message"] = {{"type", type}, {"text", ""}};
    return body;
}

std::string question(const std::string& name, const std::string& number) {
    return "Uyarı|Size en yakın Talvenco yetkilisi " + name + " aranacaktır. " + number +
           " no'lu numara aransın mı?|Ara,Vazgeç";
}

class ProductDetailRepresentativeTest : public ProductDetailViewControllerTest,
                                        public ::testing::WithParamInterface<AttendantCase> {};

TEST_P(ProductDetailRepresentativeTest, CallButtonAsksOrWarnsAndDialsOnlyAFoundNumber) {
    openList();
    openProduct(0);
    api().on("productCatalog/region-attendant", GetParam().reply);

    screen->callBtn->tap();
    auto overlay = ui::ProgressHUD::HUDForView(screen->view());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->text(), "Yetkili Bulunuyor");
    settle();
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(screen->view()));
    EXPECT_EQ(alertAsText(), GetParam().alert);
    EXPECT_FALSE(api().requestsFor("productCatalog/region-attendant").empty());

    const auto before = ui::Application::shared().openedURLs().size();
    if (GetParam().dialled) {
        ASSERT_TRUE(tapAlertButton("Ara"));
        const auto& opened = ui::Application::shared().openedURLs();
        ASSERT_EQ(opened.size(), before + 1);
        EXPECT_EQ(opened.back(), *GetParam().dialled);
    } else if (!GetParam().alert.empty()) {
        EXPECT_TRUE(tapAlertButton(presentedAlert()->actions().front().title));
        EXPECT_EQ(ui::Application::shared().openedURLs().size(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ProductDetailRepresentativeTest,
    ::testing::Values(
        AttendantCase{"Found",
                      Reply::json(200, attendantReply("success", {{"fullname", "Murat Demir"},
                                                                  {"phonenumber", "05321234567"}})),
                      question("Murat Demir", "05321234567"), "tel://05321234567"},
        AttendantCase{"NumberGivenAsNumber",
                      Reply::json(200, attendantReply("success", {{"fullname", "AB"},
                                                                  {"phonenumber", 5321234567}})),
                      question("AB", "5321234567"), "tel://5321234567"},
        AttendantCase{
            "NumberNamingAHost",
            Reply::json(200, attendantReply("success", {{"fullname", "AB"},
                                                        {"phonenumber", "0532@evil.example/x"}})),
            question("AB", "0532@evil.example/x"), std::nullopt},
        AttendantCase{"NoneFound",
                      Reply::json(200, attendantReply("warning", {{"fullname", "Murat Demir"},
                                                                  {"phonenumber", "0532"}})),
                      kNoAttendant, std::nullopt},
        AttendantCase{"FoundWithoutNumber",
                      Reply::json(200, attendantReply("success", {{"fullname", "Murat Demir"}})),
                      kNoAttendant, std::nullopt},
        AttendantCase{"FoundWithNullName",
                      Reply::json(200, attendantReply("success", {{"fullname", nullptr},
                                                                  {"phonenumber", "0532"}})),
                      kNoAttendant, std::nullopt},
        AttendantCase{"NoMessage",
                      Reply::json(200, attendantReply(nullptr, {{"fullname", "Murat Demir"},
                                                                {"phonenumber", "0532"}})),
                      "", std::nullopt},
        AttendantCase{"TransportFailure", Reply::dropped(), kUnknownError, std::nullopt},
        AttendantCase{"NotJson", Reply::html(200, "<html>bakımda</html>"), kUnknownError,
                      std::nullopt}),
    vlm::testing::CaseName{});

}  // namespace
}  // namespace vlm::testing
