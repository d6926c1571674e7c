#pragma once

#include <functional>
#include <optional>

#include "Velmorandi/api/farmer_product_request.h"
#include "Velmorandi/widgets/crop_editor_values.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/view_controller.h"

// Storing the add-crop editor's fields on the server, for the screens whose editor does.
namespace vlm::widgets {

// "produce/set" for a draft: the size as typed, the ids of the chosen products, the crop's
// id when the panel names one, and the field's id when an existing field is changed.
api::FarmerProductRequest produceSetRequest(const CropEditorDraft& draft,
                                            const std::optional<json::Json>& fieldId);

// Sends "produce/set" with the progress overlay over the screen's navigation view. A reply
// with status 200 calls stored; any other presents "Uyarı" with the first value of
// `errors`. The screen lives until the reply has been taken in. storing is the screen's
// store in flight: while it is, nothing is sent.
void saveFieldOnServer(ui::ViewController& screen, RequestProgress& storing,
                       const CropEditorDraft& draft, const std::optional<json::Json>& fieldId,
                       std::function<void()> stored);

// Sends "produce/delete" for fieldId the same way; a refusal presents the server's message
// (the first value of `errors`, else `message`).
void deleteFieldOnServer(ui::ViewController& screen, RequestProgress& storing,
                         const json::Json& fieldId, std::function<void()> deleted);

// The text a refused reply shows: the first value of `errors`, else a text `message`, else
// a fixed text.
std::string refusalMessage(const json::Json& reply);

}  // namespace vlm::widgets
