// Search bar: a Qt line edit inside a grey band, with UIKit's delegate calls.

#include "platform/ui/search_bar.h"

#include <QEvent>
#include <QLineEdit>

#include "platform/ui/text_input_p.h"
#include "platform/ui/text_limit.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {
namespace {

// The 8px vertical margin shrinks the white box inside the widget, so the band's background colour
// shows around it.
const char* const kFieldStyle =
    "QLineEdit { background: white; border: none; border-radius: 8px; margin: 8px 8px;"
    " padding: 0 8px; }";
const Color kBandColor{0.79, 0.79, 0.81, 1};

// The UTF-16 length of the character that starts at index (a surrogate pair is one).
qsizetype characterLength(const QString& text, qsizetype index) {
    // A high surrogate counts as two units only when another unit follows it. One stranded at the
    // end counts as one, so a caller that steps by this result never passes the end of the text.
    return text[index].isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
}

}  // namespace

struct SearchBarImpl : View::Impl {
    // The edit's handlers capture a raw pointer to the bar, so they are cut before the rest of the
    // state goes. Without that, a signal sent by a surviving widget would reach a destroyed bar.
    // The watcher's callback holds the same pointer, so the watcher is deleted as well; if it is
    // already gone, its QPointer reads null and the delete does nothing.
    ~SearchBarImpl() override {
        if (edit)
            QObject::disconnect(edit, nullptr, nullptr, nullptr);
        delete watcher.data();
    }
    // Becomes null by itself when Qt destroys the widget, which is why the accessors test it and
    // fall back to an empty string.
    QPointer<QLineEdit> edit;
    QPointer<FocusWatcher> watcher;
    std::weak_ptr<SearchBarDelegate> delegate;
    bool firstResponder = false;
    std::size_t maxLength = kDefaultMaxTextLength;
};

// The cast holds because the constructor hands View a SearchBarImpl.
static SearchBarImpl& searchImpl(const View& view) {
    return static_cast<SearchBarImpl&>(view.impl());
}

std::shared_ptr<SearchBar> SearchBar::make(Rect frame) {
    // The constructor is protected, so std::make_shared could not call it.
    auto bar = std::shared_ptr<SearchBar>(new SearchBar());
    bar->setFrame(frame);
    return bar;
}

SearchBar::SearchBar() : View(std::make_unique<SearchBarImpl>()) {
    auto& state = searchImpl(*this);
    setBackgroundColor(kBandColor);
    auto* edit = new QLineEdit();
    edit->setFrame(false);
    edit->setClearButtonEnabled(true);
    edit->setStyleSheet(QString::fromLatin1(kFieldStyle));
    state.edit = edit;
    state.embed(edit);
    // The clear button reports its change as an edit too. A paste past the limit is cut to
    // what fits.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) {
        // QLineEdit emits textEdited for edits made in the widget but not for setText(), so
        // writing the shortened text back does not run this handler again. The delegate then hears
        // the kept text, not the text as it was pasted.
        const QString kept = fittingStart({}, text, {}, searchImpl(*this).maxLength);
        if (kept.size() != text.size())
            searchImpl(*this).edit->setText(kept);
        textChangedByPerson(fromQString(kept));
    });
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [this] { pressSearchButton(); });
    // Focus that reaches the widget directly, as by a click, starts editing the same way as a call
    // from code. The check skips focus that arrives while the bar is already the first responder.
    state.watcher = new FocusWatcher(edit, [this] {
        if (!isFirstResponder())
            becomeFirstResponder();
    });
    edit->installEventFilter(state.watcher);
    // Lets code that holds only the base state end editing through this class, so the delegate
    // still hears of it.
    state.resignResponder = [this] { return resignFirstResponder(); };
}

std::string SearchBar::text() const {
    const auto& edit = searchImpl(*this).edit;
    return edit ? fromQString(edit->text()) : std::string();
}

