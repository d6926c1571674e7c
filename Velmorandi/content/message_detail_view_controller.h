#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/foundation/notification_center.h"
#include "platform/json/json.h"
#include "platform/media/image_picker.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::content {

// One question with its messages as a chat: outgoing bubbles for the asking side, incoming
// for the answering side, text or picture; a closing row with the answer state. The user
// answers with text, a photo or a video; a picture opens full screen.
class MessageDetailViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::TextFieldDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "messageDetailVC";

    std::shared_ptr<ui::TableView> tblMessages;
    std::string messageID;
    std::shared_ptr<ui::TextField> txtMessage;
    std::shared_ptr<ui::Button> btnSend;
    std::shared_ptr<ui::Button> btnVideo;
    std::shared_ptr<ui::Label> lblQuestionTitle;
    std::shared_ptr<ui::TextView> lblQuestionDescription;
    std::shared_ptr<ui::Label> lblQuestionDate;

    std::vector<json::Json> arrMessages;
    std::optional<std::string> postedVideoURL;
    std::optional<ui::Image> postedImage;
    bool keyboardIsShown = false;
    float keyboardHeight = 0;
    std::shared_ptr<ui::View> viewImage;
    int messageStatus = 0;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void flashScrollIndicators();
    void keyboardWillHide(const foundation::Notification& notification);
    void keyboardWillShow(const foundation::Notification& notification);
    void getMessages();
    void scrollToTableBottom();
    void addImage();
    void addVideo();
    void sendMessage();
    void sendMedia();
    void sendMessageStatus();
    void closeViewImage();

    // The picker's delegate callbacks.
    void imagePickerDidFinishPicking(const media::PickedMedia& picked);

    // ui::TextFieldDelegate:
    bool textFieldShouldReturn(ui::TextField& field) override;
    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

    // The closing row's look for a user type and state: text, button title (empty: hidden)
    // and button height; none for a state the app does not know.
    struct ClosingRow {
        std::string text;
        std::string buttonTitle;
        double buttonHeight = 0;
    };
    static std::optional<ClosingRow> closingRowOf(const std::string& userType, int status);
    static bool asksQuestions(const std::string& userType);

  private:
    void buildHeader();
    void buildList();
    void buildInputBar();
    void showConversation(unsigned load, const json::Json& reply);
    void didSendMessage(const json::Json& reply);
    void didFailSending(const std::optional<json::Json>& body);
    void didChangeStatus(const json::Json& reply);
    void didFailStatusChange(const std::optional<json::Json>& body);
    void didUploadPhoto(const json::Json& reply);
    void didUploadVideo(const json::Json& reply);
    void didFailUpload(const std::optional<json::Json>& body);
    void thumbnailDidFinish(const std::string& videoPath, std::optional<ui::Image> thumbnail);
    bool hasClosingRow() const;
    std::shared_ptr<ui::View> progressHost();

    foundation::ObserverToken showObserver;
    foundation::ObserverToken hideObserver;
    widgets::RequestProgress sending;
    widgets::RequestProgress changingStatus;
    widgets::RequestProgress uploading;
    unsigned currentLoad = 0;
    std::uint64_t flashTimer = 0;
};

}  // namespace vlm::content
