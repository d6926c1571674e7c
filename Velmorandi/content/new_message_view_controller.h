#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/media/image_picker.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::content {

// A farmer's or loyalty user's new question: a title, a text and at most one photo or
// video. "Gönder" on the keyboard toolbar creates the question, then uploads the media into
// it; the screen closes when all is sent. Presented modally with its own bar.
class NewMessageViewController : public ui::ViewController, public ui::TextViewDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "newMessageVC";
    static constexpr const char* kDescriptionPrompt = "Mesajınızı giriniz...";

    std::optional<std::string> postedVideoURL;
    std::optional<ui::Image> postedImage;
    std::optional<std::string> messageID;

    std::shared_ptr<ui::TextField> txtQuestion;
    std::shared_ptr<ui::TextView> txtDescription;
    std::shared_ptr<ui::View> navigationBar;
    std::shared_ptr<ui::Button> btnClose;
    std::shared_ptr<ui::Button> btnPhoto;
    std::shared_ptr<ui::Button> btnVideo;
    std::shared_ptr<ui::ImageView> imgPicked;
    std::shared_ptr<ui::Label> lblPicked;
    std::shared_ptr<ui::View> keyboardToolbar;
    std::shared_ptr<ui::Button> btnSend;

    void viewDidLoad() override;
    void doneButtonPressed();
    void addImage();
    void addVideo();
    void imagePickerDidFinishPicking(const media::PickedMedia& picked);
    void sendMedia();
    void closeView();
    // ui::TextViewDelegate:
    bool textViewShouldBeginEditing(ui::TextView& textView) override;

  private:
    void buildBar();
    void buildForm();
    void buildToolbar();
    void didCreateSubject(const json::Json& reply);
    void didFailCreating(const std::optional<json::Json>& body);
    void didUploadPhoto(const json::Json& reply);
    void didUploadVideo(const json::Json& reply);
    void didFailUpload(const std::optional<json::Json>& body);
    void thumbnailDidFinish(const std::string& videoPath, std::optional<ui::Image> thumbnail);
    void showPicked();

    widgets::RequestProgress sending;
    widgets::RequestProgress makingThumbnail;
};

}  // namespace vlm::content
