/*
 * Loads one survey and walks through its questions, sending each answer before the next question
 * shows. viewDidLoad builds all the views first and then requests the survey; showQuestions stores
 * the questions and changeQuestion moves the index, clears the answer state and shows the area
 * that fits the question. submitQuestion reads that state according to kindOf, and didSubmit
 * either keeps the question or goes on. The index, the chosen ids and the written text are shared
 * with the answer-area methods, so they must change together with a reload of the collection.
 */
#include "Velmorandi/content/questions_view_controller.h"

#include <cstdio>

#include "Velmorandi/api/request_sender.h"
#include "Velmorandi/content/answer_collection_view_cell.h"
#include "Velmorandi/content/game_request.h"
#include "Velmorandi/content/result_view_controller.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {
namespace {

// Both heights also set the room left for the answers, so a change here moves the header, the
// answer areas and the button together.
constexpr double kQuestionHeight = 120;
constexpr double kSubmitHeight = 48;

std::string textOf(const json::Json& object, const char* key) {
    return json::dict::string(widgets::valueOrNil(json::dict::find(object, key))).value_or("");
}

// The refusal text is looked for in order: message.text, then the first value under errors, then a
// fixed sentence. A value that does not read as a string is passed over, so the alert has text in
// each case.
std::string refusalText(const json::Json& reply) {
    if (auto text = json::dict::string(json::dict::path(reply, {"message", "text"})))
        return *text;
    if (const json::Json* first = json::dict::firstValue(json::dict::find(reply, "errors")))
        if (auto text = json::dict::string(first))
            return *text;
    return "Cevabınız kaydedilemedi.";
}

}  // namespace

// The answers matter as much as the type: "textarea" with an empty or missing list is free text,
// but with answers it is a choice whose last entry is the own answer. An unknown type also falls
// to Choice.
QuestionsViewController::Kind QuestionsViewController::kindOf(const json::Json& question) {
    const std::string typed = textOf(question, "typed");
    const json::Json* answers = json::dict::find(question, "answers");
    const bool noAnswers = !answers || !answers->is_array() || answers->empty();
    if (typed == "textarea" && noAnswers)
        return Kind::FreeText;
    if (typed == "image")
        return Kind::Photo;
    return Kind::Choice;
}

// The padding is added to the measured height only, so callers must take side margins off the
// width themselves.
double QuestionsViewController::getTextHeightFromString(const std::string& text, double width,
                                                        double padding, const ui::Font& font) {
    return ui::boundingSize(text, font, width).height + padding;
}

void QuestionsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    navigationItem().title = "Anket";
    // The three builders come first because the lines below, and the reply to getQuestions, use
    // the views they create.
    buildQuestionArea();
    buildAnswerAreas();
    buildResultPanel();
    arrQuestions.clear();
    arrAnswers.clear();
    viewResult->setHidden(true);
    widgets::applyHeaderGradient(imgResultTop);
    widgets::applyHeaderGradient(viewQuestion);
    textAnswer->setTextContainerInset({8, 8, 8, 8});
    textAnswer->layer().borderColor = widgets::vlm_borderColor();
    textAnswer->layer().borderWidth = 1;
    textAnswer->layer().cornerRadius = 3;
    textAnswer->layerDidChange();
    viewTextAnswer->setHidden(true);
    viewPhotoAnswer->setHidden(true);
    // Asked for last, when the views are built and both special areas are hidden; showQuestions
    // goes straight on to fill them.
    getQuestions();
}

void QuestionsViewController::buildQuestionArea() {
    const ui::Rect area = view()->bounds();
    viewQuestion = widgets::makePanel("viewQuestion", {0, 0, area.width, kQuestionHeight});
    lblQuestionNumber = widgets::makeLabel("lblQuestionNumber", {16, 10, area.width - 32, 20}, "",
                                           {widgets::mediumFont(14), ui::Color::whiteColor()});
    lblQuestion = widgets::makeLabel("lblQuestion", {16, 32, area.width - 32, 80}, "",
                                     {widgets::mediumFont(17), ui::Color::whiteColor()});
    lblQuestion->setNumberOfLines(0);
    // This label has no height and stays hidden. Its text is what counts: submitQuestion copies it
    // to keptDuration, and the result panel shows it.
    lblDuration = widgets::makeLabel("lblDuration", {16, 0, area.width - 32, 0},
                                     "Katılımınız için teşekkür ederiz.");
    lblDuration->setHidden(true);
    widgets::addAll(viewQuestion, {lblQuestionNumber, lblQuestion});
    // The button starts in the disabled colour but is not disabled yet; until changeQuestion does
    // that, a tap ends at the index check in submitQuestion.
    buttonSubmit = widgets::makeButton(
        "buttonSubmit", {16, area.height - kSubmitHeight - 12, area.width - 32, kSubmitHeight},
        "Devam", widgets::vlm_borderColor());
    buttonSubmit->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    // The screen owns the button through a shared pointer, so an action that owned the screen in
    // turn would form a cycle and neither would be freed.
    buttonSubmit->addAction(ui::weakAction(this, &QuestionsViewController::submitQuestion));
    widgets::addAll(view(), {viewQuestion, lblDuration, buttonSubmit});
}

