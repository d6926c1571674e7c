/*
 * Builds the form for a new question in code and sends it in up to two requests, the second only
 * when a photo or video was picked. messageID decides what a tap on the send button does: while it
 * is empty the question is created, and once it is set only the upload runs. The two progress
 * members, sending and makingThumbnail, are checked before a send or a new pick is accepted, so
 * these steps do not overlap. A picked video passes through the thumbnail step before it is shown,
 * while a photo is shown at once.
 */
#include "Velmorandi/content/new_message_view_controller.h"

#include "Velmorandi/api/request_sender.h"
#include "Velmorandi/content/message_media_sheet.h"
#include "Velmorandi/content/message_request.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/media/video_thumbnail.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {
namespace {

constexpr double kStatusBarHeight = 20;
constexpr double kBarHeight = kStatusBarHeight + ui::NavigationController::kBarHeight;
constexpr double kToolbarHeight = 44;

// Takes the first value under "errors" if it is a string, then message.text, then the fallback. A
// first error that is not a string does not end the search: it falls through to message.text.
std::string refusalText(const json::Json& reply, const std::string& fallback) {
    if (const json::Json* first = json::dict::firstValue(json::dict::find(reply, "errors")))
        if (auto text = json::dict::string(first))
            return *text;
    if (auto text = json::dict::string(json::dict::path(reply, {"message", "text"})))
        return *text;
    return fallback;
}

}  // namespace

void NewMessageViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    buildBar();
    buildForm();
    buildToolbar();
    // buildToolbar attaches itself to both text fields, so it has to run after buildForm. Focus
    // comes last, so that the keyboard opens with the toolbar already in place.
    txtQuestion->becomeFirstResponder();
}

void NewMessageViewController::buildBar() {
    const double width = view()->bounds().width;
    navigationBar = widgets::makePanel("navigationBar", {0, 0, width, kBarHeight});
    navigationBar->setBackgroundColor(widgets::vlm_ceruleanColor());
    // Equal margins of 70 keep the title centred and clear of the button: at a width of 320 the
    // title spans 70 to 250 and the button 250 to 312.
    auto title = widgets::makeLabel(
        "lblTitle", {70, kStatusBarHeight, width - 140, ui::NavigationController::kBarHeight},
        "Uzmana Sor", {widgets::mediumFont(17), ui::Color::whiteColor()});
    title->setTextAlignment(ui::TextAlignment::Center);
    btnClose = widgets::makeTitleButton(
        "btnClose", {width - 70, kStatusBarHeight, 62, ui::NavigationController::kBarHeight},
        "Kapat", ui::Color::whiteColor());
    // The screen holds the button, so the action holds the screen only weakly; a strong hold would
    // make a cycle that keeps both alive.
    btnClose->addAction(ui::weakAction(this, &NewMessageViewController::closeView));
    widgets::addAll(navigationBar, {title, btnClose});
    view()->addSubview(navigationBar);
}

