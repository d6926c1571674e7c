// Text field and text view: Qt editors inside views, with the platform's delegate rules.

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/attributed_string.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_input_p.h"
#include "platform/ui/text_limit.h"
#include "platform/ui/text_view.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {
namespace {

// The change between two texts as one replaced range (UTF-16 units).
struct Change {
    qsizetype location = 0;
    qsizetype length = 0;
    QString replacement;
};

// Takes the longest common start, then the longest common end, and calls what lies between them
// the change. "abcd" to "abXd" has prefix 2 and suffix 1, which gives location 2, length 1 and
// replacement "X". Equal texts give length 0 and an empty replacement.
Change difference(const QString& before, const QString& after) {
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may only use what the prefix left of the shorter text, or the two would overlap
    // on repeated characters. "aa" to "aaa" has prefix 2, so suffix stays 0 and the change is an
    // "a" inserted at 2; without the bound the length would come out as -2.
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Never split a surrogate pair.
    if (prefix > 0 && before.size() > prefix && before[prefix - 1].isHighSurrogate())
        --prefix;
    // Both lengths are worked out after prefix may have stepped back, so the high surrogate joins
    // the replaced range and the replacement together.
    return {prefix, before.size() - prefix - suffix,
            after.mid(prefix, after.size() - prefix - suffix)};
}

// The UTF-16 length of the last character (a surrogate pair counts as one character).
qsizetype lastCharacterLength(const QString& text) {
    // The size test comes first because it keeps the index size() - 2 in range.
    if (text.size() >= 2 && text.back().isLowSurrogate() && text[text.size() - 2].isHighSurrogate())
        return 2;
    return text.isEmpty() ? 0 : 1;
}

// The finder starts at 0, so each boundary it reaches closes one character. A letter followed by a
// combining mark is two units but has one boundary, at 2, and counts as 1; an empty text counts as
// 0.
qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

}  // namespace

// Work is bounded by the limit, not by the insertion.
QString fittingStart(const QString& before, const QString& insertion, const QString& after,
                     std::size_t maxLength) {
    // The subtraction is signed because text set by code may already be longer than the limit, and
    // room is then negative. With a limit of 5 and "abc" around the insertion, room is 2, so "xyz"
    // is cut to "xy".
    const qsizetype room = static_cast<qsizetype>(maxLength) - graphemeCount(before + after);
    if (room <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, insertion);
    qsizetype end = 0;
    // end only moves to boundaries the finder reports, so the cut falls between characters. An
    // insertion with fewer characters than room runs out of boundaries first and is returned
    // whole.
    for (qsizetype taken = 0; taken < room; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            break;
        end = next;
    }
    return insertion.left(end);
}

