/*
 * Sends an editor draft, or the deletion of a field, to the server and routes the answer back to
 * the screen. Both senders take the same path: claim the caller's RequestProgress, fill a
 * FarmerProductRequest, and hand over two callbacks wrapped by that progress. whenStored then
 * sorts the reply, running the caller's callback on status 200 and otherwise showing the text that
 * refusalMessage picks. A failed request goes to a silent handler instead, so no alert is raised
 * from here.
 */
#include "Velmorandi/widgets/crop_editor_store.h"

#include <memory>
#include <utility>

#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/json/dictionary.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/navigation_controller.h"

namespace vlm::widgets {
namespace {

namespace dict = json::dict;

constexpr const char* kUnknownErrorText = "İşleminiz gerçekleştirilemedi, lütfen tekrar deneyiniz.";

std::shared_ptr<ui::View> progressHost(ui::ViewController& screen) {
    // A screen outside a navigation controller carries the overlay on its own view.
    auto navigation = screen.navigationController();
    return navigation ? navigation->view() : screen.view();
}

// The reply callback of a store: done on status 200, the refusal shown otherwise.
api::Success whenStored(ui::ViewController& screen, std::function<void()> done) {
    // The captured shared pointer keeps *keep valid for the alert however late the reply comes.
    // shared_from_this needs a screen that a shared_ptr already owns.
    return [keep = screen.shared_from_this(), done = std::move(done)](const json::Json& reply) {
        if (api::replyStatus(reply) == 200) {
            // Calling an empty std::function throws, so a caller may pass none.
            if (done)
                done();
            return;
        }
        auto alert = ui::AlertController::make("Uyarı", refusalMessage(reply));
        alert->addAction({"Tamam", ui::AlertController::Action::Style::Cancel, nullptr});
        widgets::presentAlert(*keep, alert);
    };
}

}  // namespace

std::string refusalMessage(const json::Json& reply) {
    if (const json::Json* first = dict::firstValue(dict::find(reply, "errors")))
        return dict::description(first);
    const auto message = dict::string(dict::find(reply, "message"));
    // An empty message counts as a missing one, so it cannot lead to a blank alert.
    return message && !message->empty() ? *message : kUnknownErrorText;
}

api::FarmerProductRequest produceSetRequest(const CropEditorDraft& draft,
                                            const std::optional<json::Json>& fieldId) {
    api::FarmerProductRequest request;
    request.doParam = "produce/set";
    request.range = draft.range;
    request.apsList = productIds(draft);
    // Only presence is tested: makeDraft sets produceId to JSON null for a crop that has no id,
    // and that value is still described and sent.
    if (draft.produceId)
        request.produceID = dict::description(&*draft.produceId);
    if (fieldId)
        request.objectID = dict::description(&*fieldId);
    return request;
}

void saveFieldOnServer(ui::ViewController& screen, RequestProgress& storing,
                       const CropEditorDraft& draft, const std::optional<json::Json>& fieldId,
                       std::function<void()> stored) {
    // The claim comes before the request is built, so a second tap during a store ends here and
    // its callback is not called.
    if (!storing.begin(progressHost(screen)))
        return;
    produceSetRequest(draft, fieldId)
        .addProduct(storing.then(whenStored(screen, std::move(stored))),
                    storing.then(silentFailure(Silent::Retry)));
}

void deleteFieldOnServer(ui::ViewController& screen, RequestProgress& storing,
                         const json::Json& fieldId, std::function<void()> deleted) {
    // If the caller passes the same storing object for both, a save in flight also holds back a
    // delete.
    if (!storing.begin(progressHost(screen)))
        return;
    api::FarmerProductRequest request;
    request.doParam = "produce/delete";
    request.objectID = dict::description(&fieldId);
    request.requestData(storing.then(whenStored(screen, std::move(deleted))),
                        storing.then(silentFailure(Silent::Retry)));
}

}  // namespace vlm::widgets