void NewMessageViewController::buildForm() {
    const double width = view()->bounds().width;
    // y is the top of the next row; each step is the height of the row just placed plus a gap of
    // 12, so 40 + 12 = 52 and 160 + 12 = 172.
    double y = kBarHeight + 16;
    txtQuestion = widgets::makeField("txtQuestion", {16, y, width - 32, 40}, "Sorunuzun başlığı");
    y += 52;
    txtDescription = ui::TextView::make({16, y, width - 32, 160});
    txtDescription->setName("txtDescription");
    txtDescription->setFont(widgets::bodyFont(15));
    // The prompt is ordinary text of the view, which textViewShouldBeginEditing recognises by
    // comparison.
    txtDescription->setText(kDescriptionPrompt);
    txtDescription->setTextContainerInset({8, 8, 8, 8});
    txtDescription->layer().borderWidth = 1;
    txtDescription->layer().borderColor = widgets::vlm_borderColor();
    txtDescription->layer().cornerRadius = 3;
    txtDescription->layerDidChange();
    txtDescription->setDelegate(ui::sharedOwner(this));
    y += 172;
    btnPhoto = widgets::makeButton("btnPhoto", {16, y, (width - 40) / 2, 40}, "Fotoğraf Ekle",
                                   widgets::vlm_ceruleanColor());
    btnPhoto->addAction(ui::weakAction(this, &NewMessageViewController::addImage));
    // Both buttons share the width less two margins of 16 and a gap of 8: at 320 each is 140 wide,
    // the first from 16 to 156 and the second from 164 to 304.
    btnVideo = widgets::makeButton("btnVideo", {24 + (width - 40) / 2, y, (width - 40) / 2, 40},
                                   "Video Ekle", widgets::vlm_ceruleanColor());
    btnVideo->addAction(ui::weakAction(this, &NewMessageViewController::addVideo));
    y += 52;
    imgPicked = ui::ImageView::make({16, y, 90, 90});
    imgPicked->setName("imgPicked");
    imgPicked->setContentMode(ui::ImageView::ContentMode::AspectFill);
    imgPicked->setClipsToBounds(true);
    lblPicked = widgets::makeLabel("lblPicked", {116, y, width - 132, 90}, "");
    lblPicked->setNumberOfLines(0);
    widgets::addAll(view(),
                    {txtQuestion, txtDescription, btnPhoto, btnVideo, imgPicked, lblPicked});
}

// The toolbar riding on the keyboard of both fields, with the only send button.
void NewMessageViewController::buildToolbar() {
    const double width = view()->bounds().width;
    keyboardToolbar = widgets::makePanel("keyboardToolbar", {0, 0, width, kToolbarHeight});
    keyboardToolbar->setBackgroundColor(widgets::vlm_leafColor());
    btnSend = ui::Button::make({0, 0, width, kToolbarHeight});
    btnSend->setName("btnSend");
    btnSend->setBackgroundColor(widgets::vlm_leafColor());
    btnSend->setTitle("Gönder");
    btnSend->setTitleColor(ui::Color::whiteColor());
    btnSend->setTitleFont(widgets::mediumFont(18));
    btnSend->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    btnSend->addAction(ui::weakAction(this, &NewMessageViewController::doneButtonPressed));
    keyboardToolbar->addSubview(btnSend);
    ui::setInputAccessoryView(*txtQuestion, keyboardToolbar);
    ui::setInputAccessoryView(*txtDescription, keyboardToolbar);
}

// Clears the text only while it equals the prompt, so a text already typed survives when the user
// comes back to the field.
bool NewMessageViewController::textViewShouldBeginEditing(ui::TextView& textView) {
    if (textView.text() == kDescriptionPrompt)
        textView.setText("");
    return true;
}

void NewMessageViewController::doneButtonPressed() {
    // The image that goes with a video is settled only in thumbnailDidFinish, so a tap before that
    // is ignored.
    if (makingThumbnail.inFlight())
        return;
    // The question exists already when only its upload failed: send only the upload again.
    if (messageID) {
        sendMedia();
        return;
    }
    // When begin refuses, nothing is sent; this keeps a second tap from creating the question
    // twice.
    if (!sending.begin(view()))
        return;
    MessageRequest request;
    request.doParam = "subject/add";
    request.questionSubject = txtQuestion->text();
    request.questionDescription = txtDescription->text();
    // The handlers count on this request being over when they run: didCreateSubject may go
    // straight on to sendMedia, which calls begin on the same progress again.
    request.createSubject(
        sending.then(ui::strongAction(this, &NewMessageViewController::didCreateSubject)),
        sending.then(ui::strongAction(this, &NewMessageViewController::didFailCreating)));
}

void NewMessageViewController::didCreateSubject(const json::Json& reply) {
    // A reply that arrives can still be a refusal, told by its status. messageID stays empty then,
    // so the next tap tries to create the question again.
    if (api::replyStatus(reply) != 200) {
        widgets::showWarningAlert(*this, refusalText(reply, "Sorunuz gönderilemedi."));
        return;
    }
    // Set before the upload starts, so that a failed upload leaves the screen in the state where
    // the send button only uploads.
    messageID = json::dict::description(json::dict::path(reply, {"data", "subject", "id"}));
    if (!postedImage && !postedVideoURL) {
        view()->endEditing(true);
        closeView();
        return;
    }
    sendMedia();
}

