/*
 * Turns the reply of a representative lookup into an answer value, then shows that value as an
 * alert. The first step needs no screen, so the choice between warning, question and silence is
 * settled before an alert is made. The dial address travels inside the answer and is used only
 * when the user taps "Ara".
 */
#include "Velmorandi/catalogue/region_attendant_prompt.h"

#include "Velmorandi/widgets/hand_off.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"

namespace vlm::catalogue {
namespace {

constexpr const char* kUnknownError = "Bilinmeyen bir hata oluştu";
constexpr const char* kNoAttendant = "Bölge yetkilisi bulunamadı";

// A present, non-empty text of a representative reply (null or absent gives none).
std::optional<std::string> attendantField(const json::Tree::Node& node) {
    if (node.isNull())
        return std::nullopt;
    std::string text = node.text();
    if (text.empty())
        return std::nullopt;
    return text;
}

std::string attendantQuestion(const std::string& name, const std::string& phone) {
    return "Size en yakın Talvenco yetkilisi " + name + " aranacaktır. " + phone +
           " no'lu numara aransın mı?";
}

void call(const std::string& address) {
    auto& application = ui::Application::shared();
    if (application.canOpenURL(address))
        application.openURL(address);
}

}  // namespace

RegionAttendantAnswer regionAttendantAnswer(const json::Tree& reply, const OptionalError& error) {
    if (error)
        return {kUnknownError, "", std::nullopt};
    const auto type = reply["message"]["type"].string();
    // An empty optional equals neither text, so a reply without a type also ends in the empty
    // answer.
    if (type != std::optional<std::string>("warning") &&
        type != std::optional<std::string>("success"))
        return {};
    const auto name = attendantField(reply["data"]["fullname"]);
    const auto phone = attendantField(reply["data"]["phonenumber"]);
    // Past this line the type is "success" and both fields are set, which the dereferences below
    // rely on.
    if (type == std::optional<std::string>("warning") || !name || !phone)
        return {kNoAttendant, "", std::nullopt};
    // The question shows the phone text as received, while the address uses what dialNumber makes
    // of it. Without a number the question still appears, but "Ara" dials nothing.
    const auto number = widgets::dialNumber(*phone);
    return {"", attendantQuestion(*name, *phone),
            number ? std::optional<std::string>("tel://" + *number) : std::nullopt};
}

void showRegionAttendant(ui::ViewController& screen, const RegionAttendantAnswer& answer) {
    if (!answer.warning.empty()) {
        widgets::showWarningAlert(screen, answer.warning);
        return;
    }
    if (answer.question.empty())
        return;
    auto alert = ui::AlertController::make("Uyarı", answer.question);
    // The action keeps its own copy of the address, because the tap comes after this function has
    // returned and answer may be gone by then.
    alert->addAction(
        {"Ara", ui::AlertController::Action::Style::Default, [address = answer.dialAddress] {
             if (address)
                 call(*address);
         }});
    alert->addAction({"Vazgeç", ui::AlertController::Action::Style::Cancel, nullptr});
    widgets::presentAlert(screen, alert);
}

}  // namespace vlm::catalogue
