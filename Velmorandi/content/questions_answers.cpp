// The survey screen's answer areas: the choices, the text answers and the photo answer.
#include <algorithm>

#include "Velmorandi/content/answer_collection_view_cell.h"
#include "Velmorandi/content/message_media_sheet.h"
#include "Velmorandi/content/questions_view_controller.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/json/dictionary.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {
namespace {

// Ids are compared by their description text rather than as JSON values, so two ids match whenever
// their descriptions are equal.
bool sameAnswer(const json::Json& a, const json::Json& b) {
    return json::dict::description(&a) == json::dict::description(&b);
}

// The placeholder sits in the text view as ordinary text, so it has to be told apart from an
// answer. Text that equals it exactly counts as not written.
bool isWritten(const std::string& text) {
    return !text.empty() && text != QuestionsViewController::kAnswerPlaceholder;
}

}  // namespace

int QuestionsViewController::numberOfItems(ui::CollectionView&, int) {
    // The index is -1 until the first question is set, and currentQuestion would throw on it, so
    // the count ends at 0 here.
    if (arrQuestions.empty() || currentQuestionIndex < 0)
        return 0;
    // The own-answer text cell comes after the server's answers: with 4 answers and
    // questionHasText set there are 5 items, and row 4 is the text cell.
    return static_cast<int>(answersOf(currentQuestion()).size()) + (questionHasText ? 1 : 0);
}

std::shared_ptr<ui::CollectionViewCell> QuestionsViewController::cellForItem(
    ui::CollectionView& collection, ui::IndexPath indexPath) {
    const auto answers = answersOf(currentQuestion());
    const auto item = static_cast<std::size_t>(indexPath.row);
    // This test must match the extra item counted in numberOfItems. Without it the last row would
    // run past the end of answers, and the at() below would throw.
    if (questionHasText && item == answers.size()) {
        auto cell = collection.dequeue<AnswerCollectionViewCell>(
            AnswerCollectionViewCell::kTextIdentifier, indexPath);
        cell->textAnswer->setText(answerText.value_or(kAnswerPlaceholder));
        cell->textAnswer->setDelegate(ui::sharedOwner(this));
        cell->viewAnswerBack->layer().cornerRadius = 3;
        cell->viewAnswerBack->layer().borderWidth = 1;
        cell->viewAnswerBack->layer().borderColor = widgets::vlm_ceruleanColor();
        cell->viewAnswerBack->layerDidChange();
        cell->setClipsToBounds(true);
        return cell;
    }
    auto cell = collection.dequeue<AnswerCollectionViewCell>(
        AnswerCollectionViewCell::kAnswerIdentifier, indexPath);
    const json::Json& answer = answers.at(item);
    cell->lblAnswer->setText(json::dict::string(json::dict::find(answer, "content")).value_or(""));
    const json::Json* id = json::dict::find(answer, "id");
    const bool chosen = id && std::any_of(arrAnswers.begin(), arrAnswers.end(),
                                          [&](const json::Json& c) { return sameAnswer(c, *id); });
    // Both the chosen and the plain look are written out in full, because a dequeued cell may
    // still carry the look of the answer it showed before.
    const ui::Color mark = chosen ? widgets::vlm_ceruleanColor() : widgets::vlm_blackColor();
    cell->viewAnswerBack->layer().cornerRadius = 3;
    cell->viewAnswerBack->layer().borderWidth = 1;
    cell->viewAnswerBack->layer().borderColor = mark;
    cell->viewAnswerBack->layerDidChange();
    cell->imgCheckRightBorder->setBackgroundColor(mark);
    cell->imgCheck->setImage(chosen ? ui::Image::named("checkAnswer") : ui::Image());
    cell->setClipsToBounds(true);
    return cell;
}

