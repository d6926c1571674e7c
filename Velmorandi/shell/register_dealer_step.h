#pragma once

#include <memory>
#include <string>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/text_field.h"

namespace vlm::shell {

class LoginViewController;

// The dealer's data inside bayiBilgileriView. Outlets of the sign-in screen, made by
// RegisterDealerStep.
struct RegisterDealerOutlets {
    std::shared_ptr<ui::TextField> bayiAdiText;   // the trade name
    std::shared_ptr<ui::TextField> vergiNoText;   // the tax number
    std::shared_ptr<ui::TextField> tcKimlikText;  // a national identity number
};

// A part of the sign-in screen: the dealer's path after the personal data. Builds the
// dealer-data step into bayiBilgileriView, has the server check it, and sends the dealer's
// registration, which signs nobody in: the account waits for activation. The screen owns
// the part; its replies keep the screen alive while they are under way.
class RegisterDealerStep {
  public:
    explicit RegisterDealerStep(LoginViewController& screen);

    // All three texts are typed.
    bool isComplete() const;
    // No progress overlay: the step stays until the reply comes; a refusal keeps the data.
    void checkDealer();
    void registerDealer();

    // The message of a refused check: errors.TCNo, else errors.taxNumber, else a fixed text.
    static std::string refusalText(const json::Json& reply);

    static constexpr const char* kWaitingText =
        "Kayıt işleminiz başarıyla gerçekleştirildi. Hesabınız aktif edildiğinde sisteme "
        "giriş yapabilirsiniz";

  private:
    void didCheck(const json::Json& reply);
    void didRegister(const json::Json& reply);

    LoginViewController& screen_;
    widgets::RequestProgress checking_;
    widgets::RequestProgress registering_;
};

}  // namespace vlm::shell
