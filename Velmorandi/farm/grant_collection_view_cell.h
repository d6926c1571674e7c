#pragma once

#include <memory>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace vlm::farm {

// A grant card of the grant search: the programme's name, the kind of support, the
// description (server HTML shown as text) and the last application date.
class GrantCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "GrantCell";
    static constexpr double kHeight = 176;

    static std::shared_ptr<GrantCollectionViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Label> lblType;
    std::shared_ptr<ui::Label> lblText;
    std::shared_ptr<ui::Label> lblDate;
    std::shared_ptr<ui::View> viewBack;

    void fill(const json::Json& grant);
    void layoutSubviews() override;

  protected:
    explicit GrantCollectionViewCell(const std::string& reuseIdentifier);
};

}  // namespace vlm::farm