std::optional<ui::Size> QuestionsViewController::sizeForItem(ui::CollectionView&,
                                                             ui::CollectionViewFlowLayout&,
                                                             ui::IndexPath indexPath) {
    // Each item fills the row less 32. In a view 375 wide the item is 343, and its text is
    // measured at 343 - 58 = 285, with 16 added to the height found.
    const double width = view()->bounds().width - 32;
    const auto answers = answersOf(currentQuestion());
    const auto item = static_cast<std::size_t>(indexPath.row);
    if (questionHasText && item == answers.size())
        return ui::Size{width, 60};
    const std::string content =
        json::dict::string(json::dict::find(answers.at(item), "content")).value_or("");
    return ui::Size{width,
                    getTextHeightFromString(content, width - 50 - 8, 16, widgets::mediumFont(14))};
}

void QuestionsViewController::didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) {
    const json::Json& question = currentQuestion();
    const auto answers = answersOf(question);
    const auto item = static_cast<std::size_t>(indexPath.row);
    // The text cell is an item too, but it has no answer behind it, so choosing it leaves the
    // selection as it is.
    if (item >= answers.size())
        return;
    // In a "textarea" question that has answers, the last answer stands for the user's own words:
    // with 4 answers, row 3 opens the text cell.
    const bool ownAnswer = json::dict::string(json::dict::find(question, "typed")) == "textarea" &&
                           item + 1 == answers.size();
    if (ownAnswer) {
        // The own answer excludes the others. Its id goes back in below, so choosing it again
        // keeps it selected, while a listed answer toggles and several can be chosen together.
        arrAnswers.clear();
        questionHasText = true;
    } else if (questionHasText) {
        arrAnswers.clear();
        questionHasText = false;
    }
    const json::Json id =
        json::dict::find(answers[item], "id") ? answers[item]["id"] : json::Json();
    auto found = std::find_if(arrAnswers.begin(), arrAnswers.end(),
                              [&](const json::Json& c) { return sameAnswer(c, id); });
    if (found != arrAnswers.end())
        arrAnswers.erase(found);
    else
        arrAnswers.push_back(id);
    // Listed answers need at least one id. The own answer needs written text, and text typed
    // earlier for this question still counts, since answerText is reset only in changeQuestion.
    setSubmitEnabled((!arrAnswers.empty() && !questionHasText) ||
                     (questionHasText && answerText && isWritten(*answerText)));
    // The reload is needed for the marks and also for the item count, which changes with
    // questionHasText.
    collAnswers->reloadData();
}

void QuestionsViewController::textViewDidBeginEditing(ui::TextView& textView) {
    if (textView.text() == kAnswerPlaceholder)
        textView.setText("");
}

void QuestionsViewController::textViewDidEndEditing(ui::TextView& textView) {
    // Only text from the cell goes to answerText. The free-text question's own view is read
    // directly in submitQuestion, so its text is not stored here.
    if (&textView != textAnswer.get())
        answerText = textView.text();
    setSubmitEnabled(isWritten(textView.text()));
}

// The button follows the answer as it is written: with a mouse there is no keyboard to
// close, and the button could not be reached while it waited for the end of editing.
void QuestionsViewController::textViewDidChange(ui::TextView& textView) {
    textViewDidEndEditing(textView);
}

// Both photo buttons lead here, so a second picture replaces the first through the same callback.
void QuestionsViewController::addImage() {
    presentMediaSheet(*this,
                      ui::weakAction(this, &QuestionsViewController::imagePickerDidFinishPicking));
}

void QuestionsViewController::imagePickerDidFinishPicking(const media::PickedMedia& picked) {
    postedImage = picked.originalImage;
    if (!postedImage)
        return;
    // White replaces the page colour that filled the empty frame, which would otherwise show
    // beside a picture whose shape differs from the frame.
    imagePhoto->setBackgroundColor(ui::Color::whiteColor());
    imagePhoto->setImage(*postedImage);
    buttonRePhoto->setHidden(false);
    setSubmitEnabled(true);
}

}  // namespace vlm::content