void SearchBar::setText(const std::string& text) {
    if (auto& edit = searchImpl(*this).edit)
        edit->setText(toQString(text));
}

std::string SearchBar::placeholder() const {
    const auto& edit = searchImpl(*this).edit;
    return edit ? fromQString(edit->placeholderText()) : std::string();
}

void SearchBar::setPlaceholder(const std::string& placeholder) {
    if (auto& edit = searchImpl(*this).edit)
        edit->setPlaceholderText(toQString(placeholder));
}

void SearchBar::setDelegate(std::weak_ptr<SearchBarDelegate> delegate) {
    searchImpl(*this).delegate = std::move(delegate);
}

bool SearchBar::becomeFirstResponder() {
    auto& state = searchImpl(*this);
    // False means there is nothing to announce: the method still returns true, but the delegate is
    // not told again.
    if (!takeFirstResponder(*this, state.firstResponder, state.edit))
        return true;
    if (auto delegate = state.delegate.lock())
        delegate->searchBarTextDidBeginEditing(*this);
    return true;
}

bool SearchBar::resignFirstResponder() {
    auto& state = searchImpl(*this);
    if (!giveUpFirstResponder(*this, state.firstResponder, state.edit))
        return true;
    if (auto delegate = state.delegate.lock())
        delegate->searchBarTextDidEndEditing(*this);
    return true;
}

bool SearchBar::isFirstResponder() const {
    return searchImpl(*this).firstResponder;
}

void SearchBar::type(const std::string& text) {
    if (!becomeFirstResponder())
        return;
    const QString characters = toQString(text);
    for (qsizetype i = 0; i < characters.size();) {
        const qsizetype units = characterLength(characters, i);
        // The text is read afresh for each character because the delegate may have changed it
        // during the previous report. Typing "ab" into an empty bar reports "a" and then "ab".
        const QString current = toQString(this->text());
        const QString character = characters.mid(i, units);
        // Advances before the limit check, since the continue below would otherwise repeat the
        // same character forever.
        i += units;
        if (fittingStart(current, character, {}, searchImpl(*this).maxLength).isEmpty())
            continue;
        const QString grown = current + character;
        setText(fromQString(grown));
        textChangedByPerson(fromQString(grown));
    }
}

bool SearchBar::deleteBackward() {
    QString current = toQString(text());
    if (current.isEmpty())
        return false;
    // A surrogate pair goes as a whole: "a" followed by an emoji of two units is three units long,
    // and chopping two leaves "a". Chopping one would leave half a character.
    const bool pair = current.size() >= 2 && current.back().isLowSurrogate() &&
                      current[current.size() - 2].isHighSurrogate();
    current.chop(pair ? 2 : 1);
    setText(fromQString(current));
    textChangedByPerson(fromQString(current));
    return true;
}

void SearchBar::clear() {
    if (text().empty())
        return;
    setText({});
    textChangedByPerson({});
}

void SearchBar::pressSearchButton() {
    if (auto delegate = searchImpl(*this).delegate.lock())
        delegate->searchBarSearchButtonClicked(*this);
}

// Last step of each edit path: the widget's handler, type(), deleteBackward() and clear() call it
// once the field holds the new text. setText() does not, which keeps changes made by code silent.
void SearchBar::textChangedByPerson(const std::string& text) {
    // The delegate may end the screen that holds this bar: keep it alive for the call.
    auto keep = weak_from_this().lock();
    if (auto delegate = searchImpl(*this).delegate.lock())
        delegate->searchBarTextDidChange(*this, text);
}

// Stores the limit without touching the current text; it is applied at the next edit in the widget
// or the next typed character.
void setMaxLength(SearchBar& bar, std::size_t characters) {
    searchImpl(bar).maxLength = characters;
}

std::size_t maxLength(const SearchBar& bar) {
    return searchImpl(bar).maxLength;
}

}  // namespace vlm::ui