namespace {

// The vertical flag is added in each case because setAlignment replaces the whole alignment.
// Values other than Center and Right go left.
Qt::Alignment lineEditAlignment(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case TextAlignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QString styleSheet(const Font& font, std::optional<Color> color) {
    QString sheet = QStringLiteral("background: transparent; border: none;");
    // Without a colour the sheet names none and Qt's own text colour stays. HexArgb writes
    // #AARRGGBB, so a translucent colour keeps its alpha.
    if (color)
        sheet += QStringLiteral(" color: %1;").arg(toQColor(*color).name(QColor::HexArgb));
    (void)font;
    return sheet;
}

}  // namespace

bool takeFirstResponder(View& view, bool& isFirstResponder, QWidget* editor) {
    if (isFirstResponder)
        return false;
    // The other view ends its editing before this one is recorded, so its delegate hears the end
    // before this view's delegate hears the beginning.
    if (auto current = currentFirstResponder(); current && current.get() != &view)
        current->endEditing(true);
    // The flag has to be set before setFocus below. Gaining focus fires the FocusWatcher, which
    // calls back towards becomeFirstResponder, and the flag is what stops that second pass from
    // starting the editing again.
    isFirstResponder = true;
    // shared_from_this needs the view to be owned by a shared_ptr already, as make() arranges, so
    // this can't run from a constructor.
    setCurrentFirstResponder(view.shared_from_this());
    if (editor && !editor->hasFocus())
        editor->setFocus(Qt::OtherFocusReason);
    detail::editorDidBecomeFirstResponder(view);
    return true;
}

bool giveUpFirstResponder(View& view, bool& isFirstResponder, QWidget* editor) {
    if (!isFirstResponder)
        return false;
    isFirstResponder = false;
    // Clears the shared record only while it still names this view, so giving up late does not
    // wipe out a view that has taken over since.
    if (currentFirstResponder().get() == &view)
        setCurrentFirstResponder(nullptr);
    if (editor)
        editor->clearFocus();
    detail::editorDidResignFirstResponder(view);
    return true;
}

// TextField.

struct TextFieldImpl : View::Impl {
    // The editor's signal handlers and the watcher hold a plain pointer to the TextField, so both
    // are cut off here in case the editor outlives this state. Deleting an event filter also
    // removes it from the editor.
    ~TextFieldImpl() override {
        if (edit)
            QObject::disconnect(edit, nullptr, nullptr, nullptr);
        delete watcher.data();
    }
    // Both pointers turn null when Qt deletes the object, which is why the methods test edit
    // before using it. The watcher is a child of the editor and goes with it; deleting it
    // afterwards is then a delete of null.
    QPointer<QLineEdit> edit;
    QPointer<FocusWatcher> watcher;
    // This is what text() returns. While a person edits in the window, the editor is briefly ahead
    // of it, until the delegate has answered.
    QString accepted;  // the text the delegate has agreed to
    std::weak_ptr<TextFieldDelegate> delegate;
    std::vector<std::function<void()>> editingChanged;
    TextContentType contentType = TextContentType::None;
    std::size_t maxLength = kDefaultMaxTextLength;
    bool enabled = true;
    bool firstResponder = false;
    std::optional<Color> textColor;
    Font font = Font::system(17);

    // Brings accepted and the editor to the same text. QLineEdit::setText does not emit
    // textEdited, so the delegate is not asked again. Equal text is left alone because setting it
    // would still move the cursor to the end.
    void show(const QString& text) {
        accepted = text;
        if (edit && edit->text() != text)
            edit->setText(text);
    }
};

static TextFieldImpl& fieldImpl(const View& view) {
    // The cast is unchecked: it holds because the TextField constructor installs a TextFieldImpl,
    // so only a TextField may be passed in.
    return static_cast<TextFieldImpl&>(view.impl());
}

std::shared_ptr<TextField> TextField::make(Rect frame) {
    // The constructor is protected, so std::make_shared could not reach it.
    auto field = std::shared_ptr<TextField>(new TextField());
    field->setFrame(frame);
    return field;
}

TextField::TextField() : View(std::make_unique<TextFieldImpl>()) {
    auto& state = fieldImpl(*this);
    auto* edit = new QLineEdit();
    edit->setFrame(false);
    edit->setStyleSheet(styleSheet(state.font, state.textColor));
    edit->setFont(toQFont(state.font));
    state.edit = edit;
    state.embed(edit);
    // Edits a person makes in the window go through the delegate like type() and paste().
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) {
        // The editor already shows the new text when this runs, so the change is found by
        // comparing it with accepted, then cut to the limit, offered, and either kept or undone.
        auto& impl = fieldImpl(*this);
        Change change = difference(impl.accepted, text);
        const QString before = impl.accepted.left(change.location);
        const QString after = impl.accepted.mid(change.location + change.length);
        // The limit is applied before the delegate is asked, so the delegate judges the text that
        // would really go in. A pure deletion has an empty replacement and passes unchanged, even
        // when the text is over the limit.
        change.replacement = fittingStart(before, change.replacement, after, impl.maxLength);
        // False when the limit cut something off. With a limit of 4, replacing "bc" in "abcd" by
        // "xyz" leaves before "a" and after "d", so "xy" fits: its size 2 differs from 5 - 1 - 1 =
        // 3, and the editor must be rewritten to "axyd".
        const bool whole = change.replacement.size() == text.size() - before.size() - after.size();
        if (offerChange(static_cast<std::size_t>(change.location),
                        static_cast<std::size_t>(change.length), fromQString(change.replacement))) {
            impl.accepted = before + change.replacement + after;
            if (!whole)
                impl.show(impl.accepted);
            // Runs after accepted is updated, so an action that calls text() reads the new text.
            sendEditingChanged();
        } else {
            // A refusal puts the agreed text back. setText moves the cursor to the end, so it is
            // then returned to where the edit began.
            impl.edit->setText(impl.accepted);
            impl.edit->setCursorPosition(static_cast<int>(change.location));
        }
    });
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [this] { pressReturn(); });
    // A click gives the editor focus without passing through becomeFirstResponder, so the watcher
    // makes the call. Focus set by takeFirstResponder also lands here, and the test ends it.
    state.watcher = new FocusWatcher(edit, [this] {
        if (!isFirstResponder())
            becomeFirstResponder();
    });
    edit->installEventFilter(state.watcher);
    // Kept in the base View::Impl, so code that knows only the view can end the editing with the
    // delegate still told.
    state.resignResponder = [this] { return resignFirstResponder(); };
}

