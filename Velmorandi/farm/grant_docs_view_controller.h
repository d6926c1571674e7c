#pragma once

#include <memory>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::farm {

// A row of the application documents: the document's name.
class GrantDocsTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "GrantDocCell";
    static constexpr double kHeight = 56;

    static std::shared_ptr<GrantDocsTableViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> lblTitle;

    void layoutSubviews() override;

  protected:
    explicit GrantDocsTableViewCell(const std::string& reuseIdentifier);
};

// The application documents of a grant ("grantDocsVC", title "Başvuru Belgeleri"); a tap
// opens one ("GrantDocSegue", modal with its own bar).
class GrantDocsViewController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "grantDocsVC";
    static constexpr const char* kGrantDocSegue = "GrantDocSegue";

    json::Json arrGrantDocs = json::Json::array();  // set before the view loads
    std::shared_ptr<ui::TableView> tblDocs;

    void viewDidLoad() override;
    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;
};

}  // namespace vlm::farm
