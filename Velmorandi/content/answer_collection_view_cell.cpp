/*
 * Builds and lays out one survey answer item in one of two forms, chosen by the reuse identifier
 * when the cell is made. The text form holds a text view, the choice form a label with a tick and
 * a strip; the outlets of the form not chosen stay null. Code that uses a cell must therefore know
 * its form or test the pointer, as layoutSubviews does.
 */
#include "Velmorandi/content/answer_collection_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"

namespace vlm::content {

AnswerCollectionViewCell::AnswerCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<AnswerCollectionViewCell> AnswerCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<AnswerCollectionViewCell> cell(new AnswerCollectionViewCell(reuseIdentifier));
    cell->buildOutlets();
    cell->awakeFromNib();
    return cell;
}

void AnswerCollectionViewCell::buildOutlets() {
    viewAnswerBack = ui::View::make();
    viewAnswerBack->setName("viewAnswerBack");
    viewAnswerBack->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(viewAnswerBack);
    // Any identifier other than kTextIdentifier gets the choice form.
    if (reuseIdentifier() == kTextIdentifier) {
        textAnswer = ui::TextView::make();
        textAnswer->setName("textAnswer");
        textAnswer->setFont(widgets::bodyFont(14));
        viewAnswerBack->addSubview(textAnswer);
        return;
    }
    lblAnswer = ui::Label::make();
    lblAnswer->setName("lblAnswer");
    lblAnswer->setFont(widgets::mediumFont(14));
    lblAnswer->setTextColor(widgets::vlm_blackColor());
    lblAnswer->setNumberOfLines(0);
    imgCheck = ui::ImageView::make();
    imgCheck->setName("imgCheck");
    imgCheck->setContentMode(ui::ImageView::ContentMode::AspectFit);
    imgCheckRightBorder = ui::ImageView::make();
    imgCheckRightBorder->setName("imgCheckRightBorder");
    viewAnswerBack->addSubview(lblAnswer);
    viewAnswerBack->addSubview(imgCheckRightBorder);
    viewAnswerBack->addSubview(imgCheck);
}

void AnswerCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    viewAnswerBack->setFrame(area);
    if (textAnswer) {
        textAnswer->setFrame({4, 4, area.width - 8, area.height - 8});
        return;
    }
    // The answer's text takes the width less the tick column (50) and the inner margin (8).
    lblAnswer->setFrame({8, 8, area.width - 50 - 8, area.height - 16});
    // A line one point wide on the left edge of the tick column.
    imgCheckRightBorder->setFrame({area.width - 50, 0, 1, area.height});
    // Centres the 24 point tick in its column: at a width of 300 the column runs from 250 to 300
    // and the tick from 263 to 287.
    imgCheck->setFrame({area.width - 37, area.height / 2 - 12, 24, 24});
}

}  // namespace vlm::content
