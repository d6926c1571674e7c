// The conversation's photo and video answers: picking, the video's thumbnail, the upload.
#include <string>

#include "Velmorandi/content/message_detail_view_controller.h"
#include "Velmorandi/content/message_media_sheet.h"
#include "Velmorandi/content/message_request.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/json/dictionary.h"
#include "platform/media/video_thumbnail.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {

// Photo and video picks both end in imagePickerDidFinishPicking, which tells them apart by whether
// a media URL came back.
void MessageDetailViewController::addImage() {
    presentMediaSheet(
        *this, ui::weakAction(this, &MessageDetailViewController::imagePickerDidFinishPicking));
}

void MessageDetailViewController::addVideo() {
    media::presentImagePicker(
        shared_from_this(), media::ImagePicker::SourceType::PhotoLibrary,
        media::ImagePicker::MediaKind::Movies,
        ui::weakAction(this, &MessageDetailViewController::imagePickerDidFinishPicking));
}

// A photo is sent at once; a video first goes through a thumbnail stage and reaches sendMedia from
// thumbnailDidFinish.
void MessageDetailViewController::imagePickerDidFinishPicking(const media::PickedMedia& picked) {
    // A pick made during an upload is dropped before the posted fields change, since the running
    // thumbnail stage still compares its path with postedVideoURL.
    if (uploading.inFlight())
        return;
    postedVideoURL = picked.mediaURL;
    postedImage = picked.originalImage;
    if (!postedVideoURL) {
        sendMedia();
        return;
    }
    // The upload waits for the thumbnail; a video without one goes without it.
    if (!uploading.begin(view()))
        return;
    // The path is copied into the closure so that the result can be matched to its video. The weak
    // owner lets the screen go away while the thumbnail is being made.
    media::makeVideoThumbnail(*postedVideoURL, [weak = ui::weakOwner(this), path = *postedVideoURL](
                                                   std::optional<ui::Image> thumbnail) {
        if (auto screen = weak.lock())
            screen->thumbnailDidFinish(path, std::move(thumbnail));
    });
}

void MessageDetailViewController::thumbnailDidFinish(const std::string& videoPath,
                                                     std::optional<ui::Image> thumbnail) {
    // The thumbnail stage ends first, because sendMedia begins a stage of its own on the same
    // uploading object.
    uploading.finish();
    if (postedVideoURL != videoPath)
        return;
    // A missing thumbnail clears postedImage, and sendMedia still goes ahead because the video URL
    // alone is enough.
    postedImage = std::move(thumbnail);
    sendMedia();
}

void MessageDetailViewController::sendMedia() {
    if (!postedVideoURL && !postedImage)
        return;
    if (!uploading.begin(view()))
        return;
    MessageRequest request;
    request.subjectID = messageID;
    // Calling back() on an empty list is undefined, so a conversation without messages leaves
    // objectID unset.
    if (!arrMessages.empty())
        request.objectID = json::dict::description(json::dict::find(arrMessages.back(), "id"));
    request.attachMedia(postedImage, postedVideoURL);
    // The URL decides, not the image, because for a video postedImage holds its thumbnail.
    const auto uploaded = postedVideoURL ? &MessageDetailViewController::didUploadVideo
                                         : &MessageDetailViewController::didUploadPhoto;
    request.sendMedia(
        uploading.then(ui::strongAction(this, uploaded)),
        uploading.then(ui::strongAction(this, &MessageDetailViewController::didFailUpload)));
}

void MessageDetailViewController::didUploadPhoto(const json::Json&) {
    getMessages();
    dismissViewController(true);
}

void MessageDetailViewController::didUploadVideo(const json::Json&) {
    dismissViewController(true);
}

void MessageDetailViewController::didFailUpload(const std::optional<json::Json>&) {
    widgets::showWarningAlert(*this, "Dosya gönderilemedi. Lütfen tekrar deneyiniz.");
}

}  // namespace vlm::content
