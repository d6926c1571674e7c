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
// which moves or resizes the view it belongs to.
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
    // Autoresizing mask (UIKit bits): applied when the superview's size changes.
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

    // Animations: changes() is applied at once (the end state); completion(true) runs when
    // the duration has passed on the run loop.
    static void animate(foundation::Duration duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = nullptr);
    // A bounce of the view's scale (1.5 back to 1.0) for the given duration.
    void bounce(foundation::Duration duration = std::chrono::milliseconds(300));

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

class Label : public View {
  public:
    static std::shared_ptr<Label> make(Rect frame = {});

    std::string text() const;
    void setText(const std::string& text);
    // The attributed text, when one was set (setText clears it).
    const class AttributedString* attributedText() const;
    void setAttributedText(const class AttributedString& text);
    Font font() const;
    void setFont(Font font);
    Color textColor() const;
    void setTextColor(Color color);
    Color highlightedTextColor() const;
    void setHighlightedTextColor(Color color);
    TextAlignment textAlignment() const;
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const;
    void setNumberOfLines(int lines);
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    void setMinimumScaleFactor(double factor);
    double minimumScaleFactor() const;
    // The size the text needs (for badges and cells that size to their text).
    Size intrinsicContentSize() const;

  protected:
    Label();
};

class ImageView : public View {
  public:
    static std::shared_ptr<ImageView> make(Rect frame = {});

    const Image& image() const;
    void setImage(const Image& image);
    // Scale-to-fill, aspect-fit, aspect-fill.
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };
    void setContentMode(ContentMode mode);
    // The address last given to the image loader for this view (tests).
    const std::string& loadingAddress() const;
    void setLoadingAddress(const std::string& address);

  protected:
    ImageView();
};

enum class ControlState { Normal, Highlighted, Disabled, Selected };

class Button : public View {
  public:
    enum class Type { Custom, System };
    static std::shared_ptr<Button> make(Rect frame = {}, Type type = Type::Custom);

    void setTitle(const std::string& title, ControlState state = ControlState::Normal);
    std::string titleForState(ControlState state) const;
    std::string currentTitle() const;
    void setTitleColor(Color color, ControlState state = ControlState::Normal);
    void setTitleFont(Font font);
    void setImage(const Image& image, ControlState state = ControlState::Normal);
    Image imageForState(ControlState state) const;
    // The image view inside the button (drop-down arrows flip it).
    std::shared_ptr<ImageView> imageView() const;
    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool isSelected() const;
    void setSelected(bool selected);

    // The touch-up-inside action; several may be added.
    void addAction(std::function<void()> action);
    // Simulates a tap: runs the actions when enabled, shown and taking touches.
    void tap() override;
    // Sends the actions regardless of whether a person could tap it now.
    void sendActions();

  protected:
    Button();

  private:
    void updateImageView();
};

enum class TextContentType { None, OneTimeCode, TelephoneNumber, EmailAddress };

class TextField;

// The delegate hooks the screens implement. Ranges count UTF-16 units.
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldChangeCharacters(TextField& field, std::size_t location,
                                                 std::size_t length,
                                                 const std::string& replacement) {
        (void)field, (void)location, (void)length, (void)replacement;
        return true;
    }
    virtual bool textFieldShouldReturn(TextField& field) {
        (void)field;
        return true;
    }
    virtual void textFieldDidBeginEditing(TextField& field) { (void)field; }
    virtual void textFieldDidEndEditing(TextField& field) { (void)field; }
};

class TextField : public View {
  public:
    static std::shared_ptr<TextField> make(Rect frame = {});

    std::string text() const;
    // Sets the text directly (no delegate), as code does.
    void setText(const std::string& text);
    std::string placeholder() const;
    void setPlaceholder(const std::string& placeholder);
    void setFont(Font font);
    void setTextColor(Color color);
    void setTextAlignment(TextAlignment alignment);
    void setSecureTextEntry(bool secure);
    TextContentType textContentType() const;
    void setTextContentType(TextContentType type);
    void setKeyboardNumeric(bool numeric);
    void setEnabled(bool enabled);
    bool isEnabled() const;

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate);

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // As a person types: each character is offered to the delegate at the end of the text
    // and inserted when it agrees. Returns the number of characters taken.
    std::size_t type(const std::string& text);
    // As a person pastes: the whole text offered at once at the end.
    bool paste(const std::string& text);
    // As the delete key: the last character offered as a deletion.
    bool deleteBackward();
    // As the return key: asks the delegate's textFieldShouldReturn.
    bool pressReturn();

  protected:
    TextField();

  private:
    // Asks the delegate whether the range may be replaced (yes when there is none).
    bool offerChange(std::size_t location, std::size_t length, const std::string& replacement);
};

class TextView : public View {
  public:
    static std::shared_ptr<TextView> make(Rect frame = {});
    std::string text() const;
    void setText(const std::string& text);
    void setFont(Font font);
    void setEditable(bool editable);
    bool becomeFirstResponder();
    bool resignFirstResponder();

  protected:
    TextView();
};

class Switch : public View {
  public:
    static std::shared_ptr<Switch> make(Rect frame = {});
    bool isOn() const;
    void setOn(bool on);
    void addAction(std::function<void()> action);
    void tap() override;

  protected:
    Switch();
};

}  // namespace vlm::ui
