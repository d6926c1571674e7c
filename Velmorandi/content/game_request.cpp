/*
 * Turns the fields set on a request object into parameters, an address or an upload form, and
 * sends them. Each of the three sending methods starts from dictionaryRepresentation; the two that
 * submit add the command and the question id themselves, in the address for answers and in the
 * form fields for a photo.
 */
#include "Velmorandi/content/game_request.h"

namespace vlm::content {
namespace {

constexpr const char* kSubmitCommand = "surveys/submit";

}  // namespace

Json GameRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    // The submit command is left out here because submitAddress already carries it in the query.
    if (doParam && *doParam != kSubmitCommand)
        parameters["do"] = *doParam;
    api::putIfSet(parameters, "id", gameID);
    api::putIfSet(parameters, "textarea", textArea);
    // Without answers the key is absent, not an empty array.
    if (!arrAnswers.empty())
        parameters["answer_ids"] = arrAnswers;
    api::putIfSet(parameters, "ptoken", pageToken);
    api::addBearer(parameters);
    return parameters;
}

std::string GameRequest::submitAddress() const {
    // An unset question id still gives a complete address, with kMissingText in its place.
    return api::baseAddress() + "/?do=" + kSubmitCommand +
           "&question_id=" + questionID.value_or(api::kMissingText);
}

void GameRequest::getContests(Success success, Failure failure) const {
    sendContentRequest(api::Method::Get, api::baseAddress(), dictionaryRepresentation(),
                       std::move(success), std::move(failure));
}

void GameRequest::submitAnswers(Success success, Failure failure) const {
    sendContentRequest(api::Method::Post, submitAddress(), dictionaryRepresentation(),
                       std::move(success), std::move(failure));
}

net::MultipartForm GameRequest::mediaForm() const {
    Json fields = dictionaryRepresentation();
    fields["do"] = kSubmitCommand;
    fields["question_id"] = questionID.value_or(api::kMissingText);
    return mediaUploadForm(fields, {net::FormPart::data("upload[0]", "photo.jpg", "image/jpeg",
                                                        mediaData.value_or(""))});
}

void GameRequest::sendMedia(Success success, Failure failure) const {
    sendMediaUpload(mediaForm(), std::move(success), std::move(failure));
}

}  // namespace vlm::content
