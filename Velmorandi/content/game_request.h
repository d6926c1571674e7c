#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/content/message_request.h"

namespace vlm::content {

// The request object of the surveys and draws: one object per call; the listing and detail
// go to the API base with the command in `do`, an answer to the submit address, a photo
// answer as the media upload.
class GameRequest {
  public:
    std::optional<std::string> gameID;      // id
    std::optional<std::string> doParam;     // do (not for "surveys/submit")
    std::optional<std::string> textArea;    // textarea
    std::vector<Json> arrAnswers;           // answer_ids, as the server sent them
    std::optional<bool> pageToken;          // ptoken
    std::optional<std::string> mediaData;   // JPEG of a photo answer
    std::optional<std::string> questionID;  // question_id (address or upload form)

    // do (unless "surveys/submit"), id, textarea, answer_ids (when not empty), ptoken, then
    // bearer.
    Json dictionaryRepresentation() const;

    void getContests(Success success, Failure failure) const;    // GET to the API base
    void submitAnswers(Success success, Failure failure) const;  // POST to the submit address
    // The photo answer: fields plus do "surveys/submit" and question_id, one "upload[0]".
    void sendMedia(Success success, Failure failure) const;

    std::string submitAddress() const;
    net::MultipartForm mediaForm() const;
};

}  // namespace vlm::content
