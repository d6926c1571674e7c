#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/widgets/notification_bell.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/foundation/notification_center.h"
#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::content {

// The questions to experts the server shows the signed-in user, each with its answer state.
// The first screen of dealers and admin users; farmers and loyalty users also get the ask
// button. A row opens the conversation; a swipe offers "Sil".
class MessageViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "messageVC";
    static constexpr const char* kDetailSegue = "MessageDetailSegue";
    static constexpr const char* kNewMessageSegue = "NewMessageSegue";

    std::shared_ptr<ui::TableView> tblMessage;
    std::shared_ptr<ui::LayoutConstraint> constraintQuestionHeight;
    std::shared_ptr<ui::Label> lblInfo;
    std::shared_ptr<ui::Button> btnNewQuestion;
    std::vector<json::Json> arrMessages;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void setNotifBadge();
    // Loads the next page (appended) or, without the flag, the list again from page 1.
    void getMessages(bool nextPage);
    void askQuestion();
    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    // ui::ScrollViewDelegate:
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    bool canEditRow(ui::TableView& table, ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;
    std::vector<ui::RowAction> editActionsForRow(ui::TableView& table,
                                                 ui::IndexPath indexPath) override;

  private:
    void buildViews();
    void layoutList();
    void showSignIn();
    void deleteQuestion(ui::IndexPath indexPath);
    void didDelete(const std::string& id, const json::Json& reply);
    void didFailToDelete(const std::optional<json::Json>& reply);
    void appendPage(unsigned load, std::size_t deletionsKnown, const json::Json& reply);
    bool deletedSince(std::size_t deletionsKnown, const std::string& id) const;
    bool asksQuestions() const;

    std::unique_ptr<widgets::NotificationBell> bell;
    foundation::ObserverToken refreshObserver;
    widgets::RequestProgress paging;
    // Each first-page load starts a new load; replies of an older load are dropped.
    unsigned currentLoad = 0;
    // The questions whose deletion the server confirmed, in that order. A page asked for
    // before a confirmation may have been read before the deletion, and still list it.
    std::vector<std::string> confirmedDeletions;
    std::string selectedID;
};

}  // namespace vlm::content
