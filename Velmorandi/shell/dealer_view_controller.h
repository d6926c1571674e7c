#pragma once

#include <memory>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace vlm::shell {

// The dealer's information ("dealerVC"): business name, tax number and national identity
// number as the server has them ("dealer/information"); changes go with
// "dealer/update-information". The stored user record is not touched; no notification bell.
class DealerViewController : public ui::ViewController, public ui::TextFieldDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "dealerVC";

    std::shared_ptr<ui::TextField> txtDealerName;
    std::shared_ptr<ui::TextField> txtDealerTaxNumber;
    std::shared_ptr<ui::TextField> txtDealerIdNumber;  // national identity number, TCNo
    std::shared_ptr<ui::Button> btnUpdate;

    void viewDidLoad() override;

    void getProfile();
    // The update button: sends the fields as they are, with no check on the device.
    void updateProfile();

    // ui::TextFieldDelegate:
    bool textFieldShouldReturn(ui::TextField& field) override;

  private:
    std::shared_ptr<ui::View> progressHost();
    void buildForm();
    void showDealer(const json::Json& reply);
    void didFailProfile();
    void didUpdate(const json::Json& reply);
    void showAlert(const std::string& title, const std::string& message,
                   ui::AlertController::Action::Style style);

    widgets::RequestProgress updating_;
};

}  // namespace vlm::shell