void TextField::sendEditingChanged() {
    // A copy: an action may add another.
    const auto actions = fieldImpl(*this).editingChanged;
    // An action added during this loop first runs at the next change. Empty functions are skipped,
    // as calling one would throw.
    for (const auto& action : actions) {
        if (action)
            action();
    }
}

void TextField::addEditingChangedAction(std::function<void()> action) {
    fieldImpl(*this).editingChanged.push_back(std::move(action));
}

bool TextField::offerChange(std::size_t location, std::size_t length,
                            const std::string& replacement) {
    // The locked pointer keeps the delegate alive through the call. A delegate that has gone
    // counts as none, and the change is allowed.
    auto delegate = fieldImpl(*this).delegate.lock();
    return !delegate ||
           delegate->textFieldShouldChangeCharacters(*this, location, length, replacement);
}

std::string TextField::text() const {
    return fromQString(fieldImpl(*this).accepted);
}

void TextField::setText(const std::string& text) {
    // Goes around offerChange, sendEditingChanged and the limit alike.
    fieldImpl(*this).show(toQString(text));
}

std::string TextField::placeholder() const {
    const auto& edit = fieldImpl(*this).edit;
    return edit ? fromQString(edit->placeholderText()) : std::string();
}

void TextField::setPlaceholder(const std::string& placeholder) {
    if (auto& edit = fieldImpl(*this).edit)
        edit->setPlaceholderText(toQString(placeholder));
}

void TextField::setFont(Font font) {
    auto& state = fieldImpl(*this);
    state.font = std::move(font);
    if (state.edit)
        state.edit->setFont(toQFont(state.font));
}

void TextField::setTextColor(Color color) {
    auto& state = fieldImpl(*this);
    state.textColor = color;
    if (state.edit)
        state.edit->setStyleSheet(styleSheet(state.font, state.textColor));
}

void TextField::setTextAlignment(TextAlignment alignment) {
    if (auto& edit = fieldImpl(*this).edit)
        edit->setAlignment(lineEditAlignment(alignment));
}

