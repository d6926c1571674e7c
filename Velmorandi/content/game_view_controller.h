/*
 * Declares the survey list screen, which is its own table's data source and delegate. The table
 * callbacks read arrGames directly, so code that changes the list must reload tblGame in the same
 * step.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Velmorandi/widgets/notification_bell.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::content {

// The surveys and prize draws offered to the user: join one (its questions) or open its
// results. Opened by the side menu's "Çekiliş".
class GameViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "gameVC";
    static constexpr const char* kQuestionsSegue = "QuestionsSegue";
    static constexpr const char* kResultSegue = "ResultSegue";

    std::shared_ptr<ui::TableView> tblGame;
    std::shared_ptr<ui::ImageView> imgInfoBack;
    std::shared_ptr<ui::Label> lblInfoBack;
    // The surveys of the pages received so far, in order of arrival; element n is row n.
    std::vector<json::Json> arrGames;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void setNotifBadge();
    // False starts a new first load; true asks for the page after those already listed and may
    // send nothing.
    void getGames(bool nextPage);
    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

  private:
    void appendPage(unsigned load, const json::Json& reply);

    std::unique_ptr<widgets::NotificationBell> bell;
    widgets::RequestProgress paging;
    // Number of the list now being filled; it wraps harmlessly, as it is only compared for
    // equality.
    unsigned currentLoad = 0;
    // The id of the last survey tapped, written before the segue that reads it.
    std::string chosenID;
};

}  // namespace vlm::content
