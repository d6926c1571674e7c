#pragma once

// Private to platform/: the Qt side of ui::View. Subclasses of View inside the platform
// (tables, web views, media views) reach their widget through View::impl().

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/animation_p.h"
#include "platform/ui/view.h"

class QPainter;

namespace vlm::ui {

class ViewWidget;

// The state of a View and the widget that shows it. The View owns its widget exclusively:
// subview widgets are parented into hostWidget() while they are subviews and are taken out
// again before this widget goes, so a View is never left holding a widget Qt deleted.
struct View::Impl {
    Impl();
    virtual ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The widget of the view (paints background, border, corners and gradient layers).
    QWidget* widget() const;
    // Where subviews' widgets are parented: widget() unless a subclass set another host
    // (for example a scroll area's content widget).
    QWidget* hostWidget() const;
    void setSubviewHost(QWidget* host);
    // Puts a Qt widget (line edit, web engine view, scroll area) inside the view, below its
    // subviews, kept the size of the view's bounds. Qt parenting owns it from then on.
    void embed(QWidget* content);
    QWidget* embedded() const { return embedded_.data(); }

    // Drawn after the background and gradients, before the border (labels, buttons).
    std::function<void(QPainter&, const QRectF& bounds)> paintContent;
    // Called after the widget's size changed, after layoutSubviews(). Chain, do not replace:
    // a controller may be listening already.
    std::function<void()> onResize;

    // Repaints the widget.
    void update();
    // Whether the background covers every pixel of the widget; applyOpaqueness() tells Qt,
    // which then draws nothing of what lies under it.
    bool coversWidget() const;
    void applyOpaqueness();
    // Applies hidden/alpha to the widget.
    void applyVisibility();
    // Moves/resizes the widget to the drawn frame (scaled by the drawn transform).
    void applyGeometry();
    // The model values, and what is drawn now (the model while nothing moves).
    View::Presentation model() const;
    View::Presentation drawn() const;
    // Puts what is drawn now on the widget: geometry, opacity, a repaint.
    void applyDrawnState();
    // Rounds the widget's shape when the layer clips to its corners.
    void applyMask();
    // Whether a press in the widget is a tap of this view (tap actions or a control).
    bool handlesTaps() const;

    View* owner = nullptr;  // set by View; not owning
    std::string name;
    Rect frame;
    unsigned autoresizingMask = 0;
    bool hidden = false;
    double alpha = 1;
    std::optional<Color> backgroundColor;
    bool userInteractionEnabled = true;
    bool opaque = true;
    int tag = 0;
    Transform transform;
    bool clipsToBounds = false;
    Layer layer;
    std::weak_ptr<View> superview;
    std::vector<std::shared_ptr<View>> subviews;
    std::vector<std::function<void()>> tapActions;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints;
    bool tapsAsControl = false;  // buttons and switches take taps without tap actions
    bool isWindow = false;       // a top-level window: shows itself only when made visible
    bool windowShown = false;
    bool showsLaunchImage = false;  // a window on the desktop before it is made visible
    // Set by views that can be first responder: resigns and returns whether it did.
    std::function<bool()> resignResponder;
    // The properties moving now (at most one motion per property).
    std::vector<Motion> motions;

  private:
    QPointer<ViewWidget> widget_;
    QPointer<QWidget> host_;
    QPointer<QWidget> embedded_;
};

// A picture of widget as it shows now, the pages of the web views in it included (the engine
// draws them in a scene of its own, which a plain grab of the widgets leaves out).
QPixmap grabShowingWebPages(QWidget* widget);

// The view that is first responder (text fields and text views), if any.
std::shared_ptr<View> currentFirstResponder();
void setCurrentFirstResponder(const std::shared_ptr<View>& view);

// Qt conversions shared by the ui sources.
QColor toQColor(const Color& color);
QFont toQFont(const Font& font);
QString toQString(const std::string& text);
std::string fromQString(const QString& text);

}  // namespace vlm::ui
