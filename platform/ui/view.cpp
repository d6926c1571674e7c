/*
 * Backs a View with a QWidget that paints from the state held in View::Impl. A setter on View
 * writes the model value first and then pushes geometry, mask, visibility or a repaint to the
 * widget. What reaches the screen goes through Impl::drawn(), which is the model itself, or a
 * value in between while motions are running, so layout code reads end values and painting reads
 * current ones. Superviews own their subviews while the link back is weak, and the widget tree
 * mirrors that list in parent and stacking order. One process-wide weak slot remembers the first
 * responder.
 */
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "platform/ui/view_p.h"

namespace vlm::ui {

// The widget of a View. It reads its owner's state to paint; the owner detaches itself
// before the widget goes, so a widget never reaches a View that is gone.
class ViewWidget : public QWidget {
  public:
    explicit ViewWidget(View::Impl* owner) : owner_(owner) {}
    // Needed because the widget is deleted later than its owner: events that still arrive in
    // between find a null owner and do nothing.
    void detachOwner() { owner_ = nullptr; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    View::Impl* owner_;
};

namespace {

// The view that is first responder (one per process: the application has one window).
std::weak_ptr<View>& firstResponderSlot() {
    // Weak, so a responder that has been destroyed reads as no responder and the slot never keeps
    // a view alive.
    static std::weak_ptr<View> slot;
    return slot;
}

int toPixels(double points) {
    // Halves round away from zero: 10.5 gives 11. Position and size are rounded separately, so x
    // 10.4 with width 10.4 covers pixels 10 to 20, although the exact right edge is 20.8.
    return static_cast<int>(std::lround(points));
}

QPainterPath roundedPath(const QRectF& rect, double radius) {
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}

void paintGradient(QPainter& painter, const GradientLayer& gradient) {
    if (gradient.colors.empty())
        return;
    const QRectF rect(gradient.frame.x, gradient.frame.y, gradient.frame.width,
                      gradient.frame.height);
    // The start and end points are fractions of the gradient's own frame: with x 10 and width 200,
    // a startPoint.x of 0.25 lands at 60.
    QLinearGradient linear(rect.x() + gradient.startPoint.x * rect.width(),
                           rect.y() + gradient.startPoint.y * rect.height(),
                           rect.x() + gradient.endPoint.x * rect.width(),
                           rect.y() + gradient.endPoint.y * rect.height());
    const auto count = gradient.colors.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Stops are spaced evenly: three colours sit at 0, 0.5 and 1. A single colour is handled
        // apart, as count - 1 would divide by zero.
        const double at =
            count == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(count - 1);
        linear.setColorAt(at, toQColor(gradient.colors[i]));
    }
    painter.fillRect(rect, linear);
}

// The widget's box for a view drawn at `drawn`: its frame, scaled about its centre when the
// view has no subviews (a view with subviews keeps its box and scales its own drawing only,
// as its subviews' widgets are placed in it).
Rect widgetBox(const View::Presentation& drawn, bool leaf) {
    const Transform& transform = drawn.transform;
    if (!leaf || transform == Transform::identity())
        return drawn.frame;
    const Rect& frame = drawn.frame;
    // The absolute value keeps the box positive for a mirroring scale. A frame of (10, 10, 100,
    // 50) at scale 0.5 becomes (35, 22.5, 50, 25), with the same centre.
    const double width = frame.width * std::abs(transform.scaleX);
    const double height = frame.height * std::abs(transform.scaleY);
    return {frame.x + (frame.width - width) / 2, frame.y + (frame.height - height) / 2, width,
            height};
}

// Maps the view's bounds into its widget: scaled by the transform about the centre.
QTransform boundsToWidget(const View::Presentation& drawn, QSizeF widgetSize) {
    // QTransform applies the last call to a point first: the bounds' centre moves to the origin,
    // is scaled, then moves to the widget's centre. For a 100 by 50 leaf at 0.5 in its 50 by 25
    // widget, (0, 0) goes to (-50, -25), (-25, -12.5) and back to (0, 0).
    QTransform mapping;
    mapping.translate(widgetSize.width() / 2, widgetSize.height() / 2);
    mapping.scale(drawn.transform.scaleX, drawn.transform.scaleY);
    mapping.translate(-drawn.frame.width / 2, -drawn.frame.height / 2);
    return mapping;
}

bool isInside(const View& candidate, const View& ancestor) {
    // The walk starts at the superview, so a view does not count as inside itself; callers that
    // want that case compare the pointers separately.
    for (auto view = candidate.superview(); view; view = view->superview())
        if (view.get() == &ancestor)
            return true;
    return false;
}

// Distributes a change of the superview's size over the flexible parts of one axis, in
// proportion to their current sizes (equally when they are all zero), as the phone does.
void resizeAxis(double& origin, double& length, double oldSuper, double newSuper,
                bool flexibleLeading, bool flexibleLength, bool flexibleTrailing) {
    const double delta = newSuper - oldSuper;
    if (delta == 0)
        return;
    const double leading = origin;
    // Read before origin and length change, since the shares are based on the old sizes. It goes
    // negative when the view reaches past its superview.
    const double trailing = oldSuper - origin - length;
    double total = (flexibleLeading ? leading : 0) + (flexibleLength ? length : 0) +
                   (flexibleTrailing ? trailing : 0);
    const int parts = int(flexibleLeading) + int(flexibleLength) + int(flexibleTrailing);
    if (parts == 0)
        return;
    auto share = [&](bool flexible, double size) {
        if (!flexible)
            return 0.0;
        // With origin 10, length 60 and trailing 30 in a superview growing from 100 to 200, and
        // both margins flexible, the total is 40: origin gains 25 and the trailing side 75. A
        // negative total also falls back to equal parts.
        return total > 0 ? delta * size / total : delta / parts;
    };
    // The trailing share is not stored; it is whatever remains of the new superview size after
    // origin and length.
    origin += share(flexibleLeading, leading);
    length += share(flexibleLength, length);
}

}  // namespace

// Conversions.

QColor toQColor(const Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

QFont toQFont(const Font& font) {
    // The phone's font families are not on the desktop: one family stands in for them, with
    // the weight the name asks for.
    QFont result(QStringLiteral("DejaVu Sans"));
    // A point counts as one pixel. Qt needs a pixel size above zero, so a font of 0.3 points,
    // which rounds to 0, is lifted to 1.
    result.setPixelSize(std::max(1, toPixels(font.pointSize)));
    const std::string& name = font.name;
    // The name tests run from heaviest to lightest and the first match wins: "Black" or "Heavy"
    // outranks the bold flag, and the flag outranks "Medium" or "Light". The match is
    // case-sensitive.
    auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    if (has("Black") || has("Heavy"))
        result.setWeight(QFont::Black);
    else if (font.bold || has("Bold"))
        result.setWeight(QFont::Bold);
    else if (has("Demi"))
        result.setWeight(QFont::DemiBold);
    else if (has("Medium"))
        result.setWeight(QFont::Medium);
    else if (has("Light"))
        result.setWeight(QFont::Light);
    result.setItalic(has("Italic"));
    return result;
}

QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQString(const QString& text) {
    return text.toStdString();
}

namespace {

// Whether a view drawn as shown paints every pixel of its widget.
bool coversWidget(const View::Presentation& shown, const Layer& layer) {
    // This answer also sets Qt::WA_OpaquePaintEvent, so it must be true only if no pixel is left
    // out: rounded corners, any scaling or any translucency would leave gaps that Qt no longer
    // fills.
    return shown.backgroundColor && shown.backgroundColor->alpha >= 1 && shown.alpha >= 1 &&
           shown.transform == Transform::identity() && layer.cornerRadius <= 0;
}

}  // namespace

// ViewWidget.

void ViewWidget::paintEvent(QPaintEvent*) {
    if (!owner_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One copy serves the whole paint, so shape, colours and transform belong to the same moment
    // of an animation.
    const View::Presentation drawn = owner_->drawn();
    if (drawn.transform != Transform::identity())
        painter.setTransform(boundsToWidget(drawn, size()));
    const QRectF bounds(0, 0, drawn.frame.width, drawn.frame.height);
    const Layer& layer = owner_->layer;
    const QPainterPath shape = roundedPath(bounds, layer.cornerRadius);
    // Every pixel, up to the widget's rounded size: Qt draws nothing under such a widget.
    if (coversWidget(drawn, layer))
        painter.fillRect(rect(), toQColor(*drawn.backgroundColor));
    else if (drawn.backgroundColor && drawn.backgroundColor->alpha > 0)
        painter.fillPath(shape, toQColor(*drawn.backgroundColor));
    // The paint order is background, gradients, content, border; subviews come after that, as they
    // are child widgets.
    if (!layer.gradients.empty()) {
        painter.save();
        if (layer.masksToBounds || owner_->clipsToBounds)
            painter.setClipPath(shape);
        // Sorted in a copy so that the layer's own list keeps its order. The sort is stable:
        // gradients with equal zPosition stay in list order, the last on top.
        auto gradients = layer.gradients;
        std::stable_sort(gradients.begin(), gradients.end(),
                         [](const auto& a, const auto& b) { return a.zPosition < b.zPosition; });
        for (const auto& gradient : gradients)
            paintGradient(painter, gradient);
        painter.restore();
    }
    if (owner_->paintContent) {
        painter.save();
        // Clipping is needed only for rounded corners, since Qt already limits painting to the
        // widget's rectangle. The save and restore around it keep the clip and the content's own
        // painter settings away from the border.
        if (layer.cornerRadius > 0 && (layer.masksToBounds || owner_->clipsToBounds))
            painter.setClipPath(shape);
        owner_->paintContent(painter, bounds);
        painter.restore();
    }
    if (layer.borderWidth > 0) {
        // A pen is centred on its path, so the path is moved in by half the width. A border of 4
        // on a 100 wide view runs from 2 to 98 and its stroke covers 0 to 100; a corner radius of
        // 10 becomes 8, so the outer edge still follows 10.
        const double half = layer.borderWidth / 2;
        QPen pen(toQColor(layer.borderColor), layer.borderWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(bounds.adjusted(half, half, -half, -half),
                                     std::max(0.0, layer.cornerRadius - half)));
    }
}

// Accepting the press makes Qt send the release here as well. An ignored press travels up to the
// parent widget, which lets a superview with a tap action take it.
void ViewWidget::mousePressEvent(QMouseEvent* event) {
    if (owner_ && owner_->handlesTaps())
        event->accept();
    else
        event->ignore();
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the widget cancels the tap.
    if (!owner_ || !owner_->handlesTaps() || !rect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->accept();
    // The tap may release the last reference to the view; nothing here touches it after.
    if (auto view = owner_->owner ? owner_->owner->weak_from_this().lock() : nullptr)
        view->tap();
}

// View::Impl.

View::Impl::Impl() : widget_(new ViewWidget(this)) {
    // Qt fills no background of its own here, so the view's colour comes from paintEvent alone.
    widget_->setAttribute(Qt::WA_NoSystemBackground);
    widget_->hide();
}

View::Impl::~Impl() {
    for (auto& subview : subviews) {
        // A subview may be held elsewhere and outlive this view. Qt deletes child widgets together
        // with their parent, so the subview's widget is taken out before this one is deleted. With
        // the application object gone, the widgets are left alone.
        subview->impl().superview.reset();
        if (QWidget* child = subview->impl().widget(); child && QCoreApplication::instance())
            child->setParent(nullptr);
    }
    subviews.clear();
    if (widget_ && QCoreApplication::instance()) {
        // Detached first, because hiding and reparenting can deliver events. Deletion is deferred
        // since the view may be released from inside this widget's own mouse handler.
        widget_->detachOwner();
        widget_->hide();
        widget_->setParent(nullptr);
        widget_->deleteLater();
    }
}

QWidget* View::Impl::widget() const {
    return widget_.data();
}

QWidget* View::Impl::hostWidget() const {
    // The parent for the subviews' widgets: a separate host if one is set, otherwise the view's
    // own widget.
    return host_ ? host_.data() : widget_.data();
}

void View::Impl::setSubviewHost(QWidget* host) {
    host_ = host;
    for (auto& subview : subviews) {
        if (QWidget* child = subview->impl().widget()) {
            // setParent hides a widget and moves it to (0, 0) in its new parent, so geometry and
            // visibility have to be applied again afterwards. A null host brings the subviews back
            // to the view's own widget.
            child->setParent(hostWidget());
            subview->impl().applyGeometry();
            subview->impl().applyVisibility();
        }
    }
}

void View::Impl::embed(QWidget* content) {
    if (!content || !widget_)
        return;
    // Only one embedded widget is remembered; after a second call the earlier one no longer
    // follows the view's size.
    embedded_ = content;
    content->setParent(widget_);
    content->setGeometry(0, 0, toPixels(frame.width), toPixels(frame.height));
    // Lowered after reparenting, because stacking is relative to siblings: the subviews' widgets
    // stay above the content. The show() is needed as setParent hides it.
    content->lower();
    content->show();
}

bool View::Impl::handlesTaps() const {
    // A control takes taps even with no action registered, so the touch does not fall through to
    // the view behind it.
    return tapsAsControl || !tapActions.empty();
}

void View::Impl::update() {
    if (!widget_)
        return;
    // Set before the repaint is requested, so Qt does not treat the widget as opaque after its
    // colour has turned translucent.
    applyOpaqueness();
    widget_->update();
}

void View::Impl::applyOpaqueness() {
    if (widget_)
        widget_->setAttribute(Qt::WA_OpaquePaintEvent, coversWidget());
}

bool View::Impl::coversWidget() const {
    return ui::coversWidget(drawn(), layer);
}

void View::Impl::applyVisibility() {
    if (!widget_)
        return;
    // Uses the drawn alpha, so a view fading to 0 stays visible until the fade gets there. The
    // hidden flag has no such in-between state and acts at once.
    const double shownAlpha = drawn().alpha;
    const bool shown = !hidden && shownAlpha > 0;
    // The effect exists only for values strictly between 0 and 1. It applies to child widgets too,
    // which makes subviews fade with their superview. The widget owns it, and setting null deletes
    // it.
    if (shownAlpha > 0 && shownAlpha < 1) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget_->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(widget_);
            widget_->setGraphicsEffect(effect);
        }
        effect->setOpacity(shownAlpha);
    } else if (widget_->graphicsEffect()) {
        widget_->setGraphicsEffect(nullptr);
    }
    applyOpaqueness();
    // A view outside any hierarchy stays off the desktop; only windows show on their own.
    if (widget_->parentWidget() || isWindow)
        widget_->setVisible(shown && (!isWindow || windowShown || showsLaunchImage));
}

void View::Impl::applyGeometry() {
    if (!widget_)
        return;
    const Rect box = widgetBox(drawn(), subviews.empty());
    // Clamped because a constraint or layout may give a negative size.
    const int width = std::max(0, toPixels(box.width));
    const int height = std::max(0, toPixels(box.height));
    // A window is only resized, so that its frame's origin does not move it on the desktop.
    if (isWindow)
        widget_->resize(width, height);
    else
        widget_->setGeometry(toPixels(box.x), toPixels(box.y), width, height);
    if (embedded_)
        embedded_->setGeometry(0, 0, width, height);
    // Must follow the resize, as the mask is computed from the widget's current size.
    applyMask();
}

void View::Impl::applyMask() {
    if (!widget_)
        return;
    // The painter's clip reaches only this view's own drawing; the widget mask also cuts the
    // subviews at the rounded corners. Square corners need no mask, since Qt clips child widgets
    // to their parent's rectangle.
    if ((layer.masksToBounds || clipsToBounds) && layer.cornerRadius > 0) {
        const View::Presentation shown = drawn();
        const QRectF bounds(0, 0, shown.frame.width, shown.frame.height);
        const QTransform mapping = boundsToWidget(shown, widget_->size());
        widget_->setMask(QRegion(
            mapping.map(roundedPath(bounds, layer.cornerRadius)).toFillPolygon().toPolygon()));
    } else {
        widget_->clearMask();
    }
}

View::Presentation View::Impl::model() const {
    return {frame, alpha, transform, backgroundColor};
}

View::Presentation View::Impl::drawn() const {
    if (motions.empty())
        return model();
    return presentationAt(model(), motions, foundation::RunLoop::main().now());
}

void View::Impl::applyDrawnState() {
    applyGeometry();
    applyVisibility();  // tells Qt whether the widget is opaque, as update() would again
    if (widget_)
        widget_->update();
}

// LayoutConstraint.

LayoutConstraint::LayoutConstraint(std::weak_ptr<View> view, Attribute attribute, double constant)
    : view_(std::move(view)), attribute_(attribute), constant_(constant) {}

void LayoutConstraint::setConstant(double constant) {
    // An inactive constraint only stores the number; setActive alone does not apply it, so the
    // view follows at the next setConstant made while active.
    constant_ = constant;
    if (!active_)
        return;
    if (auto owner = view_.lock())
        owner->constraintDidChange(*this);
}

// View.

std::shared_ptr<View> View::make(Rect frame) {
    // The constructor is protected, out of reach for make_shared. The frame is set once the shared
    // pointer exists, because weak_from_this is empty before that.
    auto view = std::shared_ptr<View>(new View());
    view->setFrame(frame);
    return view;
}

View::View() : View(std::make_unique<Impl>()) {}

View::View(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    // The link from Impl back to its View, through which a mouse release finds the view to tap. It
    // is not yet set while Impl itself is being constructed.
    impl_->owner = this;
}

// Defined here because unique_ptr needs the complete Impl type to delete it.
View::~View() = default;

void View::setName(const std::string& name) {
    impl_->name = name;
    if (QWidget* widget = impl_->widget())
        widget->setObjectName(toQString(name));
}

const std::string& View::name() const {
    return impl_->name;
}

Rect View::frame() const {
    return impl_->frame;
}

void View::setFrame(Rect frame) {
    // The animation code is told before the model is overwritten. A change it does not take as
    // animated ends the running motion of that property, but setting the same value again lets the
    // motion carry on. The alpha, colour and transform setters follow the same pattern.
    const Rect old = impl_->frame;
    if (!noteAnimatedChange(*this, AnimatedProperty::Frame) && old != frame)
        endMotion(*this, AnimatedProperty::Frame);
    impl_->frame = frame;
    impl_->applyGeometry();
    // Moving a view without resizing it leaves its subviews alone, as their frames are relative to
    // it.
    if (old.size() == frame.size())
        return;
    // The order matters: masks adjust the subviews first, layoutSubviews may then override them,
    // and onResize sees the final frames. The loop runs over the live list, so code triggered by a
    // subview's resize must not add or remove subviews here.
    for (auto& subview : impl_->subviews)
        subview->applyAutoresizing(old.size(), frame.size());
    layoutSubviews();
    if (impl_->onResize)
        impl_->onResize();
}

void View::applyAutoresizing(Size oldSuper, Size newSuper) {
    const unsigned mask = impl_->autoresizingMask;
    if (mask == 0)
        return;
    Rect frame = impl_->frame;
    // In each group the three bits mean leading margin, length, trailing margin. With only the
    // width flexible, x 20 and width 280 in a superview growing from 320 to 375 becomes width 335,
    // and both margins stay 20.
    resizeAxis(frame.x, frame.width, oldSuper.width, newSuper.width, mask & 1, mask & 2, mask & 4);
    resizeAxis(frame.y, frame.height, oldSuper.height, newSuper.height, mask & 8, mask & 16,
               mask & 32);
    // Going through setFrame lets a resized subview adjust its own subviews in turn.
    setFrame(frame);
}

Rect View::bounds() const {
    return {0, 0, impl_->frame.width, impl_->frame.height};
}

Point View::center() const {
    return {impl_->frame.x + impl_->frame.width / 2, impl_->frame.y + impl_->frame.height / 2};
}

void View::setAutoresizingMask(unsigned mask) {
    impl_->autoresizingMask = mask;
}

bool View::isHidden() const {
    return impl_->hidden;
}

void View::setHidden(bool hidden) {
    impl_->hidden = hidden;
    impl_->applyVisibility();
}

double View::alpha() const {
    return impl_->alpha;
}

void View::setAlpha(double alpha) {
    // Clamped before the comparison, so setting 1.5 on a view whose alpha is already 1 is no
    // change and ends no motion.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (!noteAnimatedChange(*this, AnimatedProperty::Alpha) && alpha != impl_->alpha)
        endMotion(*this, AnimatedProperty::Alpha);
    impl_->alpha = alpha;
    impl_->applyVisibility();
}

std::optional<Color> View::backgroundColor() const {
    return impl_->backgroundColor;
}

void View::setBackgroundColor(std::optional<Color> color) {
    if (!noteAnimatedChange(*this, AnimatedProperty::BackgroundColor) &&
        color != impl_->backgroundColor)
        endMotion(*this, AnimatedProperty::BackgroundColor);
    impl_->backgroundColor = color;
    impl_->update();
}

bool View::isUserInteractionEnabled() const {
    return impl_->userInteractionEnabled;
}

void View::setUserInteractionEnabled(bool enabled) {
    // The widget attribute turns off mouse delivery for child widgets as well, so the subviews
    // stop receiving mouse events too.
    impl_->userInteractionEnabled = enabled;
    if (QWidget* widget = impl_->widget())
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

bool View::isOpaque() const {
    return impl_->opaque;
}
void View::setOpaque(bool opaque) {
    impl_->opaque = opaque;
}
int View::tag() const {
    return impl_->tag;
}
void View::setTag(int tag) {
    impl_->tag = tag;
}
Transform View::transform() const {
    return impl_->transform;
}

void View::setTransform(Transform transform) {
    if (!noteAnimatedChange(*this, AnimatedProperty::Transform) && transform != impl_->transform)
        endMotion(*this, AnimatedProperty::Transform);
    impl_->transform = transform;
    // A scaled view without subviews gets a different widget box, so the geometry is set before
    // the repaint.
    impl_->applyGeometry();
    impl_->update();
}

bool View::clipsToBounds() const {
    return impl_->clipsToBounds;
}

void View::setClipsToBounds(bool clips) {
    impl_->clipsToBounds = clips;
    impl_->applyMask();
    impl_->update();
}

Layer& View::layer() {
    return impl_->layer;
}
const Layer& View::layer() const {
    return impl_->layer;
}

void View::layerDidChange() {
    // The corner radius and masking shape the widget's mask, and the radius also decides
    // opaqueness, which update() works out again.
    impl_->applyMask();
    impl_->update();
}

void View::addSubview(const std::shared_ptr<View>& view) {
    insertSubview(view, impl_->subviews.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    // Inserting a view into itself or into one of its descendants would make a cycle of owning
    // pointers and endless walks up the superviews.
    if (!view || view.get() == this || isInside(*this, *view))
        return;
    auto keep = view;
    // A move within the same superview skips removeFromSuperview, so editing inside the view goes
    // on and its widget is not reparented.
    if (view->superview().get() == this) {
        auto& subviews = impl_->subviews;
        subviews.erase(std::find(subviews.begin(), subviews.end(), view));
    } else {
        view->removeFromSuperview();
    }
    auto& subviews = impl_->subviews;
    // The index counts positions after the view has been taken out: moving A to index 1 in [A, B,
    // C] gives [B, A, C]. A larger index is cut to the end.
    index = std::min(index, subviews.size());
    subviews.insert(subviews.begin() + static_cast<std::ptrdiff_t>(index), view);
    // weak_from_this is empty inside a constructor, so subviews must be added once a shared
    // pointer owns this view, or they get no superview.
    view->impl_->superview = weak_from_this();
    QWidget* child = view->impl_->widget();
    if (!child)
        return;
    // Reparenting is avoided when the parent is already right, because setParent would hide the
    // widget.
    if (child->parentWidget() != impl_->hostWidget())
        child->setParent(impl_->hostWidget());
    // Keeps widget stacking equal to list order, the last subview in front: B placed at index 1 of
    // [A, B, C] goes directly under C.
    if (index + 1 < subviews.size() && subviews[index + 1]->impl_->widget())
        child->stackUnder(subviews[index + 1]->impl_->widget());
    else
        child->raise();
    view->impl_->applyGeometry();
    view->impl_->applyVisibility();
}

void View::removeFromSuperview() {
    auto parent = superview();
    if (!parent)
        return;
    // The superview's list may hold the last reference; without this one the erase would destroy
    // the view in the middle of its own method.
    auto keep = shared_from_this();
    // Editing ends while the view is still linked, so the responder's resign hook runs with the
    // hierarchy intact.
    if (auto responder = firstResponderSlot().lock();
        responder && (responder.get() == this || isInside(*responder, *this)))
        endEditing(true);
    auto& siblings = parent->impl_->subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    impl_->superview.reset();
    // setParent also hides the widget, so it does not turn into a desktop window of its own.
    if (QWidget* widget = impl_->widget())
        widget->setParent(nullptr);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    // Adding a view that is already a subview moves it to the end of the list, which is the front.
    if (view && view->superview().get() == this)
        addSubview(view);
}

std::shared_ptr<View> View::superview() const {
    return impl_->superview.lock();
}

const std::vector<std::shared_ptr<View>>& View::subviews() const {
    return impl_->subviews;
}

std::shared_ptr<View> View::findByName(const std::string& name) const {
    if (impl_->name == name)
        return std::const_pointer_cast<View>(shared_from_this());
    for (const auto& subview : impl_->subviews)
        if (auto found = subview->findByName(name))
            return found;
    return nullptr;
}

bool View::isShownInHierarchy() const {
    for (const View* view = this; view;) {
        // Tests the model alpha, not the drawn one: a view animated to 0 stops counting as shown
        // when the animation starts, though it can still be seen fading.
        if (view->impl_->hidden || view->impl_->alpha < 0.01)
            return false;
        auto parent = view->superview();
        view = parent.get();
    }
    return true;
}

bool View::isVisibleOnScreen() const {
    if (!isShownInHierarchy())
        return false;
    const View* root = this;
    for (auto parent = superview(); parent; parent = parent->superview())
        root = parent.get();
    return root->impl_->isWindow && root->impl_->windowShown && root->impl_->widget() &&
           root->impl_->widget()->isVisible();
}

bool View::endEditing(bool force) {
    (void)force;
    auto responder = firstResponderSlot().lock();
    if (!responder || (responder.get() != this && !isInside(*responder, *this)))
        return false;
    // A responder with a resign hook decides for itself, and its answer is returned; the slot is
    // cleared here only for a responder without one.
    if (responder->impl_->resignResponder)
        return responder->impl_->resignResponder();
    firstResponderSlot().reset();
    return true;
}

std::shared_ptr<LayoutConstraint> View::addConstraint(LayoutConstraint::Attribute attribute,
                                                      double constant) {
    auto constraint = std::make_shared<LayoutConstraint>(weak_from_this(), attribute, constant);
    // The view owns the constraint and the constraint refers back weakly, so the two do not keep
    // each other alive.
    impl_->constraints.push_back(constraint);
    constraintDidChange(*constraint);
    return constraint;
}

void View::constraintDidChange(const LayoutConstraint& constraint) {
    using Attribute = LayoutConstraint::Attribute;
    Rect frame = impl_->frame;
    const double value = constraint.constant();
    const auto parent = superview();
    switch (constraint.attribute()) {
        case Attribute::Height:
            frame.height = value;
            break;
        case Attribute::Width:
            frame.width = value;
            break;
        // A view that stretches with its superview is pinned to both edges: moving its top
        // (or leading) edge keeps the opposite edge where it is.
        case Attribute::Top:
            // For a top moving from 100 to 150 on a view 300 high, the height becomes 250 and the
            // bottom edge stays at 400. A top below the old bottom edge gives height 0.
            if (impl_->autoresizingMask & Autoresizing::FlexibleHeight)
                frame.height = std::max(0.0, frame.y + frame.height - value);
            frame.y = value;
            break;
        case Attribute::Leading:
            if (impl_->autoresizingMask & Autoresizing::FlexibleWidth)
                frame.width = std::max(0.0, frame.x + frame.width - value);
            frame.x = value;
            break;
        case Attribute::Bottom:
            // The constant is the gap to the superview's lower edge: in a superview 600 high, a
            // view 50 high with constant 10 gets y 540. Without a superview the frame stays as it
            // is.
            if (parent)
                frame.y = parent->frame().height - frame.height - value;
            break;
        case Attribute::Trailing:
            if (parent)
                frame.x = parent->frame().width - frame.width - value;
            break;
        case Attribute::Other:
            return;
    }
    // Through setFrame, so the change can be animated and the subviews are resized along with it.
    setFrame(frame);
}

void View::addTapAction(std::function<void()> action) {
    // An empty function is dropped, as calling it in tap() would throw.
    if (action)
        impl_->tapActions.push_back(std::move(action));
}

void View::tap() {
    if (!impl_->userInteractionEnabled || !isShownInHierarchy())
        return;
    auto keep = weak_from_this().lock();
    // An action may add further actions or release the view, so the loop runs over a copy while
    // keep holds the view alive.
    const auto actions = impl_->tapActions;
    for (const auto& action : actions)
        action();
}

void View::setNeedsLayout() {
    // Layout runs immediately inside this call; only the repaint is left to Qt.
    layoutSubviews();
    impl_->update();
}

void View::animate(foundation::Duration duration, const std::function<void()>& changes,
                   std::function<void(bool finished)> completion) {
    runAnimationBlock(duration, changes, std::move(completion));
}

void View::transition(const std::shared_ptr<View>& view, foundation::Duration duration,
                      TransitionOption option, const std::function<void()>& changes,
                      std::function<void(bool finished)> completion) {
    // The old look is taken before the changes and drawn over the new one; the changes
    // themselves do not move.
    QPointer<QWidget> widget = view ? view->impl().widget() : nullptr;
    QPixmap before;
    if (option == TransitionOption::CrossDissolve && widget && duration > foundation::Duration{0})
        before = snapshotOf(widget);
    // The block gets no changes and serves only to time the completion; changes() runs after it,
    // outside the block.
    runAnimationBlock(duration, nullptr, std::move(completion));
    if (changes)
        changes();
    // Checked again because changes() may have destroyed the widget, which clears the QPointer.
    if (widget && !before.isNull())
        runSnapshot(widget, nullptr, {before, widget->rect(), widget->rect(), 1, 0}, duration);
}

void View::bounce(foundation::Duration duration) {
    // Only the starting look is altered; the model transform is untouched, so the motion ends at
    // whatever transform the view already has.
    Presentation from = presentation();
    from.transform = Transform::scale(1.5, 1.5);
    animateFrom(*this, AnimatedProperty::Transform, from, duration);
}

View::Presentation View::presentation() const {
    return impl_->drawn();
}

bool View::grabToFile(const std::string& path) const {
    QWidget* widget = impl_->widget();
    if (!widget)
        return false;
    const QPixmap pixmap = grabShowingWebPages(widget);
    return !pixmap.isNull() && pixmap.save(toQString(path), "PNG");
}

// First responder bookkeeping shared with the text controls.

std::shared_ptr<View> currentFirstResponder() {
    return firstResponderSlot().lock();
}

void setCurrentFirstResponder(const std::shared_ptr<View>& view) {
    // Replaces the slot only: the previous responder's resign hook is not run here. A null view
    // clears it.
    firstResponderSlot() = view;
}

}  // namespace vlm::ui