void QuestionsViewController::buildAnswerAreas() {
    const ui::Rect area = view()->bounds();
    // The three answer areas share this rectangle. In a view 667 high it starts at 132 and is 667
    // - 120 - 48 - 36 = 463 high, ending at 595, which leaves 12 above the button at 607.
    const ui::Rect answers{0, kQuestionHeight + 12, area.width,
                           area.height - kQuestionHeight - kSubmitHeight - 36};
    collAnswers = ui::CollectionView::make(answers);
    collAnswers->setName("collAnswers");
    // One cell class serves under two identifiers, so plain answers and the text cell are dequeued
    // separately, and cellForItem fills different parts of each.
    collAnswers->registerCellClass<AnswerCollectionViewCell>(
        AnswerCollectionViewCell::kAnswerIdentifier);
    collAnswers->registerCellClass<AnswerCollectionViewCell>(
        AnswerCollectionViewCell::kTextIdentifier);
    collAnswers->setDataSource(ui::sharedOwner(this));
    collAnswers->setDelegate(ui::sharedOwner(this));
    viewTextAnswer = widgets::makePanel("viewTextAnswer", answers);
    textAnswer = ui::TextView::make({16, 0, area.width - 32, 160});
    textAnswer->setName("textAnswer");
    textAnswer->setFont(widgets::bodyFont(15));
    textAnswer->setDelegate(ui::sharedOwner(this));
    viewTextAnswer->addSubview(textAnswer);
    viewPhotoAnswer = widgets::makePanel("viewPhotoAnswer", answers);
    imagePhoto = ui::ImageView::make({16, 0, area.width - 32, answers.height - 56});
    imagePhoto->setName("imagePhoto");
    imagePhoto->setContentMode(ui::ImageView::ContentMode::AspectFit);
    imagePhoto->setBackgroundColor(widgets::pageBackgroundColor());
    buttonAddPhoto =
        widgets::makeButton("buttonAddPhoto", {16, answers.height - 48, (area.width - 40) / 2, 40},
                            "Fotoğraf Ekle", widgets::vlm_ceruleanColor());
    buttonAddPhoto->addAction(ui::weakAction(this, &QuestionsViewController::addImage));
    // The two buttons split the row with a gap of 8. For a width of 375 each is 167.5 wide; this
    // one starts at 191.5 and ends at 359, 16 from the edge.
    buttonRePhoto = widgets::makeButton(
        "buttonRePhoto",
        {24 + (area.width - 40) / 2, answers.height - 48, (area.width - 40) / 2, 40}, "Tekrar Çek",
        widgets::vlm_blackColor());
    buttonRePhoto->addAction(ui::weakAction(this, &QuestionsViewController::addImage));
    // When the area changes height the picture takes up the difference and the buttons keep their
    // distance from the bottom edge.
    imagePhoto->setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
    buttonAddPhoto->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    buttonRePhoto->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    widgets::addAll(viewPhotoAnswer, {imagePhoto, buttonAddPhoto, buttonRePhoto});
    for (const auto& answerArea : std::initializer_list<std::shared_ptr<ui::View>>{
             collAnswers, viewTextAnswer, viewPhotoAnswer})
        answerArea->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                        ui::Autoresizing::FlexibleHeight);
    widgets::addAll(view(), {collAnswers, viewTextAnswer, viewPhotoAnswer});
    // The answer areas are added after the button, so it has to be raised again to stay above
    // them.
    view()->bringSubviewToFront(buttonSubmit);
}

