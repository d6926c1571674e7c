/*
 * Declares the survey screen, which acts as data source and delegate for its own answer list and
 * as delegate for its text views. The views are public members created in viewDidLoad and are null
 * before it. The answer state lives beside them: an index into the loaded questions, the chosen
 * ids, the written text and the photo. Selecting, typing and picking change that state,
 * submitQuestion reads it, and changeQuestion resets it for the next question.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/media/image_picker.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::content {

// One survey, a question at a time: a choice among the server's answers (one of which may
// be an own answer written in a text cell), a free text, or a photo. Each answer goes to
// the server when confirmed; the score the server gives shows in the result panel, from
// which the draw results open.
class QuestionsViewController : public ui::ViewController,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegateFlowLayout,
                                public ui::TextViewDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "questionsVC";
    static constexpr const char* kResultSegue = "ResultSegue";
    // Also serves as a marker: text equal to it is treated as no answer, so the same constant must
    // be used to set and to compare it.
    static constexpr const char* kAnswerPlaceholder = "Cevabınızı yazınız..";

    // Must be set before the view loads, since viewDidLoad requests the survey with it. It is
    // passed on to the results screen as well.
    std::string gameID;

    std::shared_ptr<ui::View> viewQuestion;
    std::shared_ptr<ui::Label> lblQuestion;
    std::shared_ptr<ui::Label> lblQuestionNumber;
    std::shared_ptr<ui::Label> lblDuration;
    std::shared_ptr<ui::CollectionView> collAnswers;
    std::shared_ptr<ui::Button> buttonSubmit;
    std::shared_ptr<ui::View> viewTextAnswer;
    // The full-size view for free-text questions. The own answer of a choice is typed in a cell's
    // text view instead, and the delegate methods tell the two apart by address.
    std::shared_ptr<ui::TextView> textAnswer;
    std::shared_ptr<ui::View> viewPhotoAnswer;
    std::shared_ptr<ui::ImageView> imagePhoto;
    std::shared_ptr<ui::Button> buttonAddPhoto;
    std::shared_ptr<ui::Button> buttonRePhoto;
    std::shared_ptr<ui::View> viewResult;
    std::shared_ptr<ui::ImageView> imgResultTop;
    std::shared_ptr<ui::Label> lblResultTrue;
    std::shared_ptr<ui::Label> lblResultFalse;
    std::shared_ptr<ui::Label> lblResultDuration;
    std::shared_ptr<ui::Button> buttonResults;
    std::shared_ptr<ui::Button> buttonCloseResult;

    std::vector<json::Json> arrQuestions;
    // Stays -1 until the questions arrive; currentQuestion must not be called before then.
    int currentQuestionIndex = -1;
    // Holds the ids of the chosen answers, not the answer objects. In an own-answer selection it
    // holds just that answer's id.
    std::vector<json::Json> arrAnswers;
    std::optional<ui::Image> postedImage;
    // Text from the own-answer cell, empty until something is typed there. It outlives the cell,
    // so a reload can put the text back.
    std::optional<std::string> answerText;
    // True while the own answer is selected; it adds the text cell to the list and makes
    // submitQuestion send text instead of ids.
    bool questionHasText = false;

    void viewDidLoad() override;
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    void textViewDidChange(ui::TextView& textView) override;
    void addImage();
    void imagePickerDidFinishPicking(const media::PickedMedia& picked);
    void getQuestions();
    void submitQuestion();
    void openResultSegue();
    void closeResult();
    void changeQuestion();
    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    int numberOfItems(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        ui::IndexPath indexPath) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collection,
                                        ui::CollectionViewFlowLayout& layout,
                                        ui::IndexPath indexPath) override;
    void didSelectItem(ui::CollectionView& collection, ui::IndexPath indexPath) override;

    // The height of text wrapped to width in font, plus padding.
    static double getTextHeightFromString(const std::string& text, double width, double padding,
                                          const ui::Font& font);

    // Decides which of the three answer areas is visible and which field submitQuestion sends.
    enum class Kind { Choice, FreeText, Photo };
    static Kind kindOf(const json::Json& question);

  private:
    void buildQuestionArea();
    void buildAnswerAreas();
    void buildResultPanel();
    void showQuestions(const json::Json& reply);
    void didSubmit(const json::Json& reply);
    void setSubmitEnabled(bool enabled);
    bool surveyFinished() const;
    const json::Json& currentQuestion() const;
    std::vector<json::Json> answersOf(const json::Json& question) const;

    // A member, unlike the local progress used for loading, because each submission starts it
    // again through begin.
    widgets::RequestProgress submitting;
    // The duration text as it stood when the answer was sent, kept for the result panel that the
    // reply may open.
    std::string keptDuration;
};

}  // namespace vlm::content