void TextField::setSecureTextEntry(bool secure) {
    // Changes only what the editor displays; text() still returns the plain characters.
    if (auto& edit = fieldImpl(*this).edit)
        edit->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

TextContentType TextField::textContentType() const {
    return fieldImpl(*this).contentType;
}
void TextField::setTextContentType(TextContentType type) {
    fieldImpl(*this).contentType = type;
}

void TextField::setKeyboardNumeric(bool numeric) {
    // This is a hint for input methods such as on-screen keyboards. It filters nothing: letters
    // from a hardware keyboard or from type() still reach the delegate.
    if (auto& edit = fieldImpl(*this).edit)
        edit->setInputMethodHints(numeric ? Qt::ImhDigitsOnly : Qt::ImhNone);
}

void TextField::setEnabled(bool enabled) {
    auto& state = fieldImpl(*this);
    // Set before the editing ends below, so a delegate that calls becomeFirstResponder from
    // textFieldDidEndEditing is refused.
    state.enabled = enabled;
    if (state.edit)
        state.edit->setEnabled(enabled);
    if (!enabled)
        resignFirstResponder();
}

bool TextField::isEnabled() const {
    return fieldImpl(*this).enabled;
}

void TextField::setDelegate(std::weak_ptr<TextFieldDelegate> delegate) {
    fieldImpl(*this).delegate = std::move(delegate);
}

bool TextField::becomeFirstResponder() {
    auto& state = fieldImpl(*this);
    if (!state.enabled)
        return false;
    // Already being the first responder counts as success, but the delegate is told only when the
    // editing really begins.
    if (!takeFirstResponder(*this, state.firstResponder, state.edit))
        return true;
    if (auto delegate = state.delegate.lock())
        delegate->textFieldDidBeginEditing(*this);
    return true;
}

bool TextField::resignFirstResponder() {
    auto& state = fieldImpl(*this);
    if (!giveUpFirstResponder(*this, state.firstResponder, state.edit))
        return true;
    if (auto delegate = state.delegate.lock())
        delegate->textFieldDidEndEditing(*this);
    return true;
}

bool TextField::isFirstResponder() const {
    return fieldImpl(*this).firstResponder;
}

std::size_t TextField::type(const std::string& text) {
    if (!isEnabled() || !becomeFirstResponder())
        return 0;
    const QString characters = toQString(text);
    std::size_t taken = 0;
    for (qsizetype i = 0; i < characters.size();) {
        // A surrogate pair is offered as one character, so the delegate does not see half of it. A
        // high surrogate at the very end has no partner and goes alone.
        const qsizetype units =
            characters[i].isHighSurrogate() && i + 1 < characters.size() ? 2 : 1;
        const QString character = characters.mid(i, units);
        i += units;
        // Read again for each character, because an editing-changed action may have called setText
        // after the previous one, and the next character must follow that text.
        const QString current = fieldImpl(*this).accepted;
        // A character that does not fit or is refused is skipped and the loop goes on. If the
        // delegate takes digits only, "1a2" adds "1" and "2" and returns 2.
        if (fittingStart(current, character, {}, fieldImpl(*this).maxLength).isEmpty() ||
            !offerChange(static_cast<std::size_t>(current.size()), 0, fromQString(character)))
            continue;
        fieldImpl(*this).show(current + character);
        ++taken;
        sendEditingChanged();
    }
    return taken;
}

bool TextField::paste(const std::string& text) {
    if (!isEnabled() || !becomeFirstResponder())
        return false;
    const QString current = fieldImpl(*this).accepted;
    const QString pasted = fittingStart(current, toQString(text), {}, fieldImpl(*this).maxLength);
    // Fails when there was text to paste but none of it fits. An empty paste passes, since both
    // sides are empty, and is offered as an empty replacement.
    if (pasted.isEmpty() != text.empty())
        return false;
    // The delegate decides on the whole cut text at once: with a limit of 5 and "abc" in the
    // field, pasting "xyz" offers "xy" at location 3, and a refusal leaves "abc".
    if (!offerChange(static_cast<std::size_t>(current.size()), 0, fromQString(pasted)))
        return false;
    fieldImpl(*this).show(current + pasted);
    sendEditingChanged();
    return true;
}

bool TextField::deleteBackward() {
    if (!isEnabled())
        return false;
    const QString current = fieldImpl(*this).accepted;
    const qsizetype units = lastCharacterLength(current);
    // An empty field has nothing to delete, so the delegate is not asked.
    if (units == 0)
        return false;
    // The range offered is the last character's units: for "ab" location 1 and length 1, for a
    // lone emoji made of one surrogate pair location 0 and length 2.
    const qsizetype location = current.size() - units;
    if (!offerChange(static_cast<std::size_t>(location), static_cast<std::size_t>(units), {}))
        return false;
    fieldImpl(*this).show(current.left(location));
    sendEditingChanged();
    return true;
}

bool TextField::pressReturn() {
    auto delegate = fieldImpl(*this).delegate.lock();
    return !delegate || delegate->textFieldShouldReturn(*this);
}

void setMaxLength(TextField& field, std::size_t characters) {
    // Text already in the field is not cut when the limit drops below its length. It can be
    // shortened, but nothing is added until it is under the limit again.
    fieldImpl(field).maxLength = characters;
}

std::size_t maxLength(const TextField& field) {
    return fieldImpl(field).maxLength;
}

std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(graphemeCount(toQString(text)));
}

