#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace vlm::content {

// A row of the information list: the page's name on as many lines as it needs.
class InfoTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "InfoCell";

    static std::shared_ptr<InfoTableViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> labelTitle;

    void layoutSubviews() override;

  protected:
    explicit InfoTableViewCell(const std::string& reuseIdentifier);
};

// The list's heading row: the information picture with the list's title, and the button
// that opens the maker's information page.
class InfoHeaderCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "HeaderCell";

    static std::shared_ptr<InfoHeaderCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> lblHeader;
    std::shared_ptr<ui::Button> btnMakerInfo;
    // What the button does; the list sets it when it shows the row.
    std::function<void()> onMakerInfo;

    void layoutSubviews() override;

  protected:
    explicit InfoHeaderCell(const std::string& reuseIdentifier);
};

}  // namespace vlm::content
