#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/api/request_sender.h"
#include "platform/net/multipart.h"
#include "platform/ui/image.h"

namespace vlm::content {

using api::Failure;
using api::Json;
using api::Success;
// Bytes sent and the total of an upload.
using UploadProgress = std::function<void(std::int64_t sent, std::int64_t total)>;

// The request object of the questions to experts: one object per call, the command in the
// address ("%@/?do=%@"), "Authorization" and the JSON content type on every request, and the
// redirect hook. A redirect never turns a POST or an upload into a GET: a 307 or 308 to the
// API host sends it again, any other redirect fails.
class MessageRequest {
  public:
    std::optional<std::string> objectID;             // id
    std::optional<std::string> doParam;              // the command, in the address
    std::optional<std::string> questionSubject;      // title
    std::optional<std::string> questionDescription;  // description
    std::optional<std::string> messageLimit;         // limit
    std::optional<std::string> message;              // text
    std::optional<std::string> subjectID;            // subjectId
    std::optional<std::string> mediaData;            // JPEG bytes of the photo or thumbnail
    std::optional<std::string> fileType;             // "image", else a video
    std::optional<std::string> mediaURL;             // the video file (a local path)
    std::optional<bool> pageToken;                   // ptoken

    // id, limit, subjectId, title, description, text, ptoken when set, then bearer.
    Json dictionaryRepresentation() const;

    void requestData(Success success, Failure failure) const;        // GET
    void createSubject(Success success, Failure failure) const;      // POST, JSON body
    void sendMessage(Success success, Failure failure) const;        // POST, JSON body
    void sendMessageStatus(Success success, Failure failure) const;  // GET
    // The media upload into the conversation subjectID: a photo as "upload[0]"; a video as
    // "upload[1]" (its thumbnail, left out when there is none) then "upload[0]" streamed
    // from mediaURL. A video without a readable file fails.
    void sendMedia(Success success, Failure failure, UploadProgress progress = nullptr) const;
    // What a screen picked: the photo (or the video's thumbnail) as JPEG at 0.5, and the
    // video file when there is one; the file type follows.
    void attachMedia(const std::optional<ui::Image>& photo,
                     const std::optional<std::string>& videoFile);

    // The form of the upload, as sendMedia sends it (fields in ascending key order, then the
    // file parts).
    net::MultipartForm mediaForm() const;
};

// The media upload of the request objects: form as a multipart POST to "/omr/upload/" on
// the API host's root, with "Authorization" and the redirect hook.
void sendMediaUpload(net::MultipartForm form, Success success, Failure failure,
                     UploadProgress progress = nullptr);
// An upload form: the fields (ascending key order), then the files.
net::MultipartForm mediaUploadForm(const Json& fields, std::vector<net::FormPart> files);
// The address of the media upload.
std::string mediaUploadAddress();

// A GET or JSON POST of the message and survey request objects.
void sendContentRequest(api::Method method, const std::string& url, const Json& parameters,
                        Success success, Failure failure);

}  // namespace vlm::content
