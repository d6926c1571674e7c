// Label, image view, button and switch.

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/image_p.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/label_lines_p.h"
#include "platform/ui/switch.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {
namespace {

// Left and Natural leave the switch by the break and share the final return, which also answers
// any value outside the enum.
Qt::Alignment horizontalAlignment(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Center:
            return Qt::AlignHCenter;
        case TextAlignment::Right:
            return Qt::AlignRight;
        case TextAlignment::Justified:
            return Qt::AlignJustify;
        case TextAlignment::Left:
        case TextAlignment::Natural:
            break;
    }
    return Qt::AlignLeft;
}

// Fits the image to bounds by mode and centres the result. A 100x50 image in 200x200 bounds
// becomes 200x100 at y 50 with AspectFit, and 400x200 at x -100 with AspectFill, so the result can
// reach past bounds. Any other mode keeps the image's own size.
QRectF imageRect(const QSizeF& image, const QRectF& bounds, ImageView::ContentMode mode) {
    // An image without area has no aspect ratio to keep, so it gets the bounds as they are.
    if (image.isEmpty() || mode == ImageView::ContentMode::ScaleToFill)
        return bounds;
    QSizeF size = image;
    if (mode == ImageView::ContentMode::AspectFit)
        size = image.scaled(bounds.size(), Qt::KeepAspectRatio);
    else if (mode == ImageView::ContentMode::AspectFill)
        size = image.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    return {bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2,
            size.width(), size.height()};
}

// Sets no clip of its own: what AspectFill draws beyond bounds shows unless the painter is already
// clipped.
void drawImage(QPainter& painter, const Image& image, const QRectF& bounds,
               ImageView::ContentMode mode) {
    const QImage& pixels = qImageOf(image);
    // A null image draws nothing, so a view without an image needs no check before calling.
    if (pixels.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRect(QSizeF(pixels.size()), bounds, mode), pixels);
}

}  // namespace

// Label.

struct LabelImpl : View::Impl {
    // Kept equal to the attributed string while there is one, because fittedFont() measures this
    // field in both cases.
    std::string text;
    // While set, it takes the place of text for painting, measuring and reading back. setText()
    // clears it.
    std::optional<AttributedString> attributed;
    Font font = Font::system(17);
    Color textColor = Color::black();
    Color highlightedTextColor = Color::whiteColor();
    TextAlignment alignment = TextAlignment::Natural;
    // 0 means no limit; setNumberOfLines() turns negative counts into 0.
    int numberOfLines = 1;
    bool adjustsFontSize = false;
    double minimumScaleFactor = 0;
    bool readsUpwards = false;
    // Mutable because painting is const. Each draw passes in the text and every setting, so
    // changed() has nothing to reset here.
    mutable LabelLines plainLines;
    // The attributed text as last laid out, for that font and width: a label repainted
    // (scrolled, or its neighbour changed) is not laid out again. Every change drops it.
    mutable std::unique_ptr<QTextDocument> laidOut;
    // The font and width laidOut was made for; they mean nothing while laidOut is null.
    mutable QFont laidOutFont;
    mutable double laidOutWidth = -1;

    // The document has to go as well as the pixels: its cache key is only font and width, so a new
    // colour, alignment or line count would otherwise still be drawn from the old layout.
    void changed() {
        laidOut.reset();
        update();
    }

    // The reference stays good until the next changed() or the next call with another font or
    // width, since both destroy the document behind it.
    QTextDocument& laidOutDocument(const QFont& base, double width) const {
        if (!laidOut || laidOutWidth != width || laidOutFont != base) {
            laidOut = document(base, width);
            laidOutFont = base;
            laidOutWidth = width;
        }
        return *laidOut;
    }

    // The font shrunk (down to the minimum scale) until a one-line text fits the width.
    QFont fittedFont(double width) const {
        const QFont base = toQFont(font);
        // Shrinking is for single-line labels only, and a width of zero or less gives nothing to
        // fit to.
        if (!adjustsFontSize || numberOfLines != 1 || width <= 0)
            return base;
        return fontFittingWidth(base, toQString(text), width, minimumScaleFactor);
    }