// TextView.

struct TextViewImpl : View::Impl {
    ~TextViewImpl() override { delete watcher.data(); }
    QPointer<QPlainTextEdit> edit;
    QPointer<FocusWatcher> watcher;
    bool firstResponder = false;
    // Holds the text last given to setAttributedText, and is empty once setText has run.
    // attributedText() hands out a pointer into it, so that pointer must not be kept across either
    // call.
    std::optional<AttributedString> attributed;
    std::weak_ptr<TextViewDelegate> delegate;
    EdgeInsets inset;
    std::optional<Color> textColor;
    Font font = Font::system(12);
    int flashes = 0;
};

static void applyTextViewStyle(TextViewImpl& state) {
    if (!state.edit)
        return;
    // setStyleSheet replaces the whole sheet, so the background is written again each time along
    // with the colour.
    QString sheet = QStringLiteral("background: transparent;");
    if (state.textColor)
        sheet +=
            QStringLiteral(" color: %1;").arg(toQColor(*state.textColor).name(QColor::HexArgb));
    state.edit->setStyleSheet(sheet);
    state.edit->setContentsMargins(
        static_cast<int>(state.inset.left), static_cast<int>(state.inset.top),
        static_cast<int>(state.inset.right), static_cast<int>(state.inset.bottom));
    // Qt gives a text document a margin of its own, which would add to the inset.
    state.edit->document()->setDocumentMargin(0);
}

static TextViewImpl& textViewImpl(const View& view) {
    return static_cast<TextViewImpl&>(view.impl());
}

std::shared_ptr<TextView> TextView::make(Rect frame) {
    auto view = std::shared_ptr<TextView>(new TextView());
    view->setFrame(frame);
    return view;
}

TextView::TextView() : View(std::make_unique<TextViewImpl>()) {
    auto& state = textViewImpl(*this);
    auto* edit = new QPlainTextEdit();
    edit->setFrameShape(QFrame::NoFrame);
    edit->setStyleSheet(QStringLiteral("background: transparent;"));
    edit->setFont(toQFont(Font::system(12)));
    state.edit = edit;
    state.embed(edit);
    state.watcher = new FocusWatcher(edit, [this] { becomeFirstResponder(); });
    edit->installEventFilter(state.watcher);
    state.resignResponder = [this] { return resignFirstResponder(); };
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] {
        // textChanged also fires for changes made by code, unlike QLineEdit's textEdited. The
        // first responder test keeps text set before the editing starts from being reported to the
        // delegate.
        auto& edited = textViewImpl(*this);
        if (!edited.firstResponder)
            return;
        if (auto delegate = edited.delegate.lock())
            delegate->textViewDidChange(*this);
    });
}

std::string TextView::text() const {
    const auto& edit = textViewImpl(*this).edit;
    return edit ? fromQString(edit->toPlainText()) : std::string();
}

void TextView::setText(const std::string& text) {
    auto& state = textViewImpl(*this);
    // Cleared before the editor changes, because setPlainText can call the delegate at once, and
    // attributedText() must not return the old value then.
    state.attributed.reset();
    if (auto& edit = state.edit)
        edit->setPlainText(toQString(text));
}

const AttributedString* TextView::attributedText() const {
    const auto& state = textViewImpl(*this);
    return state.attributed ? &*state.attributed : nullptr;
}

