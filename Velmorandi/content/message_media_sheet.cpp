#include "Velmorandi/content/message_media_sheet.h"

#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/ui/alert_controller.h"

namespace vlm::content {

void presentMediaSheet(
    ui::ViewController& screen,
    std::function<void(media::ImagePicker::SourceType, media::ImagePicker::MediaKind)> pick) {
    using media::ImagePicker;
    auto sheet = ui::AlertController::make("", "", ui::AlertController::Style::ActionSheet);
    sheet->addAction(
        {"Fotoğraf Seç", ui::AlertController::Action::Style::Default,
         [pick] { pick(ImagePicker::SourceType::PhotoLibrary, ImagePicker::MediaKind::Images); }});
    if (ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::Camera)) {
        sheet->addAction({"Fotoğraf Çek", ui::AlertController::Action::Style::Default, [pick] {
                              pick(ImagePicker::SourceType::Camera, ImagePicker::MediaKind::Images);
                          }});
    }
    sheet->addAction({"İptal", ui::AlertController::Action::Style::Cancel, nullptr});
    widgets::presentAlert(screen, sheet);
}

}  // namespace vlm::content
