#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

namespace vlm::ui {

class View;

// A gradient sublayer (left to right unless the points say otherwise).
struct GradientLayer {
    Rect frame;
    std::vector<Color> colors;
    Point startPoint{0.5, 0};
    Point endPoint{0.5, 1};
    double zPosition = 0;
};

// What the screens set on a view's layer.
struct Layer {
    double borderWidth = 0;
    Color borderColor = Color::black();
    double cornerRadius = 0;
    bool masksToBounds = false;
    Color shadowColor = Color::black();
    Size shadowOffset{0, -3};
    double shadowOpacity = 0;
    double shadowRadius = 3;
    double zPosition = 0;
    std::vector<GradientLayer> gradients;  // sublayers, in order; the last is topmost
};

// A layout constraint whose constant a screen changes (heights, widths and offsets that
// the layout of a screen reads). Setting the constant calls the owner's apply function,
// which moves or resizes the view it belongs to. A Top or Leading constant of a view that
// stretches with its superview (flexible height or width) moves that edge alone.
class LayoutConstraint {
  public:
    enum class Attribute { Height, Width, Top, Leading, Bottom, Trailing, Other };

    LayoutConstraint(std::weak_ptr<View> view, Attribute attribute, double constant);

    double constant() const { return constant_; }
    void setConstant(double constant);
    Attribute attribute() const { return attribute_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }

  private:
    std::weak_ptr<View> view_;
    Attribute attribute_;
    double constant_;
    bool active_ = true;
};

// The autoresizing bits (UIKit's values), combined with | for View::setAutoresizingMask.
struct Autoresizing {
    static constexpr unsigned None = 0;
    static constexpr unsigned FlexibleLeftMargin = 1 << 0;
    static constexpr unsigned FlexibleWidth = 1 << 1;
    static constexpr unsigned FlexibleRightMargin = 1 << 2;
    static constexpr unsigned FlexibleTopMargin = 1 << 3;
    static constexpr unsigned FlexibleHeight = 1 << 4;
    static constexpr unsigned FlexibleBottomMargin = 1 << 5;
};

// The base of every view: a QWidget behind the scenes, positioned by frame in its
// superview (no automatic layout). Views are shared: a superview holds its subviews.
class View : public std::enable_shared_from_this<View> {
  public:
    static std::shared_ptr<View> make(Rect frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The outlet name; also the widget's object name, so tests and screenshots find it.
    void setName(const std::string& name);
    const std::string& name() const;

    Rect frame() const;
    void setFrame(Rect frame);
    Rect bounds() const;  // origin (0, 0), the frame's size
    Point center() const;
    // Autoresizing mask (Autoresizing bits): applied when the superview's size changes.
    void setAutoresizingMask(unsigned mask);

    bool isHidden() const;
    void setHidden(bool hidden);
    double alpha() const;
    void setAlpha(double alpha);
    std::optional<Color> backgroundColor() const;
    void setBackgroundColor(std::optional<Color> color);
    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);
    bool isOpaque() const;
    void setOpaque(bool opaque);
    int tag() const;
    void setTag(int tag);
    Transform transform() const;
    void setTransform(Transform transform);
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);

    Layer& layer();
    const Layer& layer() const;
    // Call after changing layer() fields so the drawing follows.
    void layerDidChange();

    // Hierarchy.
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    std::shared_ptr<View> superview() const;
    const std::vector<std::shared_ptr<View>>& subviews() const;
    // Depth-first search by outlet name (this view included).
    std::shared_ptr<View> findByName(const std::string& name) const;
    // Whether this view and every superview are shown (not hidden, alpha above 0) and it is
    // in a window.
    bool isVisibleOnScreen() const;
    // Whether this view and every superview are shown (not hidden, alpha of at least 0.01),
    // window or not: what a tap needs.
    bool isShownInHierarchy() const;

    // Resigns the first responder inside this view (dismisses the keyboard).
    bool endEditing(bool force);

    // Constraints belonging to this view (a screen keeps them in outlets).
    std::shared_ptr<LayoutConstraint> addConstraint(LayoutConstraint::Attribute attribute,
                                                    double constant);
    // Called when one of this view's constraints changes; the default applies Height,
    // Width, Top and Leading to the frame.
    virtual void constraintDidChange(const LayoutConstraint& constraint);

    // A tap recogniser: action runs when the view is tapped (tapped() in tests).
    void addTapAction(std::function<void()> action);
    // Simulates a tap on this view: the tap actions (or the control's touch-up action).
    virtual void tap();

    // Lays out subviews; called when the size changes. Subclasses override.
    virtual void layoutSubviews() {}
    void setNeedsLayout();

    // Animations, as on the phone: the properties changed by changes() (frame, alpha,
    // transform, background colour) take their new values at once, so the model reads the
    // end state, and what is drawn moves there over the duration with the ease-in-out curve
    // on the run loop's clock. completion runs once, on a later turn: finished is true at
    // the end of the duration, false when a later change of the same property took over.
    static void animate(foundation::Duration duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = nullptr);
    // A view transition: changes() applies at once; with CrossDissolve the old look is drawn
    // over the new one, fading out over the duration. completion(true) runs at the end.
    enum class TransitionOption { None, CrossDissolve };
    static void transition(const std::shared_ptr<View>& view, foundation::Duration duration,
                           TransitionOption option, const std::function<void()>& changes,
                           std::function<void(bool finished)> completion = nullptr);
    // A bounce: the view is drawn at 1.5 times its size, shrinking back over the duration.
    void bounce(foundation::Duration duration = std::chrono::milliseconds(300));

    // What is drawn now (the phone's presentation layer): the model values above, or the
    // values in between while an animation moves them.
    struct Presentation {
        Rect frame;
        double alpha = 1;
        Transform transform;
        std::optional<Color> backgroundColor;
    };
    Presentation presentation() const;

    // Renders the view into a PNG file; returns whether it was written.
    bool grabToFile(const std::string& path) const;

    struct Impl;
    Impl& impl() const { return *impl_; }

  protected:
    explicit View(std::unique_ptr<Impl> impl);
    View();

  private:
    void applyAutoresizing(Size oldSuperSize, Size newSuperSize);
    std::unique_ptr<Impl> impl_;
};

enum class TextAlignment { Left, Center, Right, Justified, Natural };

}  // namespace vlm::ui