// The text goes in as plain text (nothing in it is read as markup), then each run's format
// is merged over its range.
void TextView::setAttributedText(const AttributedString& text) {
    auto& state = textViewImpl(*this);
    state.attributed = text;
    auto& edit = state.edit;
    if (!edit)
        return;
    // Comes before the formats because it replaces the document's whole content, formatting
    // included.
    edit->setPlainText(toQString(text.string()));
    QTextCursor cursor(edit->document());
    for (const auto& run : text.runs()) {
        QTextCharFormat format;
        const auto& attributes = run.attributes;
        if (attributes.foregroundColor)
            format.setForeground(toQColor(*attributes.foregroundColor));
        if (attributes.backgroundColor)
            format.setBackground(toQColor(*attributes.backgroundColor));
        if (attributes.font)
            format.setFont(toQFont(*attributes.font));
        if (attributes.underline)
            format.setFontUnderline(true);
        // The first call drops any selection and moves to the start; the second keeps that anchor
        // and selects up to the end. A run at location 2 with length 3 selects positions 2 to 5.
        // The cursor counts UTF-16 units, so the runs must too.
        cursor.setPosition(static_cast<int>(run.location));
        cursor.setPosition(static_cast<int>(run.location + run.length), QTextCursor::KeepAnchor);
        // Merging touches only the properties set in format, so attributes the run leaves out keep
        // the editor's own look.
        cursor.mergeCharFormat(format);
    }
}

void TextView::setFont(Font font) {
    textViewImpl(*this).font = font;
    if (auto& edit = textViewImpl(*this).edit)
        edit->setFont(toQFont(font));
}

void TextView::setEditable(bool editable) {
    if (auto& edit = textViewImpl(*this).edit)
        edit->setReadOnly(!editable);
}

void TextView::setTextColor(Color color) {
    auto& state = textViewImpl(*this);
    state.textColor = color;
    applyTextViewStyle(state);
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate) {
    textViewImpl(*this).delegate = std::move(delegate);
}

void TextView::setTextContainerInset(EdgeInsets inset) {
    auto& state = textViewImpl(*this);
    state.inset = inset;
    applyTextViewStyle(state);
}

EdgeInsets TextView::textContainerInset() const {
    return textViewImpl(*this).inset;
}

void TextView::setScrollEnabled(bool enabled) {
    if (auto& edit = textViewImpl(*this).edit)
        edit->setVerticalScrollBarPolicy(enabled ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool TextView::isScrollEnabled() const {
    const auto& edit = textViewImpl(*this).edit;
    // The scroll bar policy is the only record of this setting. Qt starts with ScrollBarAsNeeded,
    // so a new view reports true; a view whose editor is gone reports false.
    return edit && edit->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

bool TextView::becomeFirstResponder() {
    auto& state = textViewImpl(*this);
    if (state.firstResponder)
        return true;
    auto delegate = state.delegate.lock();
    // The delegate is asked before anything changes, so a refusal leaves the current first
    // responder editing. After a click the editor already has Qt's focus, which has to be taken
    // away again.
    if (delegate && !delegate->textViewShouldBeginEditing(*this)) {
        if (state.edit)
            state.edit->clearFocus();
        return false;
    }
    // The result guards against a second report if the view became first responder while the
    // delegate was being asked.
    if (takeFirstResponder(*this, state.firstResponder, state.edit) && delegate)
        delegate->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder() {
    auto& state = textViewImpl(*this);
    if (giveUpFirstResponder(*this, state.firstResponder, state.edit)) {
        if (auto delegate = state.delegate.lock())
            delegate->textViewDidEndEditing(*this);
    }
    return true;
}

bool TextView::isFirstResponder() const {
    return textViewImpl(*this).firstResponder;
}

void TextView::type(const std::string& text) {
    if (!becomeFirstResponder())
        return;
    if (auto& edit = textViewImpl(*this).edit) {
        // insertPlainText writes at the cursor and replaces a selection; moving to the end first
        // clears the selection and makes the text an addition. The delegate then hears of it
        // through textChanged.
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText(toQString(text));
    }
}

void TextView::scrollToTop() {
    if (auto& edit = textViewImpl(*this).edit)
        edit->verticalScrollBar()->setValue(0);
}

void TextView::flashScrollIndicators() {
    // Nothing is drawn here: the call is only counted, for scrollIndicatorFlashCount() to report.
    ++textViewImpl(*this).flashes;
}

int TextView::scrollIndicatorFlashCount() const {
    return textViewImpl(*this).flashes;
}

}  // namespace vlm::ui
