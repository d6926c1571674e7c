#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::content {

// The outcome of a survey's draw: the numbered winners, the user's own result and a
// congratulation for a winner; while no winners are listed, the survey's end date.
class ResultViewController : public ui::ViewController, public ui::TableViewDataSource {
  public:
    static constexpr const char* kStoryboardIdentifier = "resultVC";

    std::string gameID;
    std::shared_ptr<ui::View> viewInfo;
    std::shared_ptr<ui::Label> lblInfo;
    std::shared_ptr<ui::TableView> tblScores;
    std::shared_ptr<ui::LayoutConstraint> constTblHeight;
    std::shared_ptr<ui::Label> lblCongrats;
    std::shared_ptr<ui::Label> lblScoreMessage;
    std::shared_ptr<ui::Button> btnHome;
    std::vector<json::Json> arrScores;
    int currentUserID = 0;

    void viewDidLoad() override;
    void goHome();
    void getScores();

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;

  private:
    void buildViews();
    void showScores(const json::Json& reply);
    std::string currentResult;
};

}  // namespace vlm::content
