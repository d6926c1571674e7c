/*
 * Shows an action sheet whose two photo choices run one shared lambda, which opens the picker for
 * the chosen source and passes the caller's callback on to it.
 */
#include "Velmorandi/content/message_media_sheet.h"

#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/ui/alert_controller.h"

namespace vlm::content {

void presentMediaSheet(ui::ViewController& screen,
                       std::function<void(const media::PickedMedia&)> picked) {
    using media::ImagePicker;
    // The sheet's actions run after this call has returned, so they hold the screen weakly: if it
    // is gone when a choice is tapped, lock() gives null and no picker opens.
    std::weak_ptr<ui::ViewController> host = screen.shared_from_this();
    auto pick = [host, picked](ImagePicker::SourceType source) {
        if (auto shown = host.lock())
            media::presentImagePicker(shown, source, ImagePicker::MediaKind::Images, picked);
    };
    auto sheet = ui::AlertController::make("", "", ui::AlertController::Style::ActionSheet);
    sheet->addAction({"Fotoğraf Seç", ui::AlertController::Action::Style::Default,
                      [pick] { pick(ImagePicker::SourceType::PhotoLibrary); }});
    if (ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::Camera)) {
        sheet->addAction({"Fotoğraf Çek", ui::AlertController::Action::Style::Default,
                          [pick] { pick(ImagePicker::SourceType::Camera); }});
    }
    sheet->addAction({"İptal", ui::AlertController::Action::Style::Cancel, nullptr});
    widgets::presentAlert(screen, sheet);
}

}  // namespace vlm::content
