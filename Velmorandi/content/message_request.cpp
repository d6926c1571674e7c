/*
 * Turns the fields set on a request object into parameters and sends them as a GET, a JSON POST or
 * a multipart upload. All three take their fields from dictionaryRepresentation and their session
 * from contentSession, which sets the authorization. For media, the file type, bytes and path must
 * be in place before sendMedia builds the form; attachMedia sets them from what was picked.
 */
#include "Velmorandi/content/message_request.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/json/dictionary.h"
#include "platform/net/json_session.h"

namespace vlm::content {
namespace {

constexpr const char* kJsonContentType = "application/json; charset=UTF-8";
constexpr const char* kUploadCommand = "subject/message/send";

net::JsonSession contentSession() {
    net::JsonSession session;
    session.setCredentialOrigin(api::baseAddress());
    session.setKeepsMethodOnRedirect(true);
    session.setHeader("Authorization", api::authorizationValue());
    // The hook asks for the authorization value again at a redirect instead of reusing the string
    // set above, so a value that has changed since the request began is picked up.
    session.setRedirectHook([] {
        return net::Headers{{"Authorization", api::authorizationValue()}};
    });
    return session;
}

// The parameters of a query go in ascending key order.
Json inKeyOrder(const Json& parameters) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : parameters.items())
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    Json ordered = Json::object();
    for (const auto& key : keys)
        ordered[key] = parameters[key];
    return ordered;
}

// Posts the failure to the main run loop instead of calling it here, so a caller on the main
// thread gets it only after sendMedia has returned. The nullopt stands for a failure without a
// reply body.
void failLater(Failure failure) {
    foundation::RunLoop::main().post([failure = std::move(failure)] {
        if (failure)
            failure(std::nullopt);
    });
}

}  // namespace

void sendContentRequest(api::Method method, const std::string& url, const Json& parameters,
                        Success success, Failure failure) {
    auto session = contentSession();
    session.setHeader("Content-Type", kJsonContentType);
    // Only a GET has its keys sorted, as they belong to the query; a POST passes its parameters on
    // as given. Any method other than Get goes out as a POST.
    if (method == api::Method::Get)
        session.get(url, inKeyOrder(parameters), std::move(success), std::move(failure));
    else
        session.post(url, parameters, std::move(success), std::move(failure));
}

std::string mediaUploadAddress() {
    return api::hostRootAddress() + "/omr/upload/";
}

net::MultipartForm mediaUploadForm(const Json& fields, std::vector<net::FormPart> files) {
    // Form fields are plain text, so each value is turned into its description first. The pairs
    // sort by key, and the files are appended afterwards so that they follow the fields.
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& [key, value] : fields.items())
        texts.emplace_back(key, json::dict::description(&value));
    std::sort(texts.begin(), texts.end());
    net::MultipartForm form;
    for (auto& [key, value] : texts)
        form.parts.push_back(net::FormPart::field(key, value));
    for (auto& file : files)
        form.parts.push_back(std::move(file));
    return form;
}

void sendMediaUpload(net::MultipartForm form, Success success, Failure failure,
                     UploadProgress progress) {
    contentSession().postForm(mediaUploadAddress(), std::move(form), std::move(success),
                              std::move(failure), std::move(progress));
}

Json MessageRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    api::putIfSet(parameters, "id", objectID);
    api::putIfSet(parameters, "limit", messageLimit);
    api::putIfSet(parameters, "subjectId", subjectID);
    api::putIfSet(parameters, "title", questionSubject);
    api::putIfSet(parameters, "description", questionDescription);
    api::putIfSet(parameters, "text", message);
    api::putIfSet(parameters, "ptoken", pageToken);
    api::addBearer(parameters);
    return parameters;
}

void MessageRequest::requestData(Success success, Failure failure) const {
    sendContentRequest(api::Method::Get, api::commandAddress(doParam.value_or(api::kMissingText)),
                       dictionaryRepresentation(), std::move(success), std::move(failure));
}

void MessageRequest::createSubject(Success success, Failure failure) const {
    sendContentRequest(api::Method::Post, api::commandAddress(doParam.value_or(api::kMissingText)),
                       dictionaryRepresentation(), std::move(success), std::move(failure));
}

void MessageRequest::sendMessage(Success success, Failure failure) const {
    // The same POST as createSubject: the two calls differ only in the command and fields the
    // caller has set.
    createSubject(std::move(success), std::move(failure));
}

void MessageRequest::sendMessageStatus(Success success, Failure failure) const {
    requestData(std::move(success), std::move(failure));
}

net::MultipartForm MessageRequest::mediaForm() const {
    Json fields = dictionaryRepresentation();
    // The upload address is fixed and carries no command, so the command travels as a form field;
    // doParam is not read here.
    fields["do"] = kUploadCommand;
    std::vector<net::FormPart> files;
    if (fileType == "image") {
        files.push_back(
            net::FormPart::data("upload[0]", "photo.jpg", "image/jpeg", mediaData.value_or("")));
    } else {
        // The main file is "upload[0]" in both branches, so a video's thumbnail takes "upload[1]"
        // even though its part comes first.
        if (mediaData)
            files.push_back(
                net::FormPart::data("upload[1]", "photo.jpg", "image/jpeg", *mediaData));
        files.push_back(
            net::FormPart::file("upload[0]", "video.mp4", "video/mp4", mediaURL.value_or("")));
    }
    return mediaUploadForm(fields, std::move(files));
}

void MessageRequest::attachMedia(const std::optional<ui::Image>& photo,
                                 const std::optional<std::string>& videoFile) {
    // Without a photo mediaData stays as it was, while the path and type are overwritten either
    // way. A video with a thumbnail gives the type "video", the thumbnail's JPEG in mediaData and
    // the file's path in mediaURL.
    if (photo)
        mediaData = photo->jpegData(0.5);
    mediaURL = videoFile;
    fileType = videoFile ? "video" : "image";
}

void MessageRequest::sendMedia(Success success, Failure failure, UploadProgress progress) const {
    // An unset fileType also differs from "image", so it counts as a video and needs a path.
    if (fileType != "image" && (!mediaURL || mediaURL->empty())) {
        failLater(std::move(failure));
        return;
    }
    sendMediaUpload(mediaForm(), std::move(success), std::move(failure), std::move(progress));
}

}  // namespace vlm::content