void NewMessageViewController::didFailCreating(const std::optional<json::Json>&) {
    widgets::showWarningAlert(*this, "Sorunuz gönderilemedi. Lütfen tekrar deneyiniz.");
}

void NewMessageViewController::sendMedia() {
    if (!postedVideoURL && !postedImage)
        return;
    if (!sending.begin(view()))
        return;
    MessageRequest request;
    request.subjectID = messageID;
    request.objectID.emplace("0");
    request.attachMedia(postedImage, postedVideoURL);
    // The video is tested first because postedImage can be set for a video too, holding its
    // thumbnail.
    const auto uploaded = postedVideoURL ? &NewMessageViewController::didUploadVideo
                                         : &NewMessageViewController::didUploadPhoto;
    request.sendMedia(
        sending.then(ui::strongAction(this, uploaded)),
        sending.then(ui::strongAction(this, &NewMessageViewController::didFailUpload)));
}

void NewMessageViewController::didUploadPhoto(const json::Json&) {
    view()->endEditing(true);
    closeView();
}

void NewMessageViewController::didUploadVideo(const json::Json&) {
    dismissViewController(true);
}

// The question stays created; "Gönder" sends only the upload again.
void NewMessageViewController::didFailUpload(const std::optional<json::Json>&) {
    widgets::showWarningAlert(
        *this,
        "Sorunuz oluşturuldu fakat dosya gönderilemedi. Tekrar denemek için Gönder'e "
        "basınız.");
}

void NewMessageViewController::closeView() {
    dismissViewController(true);
}

void NewMessageViewController::addImage() {
    presentMediaSheet(*this,
                      ui::weakAction(this, &NewMessageViewController::imagePickerDidFinishPicking));
}

// The result goes to the same handler as a photo, which tells the two apart by mediaURL.
void NewMessageViewController::addVideo() {
    media::presentImagePicker(
        shared_from_this(), media::ImagePicker::SourceType::PhotoLibrary,
        media::ImagePicker::MediaKind::Movies,
        ui::weakAction(this, &NewMessageViewController::imagePickerDidFinishPicking));
}

void NewMessageViewController::imagePickerDidFinishPicking(const media::PickedMedia& picked) {
    // While the question is being created its media has not been read yet, so a pick accepted now
    // would change what sendMedia uploads afterwards.
    if (sending.inFlight() || makingThumbnail.inFlight())
        return;
    // Both members are overwritten by each accepted pick, so a photo that comes without a mediaURL
    // also removes a video picked earlier.
    postedVideoURL = picked.mediaURL;
    postedImage = picked.originalImage;
    if (postedVideoURL && makingThumbnail.begin(view())) {
        media::makeVideoThumbnail(*postedVideoURL,
                                  [weak = ui::weakOwner(this),
                                   path = *postedVideoURL](std::optional<ui::Image> thumbnail) {
                                      if (auto screen = weak.lock())
                                          screen->thumbnailDidFinish(path, std::move(thumbnail));
                                  });
        return;
    }
    showPicked();
    txtQuestion->becomeFirstResponder();
}

// A video whose thumbnail cannot be made still goes, without the thumbnail.
void NewMessageViewController::thumbnailDidFinish(const std::string& videoPath,
                                                  std::optional<ui::Image> thumbnail) {
    // Finished before the check below, as an early return would otherwise leave it in flight and
    // block further sends and picks.
    makingThumbnail.finish();
    // A thumbnail counts only for the video that is still the picked one.
    if (postedVideoURL != videoPath)
        return;
    postedImage = std::move(thumbnail);
    showPicked();
    txtQuestion->becomeFirstResponder();
}

void NewMessageViewController::showPicked() {
    // Without an image a blank one is set, which removes the picture of an earlier pick.
    imgPicked->setImage(postedImage.value_or(ui::Image()));
    lblPicked->setText(postedVideoURL ? "Video eklendi." : postedImage ? "Fotoğraf eklendi." : "");
}

}  // namespace vlm::content
