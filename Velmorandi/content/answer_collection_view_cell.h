#pragma once

#include <memory>
#include <string>

#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_view.h"

namespace vlm::content {

// An item of the survey answers: "AnswerCell" (a choice with its tick and strip) or
// "AnswerTextCell" (the text of the own-answer choice).
class AnswerCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kAnswerIdentifier = "AnswerCell";
    static constexpr const char* kTextIdentifier = "AnswerTextCell";

    static std::shared_ptr<AnswerCollectionViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::View> viewAnswerBack;
    std::shared_ptr<ui::ImageView> imgCheck;
    std::shared_ptr<ui::Label> lblAnswer;
    std::shared_ptr<ui::TextView> textAnswer;
    std::shared_ptr<ui::ImageView> imgCheckRightBorder;

    void layoutSubviews() override;

  private:
    explicit AnswerCollectionViewCell(const std::string& reuseIdentifier);
    void buildOutlets();
};

}  // namespace vlm::content