void QuestionsViewController::buildResultPanel() {
    const ui::Rect area = view()->bounds();
    // The panel covers the whole view and is added last, over the question. viewDidLoad hides it
    // until a reply carries a score.
    viewResult = widgets::makePanel("viewResult", area);
    viewResult->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                    ui::Autoresizing::FlexibleHeight);
    viewResult->setBackgroundColor(ui::Color::whiteColor());
    // The title lies on top of this image, so the image must stay ahead of it in the addAll list
    // below.
    imgResultTop = ui::ImageView::make({0, 0, area.width, 120});
    imgResultTop->setName("imgResultTop");
    auto title = widgets::makeLabel("lblResultTitle", {16, 40, area.width - 32, 40}, "Sonucunuz",
                                    {widgets::mediumFont(22), ui::Color::whiteColor()});
    title->setTextAlignment(ui::TextAlignment::Center);
    lblResultTrue = widgets::makeLabel("lblResultTrue", {16, 140, area.width - 32, 30}, "",
                                       {widgets::mediumFont(20), widgets::vlm_leafColor()});
    lblResultFalse = widgets::makeLabel("lblResultFalse", {16, 176, area.width - 32, 30}, "",
                                        {widgets::mediumFont(20), widgets::vlm_blackColor()});
    lblResultDuration = widgets::makeLabel("lblResultDuration", {16, 216, area.width - 32, 40}, "");
    lblResultDuration->setNumberOfLines(0);
    for (const auto& label : {lblResultTrue, lblResultFalse, lblResultDuration})
        label->setTextAlignment(ui::TextAlignment::Center);
    buttonResults = widgets::makeButton("buttonResults", {16, 272, area.width - 32, 44},
                                        "Çekiliş Sonuçları", widgets::vlm_ceruleanColor());
    buttonResults->addAction(ui::weakAction(this, &QuestionsViewController::openResultSegue));
    buttonCloseResult = widgets::makeButton("buttonCloseResult", {16, 326, area.width - 32, 44},
                                            "Tamam", widgets::vlm_leafColor());
    buttonCloseResult->addAction(ui::weakAction(this, &QuestionsViewController::closeResult));
    widgets::addAll(viewResult, {imgResultTop, title, lblResultTrue, lblResultFalse,
                                 lblResultDuration, buttonResults, buttonCloseResult});
    view()->addSubview(viewResult);
}

void QuestionsViewController::getQuestions() {
    // The progress is laid over the navigation controller's view when there is one, and over this
    // screen's own view otherwise.
    auto progress = widgets::RequestProgress::show(
        navigationController() ? navigationController()->view() : view());
    GameRequest request;
    request.doParam = "surveys/detail";
    request.gameID = gameID;
    request.getContests(
        progress.then(ui::strongAction(this, &QuestionsViewController::showQuestions)),
        progress.then(widgets::silentFailure(widgets::Silent::Empty)));
}

void QuestionsViewController::showQuestions(const json::Json& reply) {
    // Anything but an array under data.surveyItem.questions leaves the list empty, and
    // changeQuestion then closes the screen.
    arrQuestions.clear();
    if (const json::Json* questions = json::dict::path(reply, {"data", "surveyItem", "questions"});
        questions && questions->is_array()) {
        for (const auto& question : *questions)
            arrQuestions.push_back(question);
    }
    collAnswers->reloadData();
    // The index goes to one before the first question, since changeQuestion adds one before it
    // reads. With no questions 0 == -1 + 1 holds, so the survey counts as finished at once.
    currentQuestionIndex = -1;
    changeQuestion();
}

// True while the last question is still on screen, not only after it is answered: with 3 questions
// it turns true at index 2.
bool QuestionsViewController::surveyFinished() const {
    return static_cast<int>(arrQuestions.size()) == currentQuestionIndex + 1;
}

const json::Json& QuestionsViewController::currentQuestion() const {
    // An index of -1 turns into a huge unsigned value, so at() throws instead of reading outside
    // the list. The reference holds only while arrQuestions is unchanged.
    return arrQuestions.at(static_cast<std::size_t>(currentQuestionIndex));
}

// Returns a copy, empty when the question has no answers array, so callers can use size() without
// checking the JSON first.
std::vector<json::Json> QuestionsViewController::answersOf(const json::Json& question) const {
    std::vector<json::Json> answers;
    if (const json::Json* list = json::dict::find(question, "answers"); list && list->is_array())
        answers.assign(list->begin(), list->end());
    return answers;
}