    // Builds a new document in layers: the base font, then the label's colour over the whole text,
    // then each run's own attributes. A width of zero or less sets no text width, which is how
    // intrinsicContentSize() measures unwrapped text.
    std::unique_ptr<QTextDocument> document(const QFont& base, double width) const {
        auto doc = std::make_unique<QTextDocument>();
        // Qt gives a document a margin by default, which would inset the text and add to the
        // measured size.
        doc->setDocumentMargin(0);
        doc->setDefaultFont(base);
        QTextOption option;
        option.setAlignment(horizontalAlignment(alignment));
        option.setWrapMode(labelWrapMode(numberOfLines));
        doc->setDefaultTextOption(option);
        // The text goes in before any formatting, since the cursor below can only format
        // characters that are already there.
        doc->setPlainText(toQString(attributed->string()));
        if (width > 0)
            doc->setTextWidth(width);
        QTextCursor cursor(doc.get());
        // The label's colour is merged first so that a run with its own foreground colour
        // overrides it; the other way round, it would paint over every run.
        cursor.select(QTextCursor::Document);
        QTextCharFormat whole;
        whole.setForeground(toQColor(textColor));
        cursor.mergeCharFormat(whole);
        for (const auto& run : attributed->runs()) {
            // Holds only what this run sets. Merging it leaves the other properties, such as the
            // label's colour, as they were.
            QTextCharFormat format;
            const auto& attributes = run.attributes;
            if (attributes.foregroundColor)
                format.setForeground(toQColor(*attributes.foregroundColor));
            if (attributes.backgroundColor)
                format.setBackground(toQColor(*attributes.backgroundColor));
            // Setting a font also sets the underline property from that font, so the underline has
            // to come after it.
            if (attributes.font)
                format.setFont(toQFont(*attributes.font));
            if (attributes.underline)
                format.setFontUnderline(true);
            // The first call drops the old selection and places the anchor, the second stretches
            // the selection to the run's end: location 3 and length 4 select positions 3 to 6.
            // Document positions count UTF-16 units, so the runs are read in that unit.
            cursor.setPosition(static_cast<int>(run.location));
            cursor.setPosition(static_cast<int>(run.location + run.length),
                               QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
        return doc;
    }

    // The height of the whole lines that fit in limit (and within the line count): a text
    // longer than its label ends at a line, never halfway through one.
    double shownHeight(const QTextDocument& doc, double limit) const {
        double shown = 0;
        int count = 0;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            // A line's y is relative to its block, so the block's top is added to get a position
            // in the document.
            const double blockTop = doc.documentLayout()->blockBoundingRect(block).top();
            const QTextLayout* layout = block.layout();
            for (int index = 0; layout && index < layout->lineCount(); ++index) {
                const QTextLine line = layout->lineAt(index);
                const double bottom = blockTop + line.y() + line.height();
                // Half a point of tolerance keeps a line that misses only by rounding: a bottom of
                // 50.4 still fits a limit of 50. If not even the first line fits, the limit is
                // returned, so the label shows part of that line instead of nothing.
                if (bottom > limit + 0.5 || (numberOfLines > 0 && count == numberOfLines))
                    return shown > 0 ? shown : limit;
                shown = bottom;
                ++count;
            }
        }
        return limit;
    }

    // Text that reads upwards is drawn turned a quarter to the left: its lines run along
    // the label's height.
    void paint(QPainter& painter, const QRectF& bounds) const {
        // The origin moves to the bottom left corner and the axes turn, so x runs up the label and
        // y runs to the right. Width and height therefore swap: a label 20 wide and 100 high lays
        // its text out in 100x20.
        if (readsUpwards) {
            painter.translate(bounds.left(), bounds.bottom());
            painter.rotate(-90);
            paintText(painter, QRectF(0, 0, bounds.height(), bounds.width()));
            return;
        }
        paintText(painter, bounds);
    }

    // Attributed text goes through the cached document, plain text through plainLines. Both use
    // the same alignment, line count and font fitting settings.
    void paintText(QPainter& painter, const QRectF& bounds) const {
        if (attributed) {
            QTextDocument& doc = laidOutDocument(fittedFont(bounds.width()), bounds.width());
            // Centres the text vertically. A document 40 high in bounds of 100 starts at 30; one
            // taller than the bounds starts at 0, so its first lines are the ones kept.
            const double top = std::max(0.0, (bounds.height() - doc.size().height()) / 2);
            painter.translate(0, top);
            // The painter has already moved down by top, so this clip is in the document's own
            // coordinates. Its height ends at a whole line.
            doc.drawContents(&painter,
                             QRectF(0, 0, bounds.width(), shownHeight(doc, bounds.height())));
            return;
        }
        painter.setPen(toQColor(textColor));
        plainLines.draw(painter, bounds, text,
                        {font, horizontalAlignment(alignment), numberOfLines, adjustsFontSize,
                         minimumScaleFactor});
    }
};

// The cast is unchecked and holds because Label's constructor gives View a LabelImpl. It yields
// changeable state even from a const view, so const getters must take care not to write to it.
static LabelImpl& labelImpl(const View& view) {
    return static_cast<LabelImpl&>(view.impl());
}

std::shared_ptr<Label> Label::make(Rect frame) {
    auto label = std::shared_ptr<Label>(new Label());
    label->setFrame(frame);
    return label;
}

Label::Label() : View(std::make_unique<LabelImpl>()) {
    auto& state = labelImpl(*this);
    setUserInteractionEnabled(false);
    // The closure is stored in the very state it refers to, so the reference cannot outlive its
    // target through this member.
    state.paintContent = [&state](QPainter& painter, const QRectF& bounds) {
        state.paint(painter, bounds);
    };
}

std::string Label::text() const {
    const auto& state = labelImpl(*this);
    return state.attributed ? state.attributed->string() : state.text;
}

void Label::setText(const std::string& text) {
    auto& state = labelImpl(*this);
    // The same text again draws nothing new: a label set on every tick of a clock is
    // repainted only when what it reads changes.
    if (!state.attributed && state.text == text)
        return;
    state.text = text;
    state.attributed.reset();
    state.changed();
}

const AttributedString* Label::attributedText() const {
    const auto& state = labelImpl(*this);
    return state.attributed ? &*state.attributed : nullptr;
}

// Both fields are written so that font fitting measures the string that is drawn. There is no test
// for equal text here, so each call lays out and repaints again.
void Label::setAttributedText(const AttributedString& text) {
    auto& state = labelImpl(*this);
    state.attributed = text;
    state.text = text.string();
    state.changed();
}

Font Label::font() const {
    return labelImpl(*this).font;
}

void Label::setFont(Font font) {
    auto& state = labelImpl(*this);
    state.font = std::move(font);
    state.changed();
}

Color Label::textColor() const {
    return labelImpl(*this).textColor;
}

void Label::setTextColor(Color color) {
    auto& state = labelImpl(*this);
    // The colour is baked into the laid out document, so changed() has to drop it; a repaint alone
    // would show the old colour.
    state.textColor = color;
    state.changed();
}

Color Label::highlightedTextColor() const {
    return labelImpl(*this).highlightedTextColor;
}
void Label::setHighlightedTextColor(Color color) {
    labelImpl(*this).highlightedTextColor = color;
}
TextAlignment Label::textAlignment() const {
    return labelImpl(*this).alignment;
}

void Label::setTextAlignment(TextAlignment alignment) {
    auto& state = labelImpl(*this);
    state.alignment = alignment;
    state.changed();
}

int Label::numberOfLines() const {
    return labelImpl(*this).numberOfLines;
}

void Label::setNumberOfLines(int lines) {
    auto& state = labelImpl(*this);
    state.numberOfLines = std::max(0, lines);
    state.changed();
}

bool Label::readsUpwards() const {
    return labelImpl(*this).readsUpwards;
}

void Label::setReadsUpwards(bool upwards) {
    auto& state = labelImpl(*this);
    state.readsUpwards = upwards;
    state.changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    auto& state = labelImpl(*this);
    state.adjustsFontSize = adjusts;
    state.changed();
}

void Label::setMinimumScaleFactor(double factor) {
    auto& state = labelImpl(*this);
    // Keeps the factor within 0 to 1, so the minimum scale can never ask for a font larger than
    // the label's own.
    state.minimumScaleFactor = std::clamp(factor, 0.0, 1.0);
    state.changed();
}

double Label::minimumScaleFactor() const {
    return labelImpl(*this).minimumScaleFactor;
}

// Measures with the label's full font and without wrapping, whatever the line limit or font
// fitting. Sizes are rounded up, 80.2 to 81, so that a label given this size is not a fraction too
// narrow for its text.
Size Label::intrinsicContentSize() const {
    const auto& state = labelImpl(*this);
    const QFont font = toQFont(state.font);
    if (state.attributed) {
        // Uses a document of its own, because asking for one through laidOutDocument() would
        // replace the layout cached for painting.
        auto doc = state.document(font, -1);
        return {std::ceil(doc->idealWidth()), std::ceil(doc->size().height())};
    }
    const QFontMetricsF metrics(font);
    double width = 0;
    // Splitting an empty string still gives one empty line, so an empty label measures zero wide
    // but one line high.
    const QStringList lines = toQString(state.text).split(QLatin1Char('\n'));
    for (const auto& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return {std::ceil(width), std::ceil(metrics.height() * static_cast<double>(lines.size()))};
}

// ImageView.

struct ImageViewImpl : View::Impl {
    Image image;
    ImageView::ContentMode mode = ImageView::ContentMode::ScaleToFill;
    std::string loadingAddress;
};

static ImageViewImpl& imageViewImpl(const View& view) {
    return static_cast<ImageViewImpl&>(view.impl());
}

std::shared_ptr<ImageView> ImageView::make(Rect frame) {
    auto view = std::shared_ptr<ImageView>(new ImageView());
    view->setFrame(frame);
    return view;
}

ImageView::ImageView() : View(std::make_unique<ImageViewImpl>()) {
    auto& state = imageViewImpl(*this);
    setUserInteractionEnabled(false);
    state.paintContent = [&state](QPainter& painter, const QRectF& bounds) {
        drawImage(painter, state.image, bounds, state.mode);
    };
}

const Image& ImageView::image() const {
    return imageViewImpl(*this).image;
}

// Takes effect at the next paint, since the paint closure reads the image and mode from the state
// each time.
void ImageView::setImage(const Image& image) {
    imageViewImpl(*this).image = image;
    impl().update();
}

void ImageView::setContentMode(ContentMode mode) {
    imageViewImpl(*this).mode = mode;
    impl().update();
}

const std::string& ImageView::loadingAddress() const {
    return imageViewImpl(*this).loadingAddress;
}

// Only stores the text for loadingAddress() to hand back; it starts no load and asks for no
// repaint.
void ImageView::setLoadingAddress(const std::string& address) {
    imageViewImpl(*this).loadingAddress = address;
}

// Button.

struct ButtonImpl : View::Impl {
    Button::Type type = Button::Type::Custom;
    // Holds only the states that were set explicitly. Lookups go through forState(), which falls
    // back to Normal.
    std::map<ControlState, std::string> titles;
    std::map<ControlState, Color> titleColors;
    std::map<ControlState, Image> images;
    Font font = Font::system(15);
    bool enabled = true;
    bool selected = false;
    std::vector<std::function<void()>> actions;
    // Null until the current state has an image or a caller asks for the view. After that it is
    // kept, and hidden when there is nothing to show.
    std::shared_ptr<ImageView> imageView;

    // Disabled wins over selected, so a button that is both uses its Disabled title, colour and
    // image.
    ControlState state() const {
        if (!enabled)
            return ControlState::Disabled;
        if (selected)
            return ControlState::Selected;
        return ControlState::Normal;
    }

    // Tries the exact state, then Normal, then the fallback. With only a Normal title "Play",
    // Selected also gives "Play". An empty value stored for a state counts as found and hides the
    // Normal one.
    template <class Value>
    static Value forState(const std::map<ControlState, Value>& values, ControlState state,
                          Value fallback) {
        if (auto it = values.find(state); it != values.end())
            return it->second;
        if (auto it = values.find(ControlState::Normal); it != values.end())
            return it->second;
        return fallback;
    }

    // Does not use forState() because the system grey has to come between the two lookups: a
    // disabled System button turns grey even when it has a Normal colour, while a disabled Custom
    // button keeps its Normal colour.
    Color titleColor() const {
        if (auto it = titleColors.find(state()); it != titleColors.end())
            return it->second;
        if (type == Button::Type::System && state() == ControlState::Disabled)
            return Color::lightGray();
        if (auto it = titleColors.find(ControlState::Normal); it != titleColors.end())
            return it->second;
        return type == Button::Type::System ? Color::rgb255(0, 122, 255) : Color::whiteColor();
    }

    // The image sits left of the title, or fills the button when there is no title.
    Rect imageFrame(bool hasTitle) const {
        if (!hasTitle)
            return {0, 0, frame.width, frame.height};
        // A 120x40 button gets a 40x40 image square. paint() leaves out the same width, so the two
        // must change together.
        const double side = std::min(frame.width, frame.height);
        return {0, 0, side, side};
    }

    // Draws the title only; the image is drawn by the image view, which is a subview.
    void paint(QPainter& painter, const QRectF& bounds) const {
        const std::string title = forState(titles, state(), std::string());
        if (title.empty())
            return;
        QRectF area = bounds;
        const Image image = forState(images, state(), Image());
        // The title is centred in what the image leaves free: in a 120x40 button it spans 40 to
        // 120, with its middle at 80.
        if (!image.isEmpty())
            area.setLeft(std::min(frame.width, frame.height));
        painter.setFont(toQFont(font));
        painter.setPen(toQColor(titleColor()));
        painter.drawText(area, static_cast<int>(Qt::AlignCenter), toQString(title));
    }
};

static ButtonImpl& buttonImpl(const View& view) {
    return static_cast<ButtonImpl&>(view.impl());
}

std::shared_ptr<Button> Button::make(Rect frame, Type type) {
    auto button = std::shared_ptr<Button>(new Button());
    buttonImpl(*button).type = type;
    button->setFrame(frame);
    return button;
}

Button::Button() : View(std::make_unique<ButtonImpl>()) {
    auto& state = buttonImpl(*this);
    state.tapsAsControl = true;
    state.paintContent = [&state](QPainter& painter, const QRectF& bounds) {
        state.paint(painter, bounds);
    };
    // The image's frame is computed from the button's size, so it has to be set again after each
    // resize.
    state.onResize = [this] { updateImageView(); };
}

// Brings the image view in line with the current state, title and size. Whatever changes one of
// these has to call it, or the old image or frame stays.
void Button::updateImageView() {
    auto& state = buttonImpl(*this);
    const Image image = ButtonImpl::forState(state.images, state.state(), Image());
    if (!state.imageView) {
        // A button with only a title never gets a subview from here.
        if (image.isEmpty())
            return;
        state.imageView = ImageView::make();
        state.imageView->setContentMode(ImageView::ContentMode::AspectFit);
        addSubview(state.imageView);
    }
    state.imageView->setImage(image);
    state.imageView->setHidden(image.isEmpty());
    state.imageView->setFrame(state.imageFrame(!currentTitle().empty()));
    state.update();
}

void Button::setTitle(const std::string& title, ControlState state) {
    auto& titles = buttonImpl(*this).titles;
    // Compares with this state's own entry, not with the Normal fallback, so a title equal to the
    // Normal one is still stored and stays when Normal changes later.
    if (const auto known = titles.find(state); known != titles.end() && known->second == title)
        return;
    titles[state] = title;
    // Gaining or losing a title moves the image between the left square and the whole button.
    updateImageView();
    impl().update();
}

std::string Button::titleForState(ControlState state) const {
    return ButtonImpl::forState(buttonImpl(*this).titles, state, std::string());
}

std::string Button::currentTitle() const {
    return titleForState(buttonImpl(*this).state());
}

void Button::setTitleColor(Color color, ControlState state) {
    buttonImpl(*this).titleColors[state] = color;
    impl().update();
}

void Button::setTitleFont(Font font) {
    buttonImpl(*this).font = std::move(font);
    impl().update();
}

void Button::setImage(const Image& image, ControlState state) {
    buttonImpl(*this).images[state] = image;
    updateImageView();
}

Image Button::imageForState(ControlState state) const {
    return ButtonImpl::forState(buttonImpl(*this).images, state, Image());
}

// Makes the view on demand, hence the cast in a const method. No image needs setting on it: a
// missing view means updateImageView() found none for the current state, and later calls reuse
// this view.
std::shared_ptr<ImageView> Button::imageView() const {
    auto& state = buttonImpl(*this);
    if (!state.imageView) {
        state.imageView = ImageView::make(state.imageFrame(!currentTitle().empty()));
        state.imageView->setContentMode(ImageView::ContentMode::AspectFit);
        const_cast<Button*>(this)->addSubview(state.imageView);
    }
    return state.imageView;
}

bool Button::isEnabled() const {
    return buttonImpl(*this).enabled;
}

void Button::setEnabled(bool enabled) {
    // The flag feeds state(), so title, colour and image may all change with it.
    buttonImpl(*this).enabled = enabled;
    updateImageView();
    impl().update();
}

bool Button::isSelected() const {
    return buttonImpl(*this).selected;
}

void Button::setSelected(bool selected) {
    buttonImpl(*this).selected = selected;
    updateImageView();
    impl().update();
}

void Button::addAction(std::function<void()> action) {
    // An empty function is left out, as calling it in sendActions() would throw.
    if (action)
        buttonImpl(*this).actions.push_back(std::move(action));
}

// Applies the conditions for a tap; sendActions() checks none of them and runs the actions even on
// a disabled button.
void Button::tap() {
    if (!isEnabled() || !isUserInteractionEnabled() || !isShownInHierarchy())
        return;
    sendActions();
}

void Button::sendActions() {
    // Holds the button while its actions run, since one of them may drop the last other reference
    // to it.
    auto keep = weak_from_this().lock();
    // Works on a copy, so an action can add another without disturbing the loop; the new one runs
    // from the next time on.
    const auto actions = buttonImpl(*this).actions;
    for (const auto& action : actions)
        action();
}

// Switch.

struct SwitchImpl : View::Impl {
    bool on = false;
    std::vector<std::function<void()>> actions;

    void paint(QPainter& painter, const QRectF& bounds) const {
        // At 51x31 the corner radius is 15.5 and the knob 27 across with a margin of 2, so its
        // left edge is at 2 when off and 22 when on. Smaller bounds shrink the track; larger ones
        // leave it at the top left.
        const QRectF track(0, 0, std::min(bounds.width(), 51.0), std::min(bounds.height(), 31.0));
        const double radius = track.height() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(on ? QColor(76, 217, 100) : QColor(229, 229, 234));
        painter.drawRoundedRect(track, radius, radius);
        const double knob = track.height() - 4;
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(on ? track.right() - knob - 2 : 2, 2, knob, knob));
    }
};

static SwitchImpl& switchImpl(const View& view) {
    return static_cast<SwitchImpl&>(view.impl());
}

std::shared_ptr<Switch> Switch::make(Rect frame) {
    // The standard size is filled in only when both sides are zero, and the position is kept. A
    // frame with one zero side is used as given.
    if (frame.width == 0 && frame.height == 0)
        frame = {frame.x, frame.y, 51, 31};
    auto control = std::shared_ptr<Switch>(new Switch());
    control->setFrame(frame);
    return control;
}

Switch::Switch() : View(std::make_unique<SwitchImpl>()) {
    auto& state = switchImpl(*this);
    state.tapsAsControl = true;
    state.paintContent = [&state](QPainter& painter, const QRectF& bounds) {
        state.paint(painter, bounds);
    };
}

bool Switch::isOn() const {
    return switchImpl(*this).on;
}

// Changes and repaints without running the actions; only tap() sends those.
void Switch::setOn(bool on) {
    switchImpl(*this).on = on;
    impl().update();
}

void Switch::addAction(std::function<void()> action) {
    if (action)
        switchImpl(*this).actions.push_back(std::move(action));
}

// A person's tap flips the switch, then sends its value-changed actions.
void Switch::tap() {
    if (!isUserInteractionEnabled() || !isShownInHierarchy())
        return;
    // Flipped before the actions run, so an action that calls isOn() reads the new value.
    setOn(!isOn());
    // As with the button, the switch is held and the actions are copied, so an action may release
    // the switch or add another action.
    auto keep = weak_from_this().lock();
    const auto actions = switchImpl(*this).actions;
    for (const auto& action : actions)
        action();
}

}  // namespace vlm::ui
