#pragma once

// Private to platform/: the motion of views. What a view draws (its presentation) moves
// from where it was to its model values over a duration with the ease-in-out curve, on the
// run loop's clock; a frame timer redraws the moving views at the display rate while any
// motion runs. Snapshots (pixmaps of a look that is gone) slide and fade over the views of
// a transition.

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/view.h"

namespace vlm::ui {

enum class AnimatedProperty { Frame, Alpha, Transform, BackgroundColor };

// The standard ease-in-out timing curve (control points 0.42, 0 and 0.58, 1): the eased
// progress for linear progress t in 0...1.
double easeInOut(double t);

// One `animate` call: its completion runs once, when its last motion ended or was taken
// over (finished is false when any motion was taken over by a later one).
struct AnimationGroup {
    std::function<void(bool finished)> completion;
    bool finished = true;
    int live = 0;  // motions not taken over
    std::vector<std::weak_ptr<View>> views;
    std::uint64_t endTimer = 0;
    bool done = false;
};

// A property of one view moving from `from` to the model value.
struct Motion {
    AnimatedProperty property;
    View::Presentation from;  // only the field of `property` is read
    foundation::WallTime start;
    foundation::Duration duration;
    std::shared_ptr<AnimationGroup> group;
};

// The state of a view as drawn at `now`: the model values, with each motion's property
// between its start and the model value.
View::Presentation presentationAt(const View::Presentation& model,
                                  const std::vector<Motion>& motions, foundation::WallTime now);
// Whether a motion has reached its end at `now`.
bool motionEnded(const Motion& motion, foundation::WallTime now);

// Records, while an `animate` block runs, the property changes that should move.
// Returns false outside an animation block: the change then applies at once.
bool noteAnimatedChange(View& view, AnimatedProperty property);
// A change outside an animation block ends the property's motion (taken over).
void endMotion(View& view, AnimatedProperty property);
// Moves what `view` draws for property from `from` to its model value (the navigation
// and presentation slides, the bounce); nothing waits for the end.
void animateFrom(View& view, AnimatedProperty property, const View::Presentation& from,
                 foundation::Duration duration);
// Runs changes as an animation block: properties changed inside move over duration.
void runAnimationBlock(foundation::Duration duration, const std::function<void()>& changes,
                       std::function<void(bool finished)> completion);

// A pixmap drawn in `parent` (under `under` when given, else on top) that moves from one
// rectangle to another and fades from one opacity to another over duration, then goes.
// It ends quietly when its parent goes first.
struct SnapshotMotion {
    QPixmap pixmap;
    QRect from;
    QRect to;
    double opacityFrom = 1;
    double opacityTo = 1;
};
void runSnapshot(QWidget* parent, QWidget* under, const SnapshotMotion& motion,
                 foundation::Duration duration);
// The look of a widget now, for a snapshot.
QPixmap snapshotOf(QWidget* widget);

}  // namespace vlm::ui