void QuestionsViewController::changeQuestion() {
    // Tested before the index moves: on the last question there is nothing to go on to, so the
    // screen is popped and the index stays valid.
    if (surveyFinished()) {
        if (auto navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    ++currentQuestionIndex;
    const json::Json& question = currentQuestion();
    lblQuestion->setText(textOf(question, "content"));
    char counter[48];
    std::snprintf(counter, sizeof counter, "%d/%lu", currentQuestionIndex + 1,
                  static_cast<unsigned long>(arrQuestions.size()));
    lblQuestionNumber->setText(counter);
    // What the previous question left behind is cleared before the reload, because the cells and
    // submitQuestion read the same fields; an old id could otherwise be sent with the new
    // question.
    imagePhoto->setImage(ui::Image());
    buttonRePhoto->setHidden(true);
    postedImage.reset();
    answerText.reset();
    arrAnswers.clear();
    questionHasText = false;
    collAnswers->reloadData();
    const Kind kind = kindOf(question);
    collAnswers->setHidden(kind != Kind::Choice);
    viewTextAnswer->setHidden(kind != Kind::FreeText);
    viewPhotoAnswer->setHidden(kind != Kind::Photo);
    // The text view is reused between questions, so the placeholder also removes the previous
    // answer. isWritten rejects it, which fits the disabled button below.
    if (kind == Kind::FreeText)
        textAnswer->setText(kAnswerPlaceholder);
    setSubmitEnabled(false);
    // The index has already moved, so this asks about the question now shown: at index 2 of 3 the
    // title is the confirming one.
    buttonSubmit->setTitle(surveyFinished() ? "Onayla" : "Devam");
}

// Colour and touch are changed together here, so the button cannot look ready while it ignores
// taps, or the reverse.
void QuestionsViewController::setSubmitEnabled(bool enabled) {
    buttonSubmit->setUserInteractionEnabled(enabled);
    buttonSubmit->setBackgroundColor(enabled ? widgets::vlm_leafColor()
                                             : widgets::vlm_borderColor());
}

void QuestionsViewController::submitQuestion() {
    // Editing ends first so that the text view's last content passes through textViewDidEndEditing
    // before answerText is read below.
    view()->endEditing(true);
    if (currentQuestionIndex < 0 || currentQuestionIndex >= static_cast<int>(arrQuestions.size()))
        return;
    // When begin returns false nothing is sent, and the answer stays on screen as it was.
    if (!submitting.begin(navigationController() ? navigationController()->view() : view()))
        return;
    keptDuration = lblDuration->text();
    const json::Json& question = currentQuestion();
    GameRequest request;
    request.doParam = "surveys/submit";
    request.questionID = json::dict::description(json::dict::find(question, "question_id"));
    auto success = submitting.then(ui::strongAction(this, &QuestionsViewController::didSubmit));
    auto failure = submitting.then(widgets::silentFailure(widgets::Silent::Retry));
    const Kind kind = kindOf(question);
    // A photo goes out through its own call as JPEG data at quality 0.5. The return is needed
    // because both callbacks have been moved from by then.
    if (kind == Kind::Photo) {
        request.mediaData = postedImage ? postedImage->jpegData(0.5) : std::string();
        request.sendMedia(std::move(success), std::move(failure));
        return;
    }
    // For an own answer only the text is sent, although its id is also in arrAnswers; the ids go
    // out when listed answers were chosen.
    if (kind == Kind::FreeText)
        request.textArea = textAnswer->text();
    else if (questionHasText && answerText)
        request.textArea = *answerText;
    else
        request.arrAnswers = arrAnswers;
    request.submitAnswers(std::move(success), std::move(failure));
}

// A refused answer keeps its question, with the server's word; an accepted one moves on,
// and the score it carries shows before the screen leaves.
void QuestionsViewController::didSubmit(const json::Json& reply) {
    // Returning here leaves the index, the chosen ids and the text untouched, so the same answer
    // can be changed or sent again.
    if (api::replyStatus(reply) != 200) {
        widgets::showWarningAlert(*this, refusalText(reply));
        return;
    }
    const json::Json* contestant = json::dict::path(reply, {"data", "contestant"});
    if (contestant && contestant->is_object()) {
        const json::Json* score = json::dict::find(*contestant, "score");
        lblResultTrue->setText(json::dict::description(score) + " Doğru");
        // The wrong count is derived from the total: a total of 10 with a score of 7 shows 7 right
        // and 3 wrong.
        const long long wrong = json::dict::integerValue(json::dict::find(*contestant, "total")) -
                                json::dict::integerValue(score);
        lblResultFalse->setText(std::to_string(wrong) + " Yanlış");
        lblResultDuration->setText(keptDuration);
        viewResult->setHidden(false);
        view()->bringSubviewToFront(viewResult);
    }
    // After the last question the panel (when shown) stays until the user leaves it.
    if (!surveyFinished() || viewResult->isHidden())
        changeQuestion();
}

void QuestionsViewController::closeResult() {
    viewResult->setHidden(true);
    if (surveyFinished())
        changeQuestion();
}

void QuestionsViewController::openResultSegue() {
    performSegue(kResultSegue, this);
}

void QuestionsViewController::prepareForSegue(ui::StoryboardSegue& segue, const void*) {
    if (segue.identifier != kResultSegue)
        return;
    // The next screen requests its results with this id as soon as its view loads, so it has to be
    // handed over before the segue shows it.
    if (auto result = std::dynamic_pointer_cast<ResultViewController>(segue.destination))
        result->gameID = gameID;
}

}  // namespace vlm::content
