// The flow layout of collection views.

#include <algorithm>

#include "platform/ui/collection_view.h"

namespace vlm::ui {
namespace {

// Slack for rounding in the fit test: widths computed as a fraction of the available space can add
// up to a hair more than it, and would otherwise push the last item to the next line.
constexpr double kFitTolerance = 1e-9;

// One axis view of the layout: "along" is the scroll direction, "across" the other one.
struct Axes {
    bool vertical = true;

    double along(Size size) const { return vertical ? size.height : size.width; }
    double across(Size size) const { return vertical ? size.width : size.height; }
    double alongStart(EdgeInsets insets) const { return vertical ? insets.top : insets.left; }
    double alongEnd(EdgeInsets insets) const { return vertical ? insets.bottom : insets.right; }
    double acrossStart(EdgeInsets insets) const { return vertical ? insets.left : insets.top; }
    double acrossEnd(EdgeInsets insets) const { return vertical ? insets.right : insets.bottom; }
    // Only the position is given in axis terms; the size stays in plain width and height and must
    // not be swapped by the caller.
    Rect rect(double alongAt, double acrossAt, Size size) const {
        return vertical ? Rect{acrossAt, alongAt, size.width, size.height}
                        : Rect{alongAt, acrossAt, size.width, size.height};
    }
    double start(Rect rect) const { return vertical ? rect.y : rect.x; }
    double end(Rect rect) const { return vertical ? rect.maxY() : rect.maxX(); }
};

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool overlaps(Rect a, Rect b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

}  // namespace

// A line of items [first, last) of one section, occupying [start, end) along the scroll
// direction.
struct CollectionViewFlowLayout::Line {
    double start = 0;
    double end = 0;
    int section = 0;
    int first = 0;
    int last = 0;
};

struct CollectionViewFlowLayout::Computed {
    // An empty section keeps an empty inner vector, so section numbers still index this directly.
    std::vector<std::vector<Rect>> frames;  // per section, per item
    // The binary search relies on the ends never decreasing, which holds as long as spacings and
    // insets are not so negative that they pull the cursor back.
    std::vector<Line> lines;                // in order along the scroll direction
    Size contentSize;
};

CollectionViewFlowLayout::CollectionViewFlowLayout() = default;

// Defined here, where Computed is complete, because the unique_ptr that owns it needs the full
// type to delete it.
CollectionViewFlowLayout::~CollectionViewFlowLayout() = default;

void CollectionViewFlowLayout::setItemSize(Size size) {
    itemSize_ = size;
    invalidate();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing) {
    lineSpacing_ = spacing;
    invalidate();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing) {
    interitemSpacing_ = spacing;
    invalidate();
}

void CollectionViewFlowLayout::setSectionInset(EdgeInsets insets) {
    sectionInset_ = insets;
    invalidate();
}

void CollectionViewFlowLayout::setScrollDirection(ScrollDirection direction) {
    direction_ = direction;
    invalidate();
}

Point CollectionViewFlowLayout::targetContentOffset(Point proposedOffset, Point velocity) {
    (void)velocity;
    return proposedOffset;
}

void CollectionViewFlowLayout::invalidate() {
    // Before the first prepare() there are no frames to renew, and prepare() will read the new
    // values anyway.
    if (collection_ && computed_) {
        collection_->layoutDidChange();
    }
}

// Lines take items while they fit across with the minimum spacing. A line of several
// items spreads them to both edges. A lone item is centred across, unless it is what is
// left over in a grid (a section with lines of several items), where it keeps the start
// edge. An item thinner than its line is centred in it.
void CollectionViewFlowLayout::prepare() {
    // Built aside and installed at the end, so a layout query made from a delegate callback below
    // still gets the previous frames instead of half-built ones.
    auto computed = std::make_unique<Computed>();
    if (!collection_) {
        computed_ = std::move(computed);
        return;
    }
    CollectionView& collection = *collection_;
    // Null when there is no delegate or it is a plain collection delegate; each question below
    // then falls back to the layout's own value.
    auto* flow = dynamic_cast<CollectionViewDelegateFlowLayout*>(collection.delegate());
    const Axes axes{direction_ == ScrollDirection::Vertical};
    const Size bounds = collection.bounds().size();
    double cursor = 0;
    const int sections = collection.numberOfSections();
    computed->frames.resize(static_cast<std::size_t>(sections));
    for (int section = 0; section < sections; ++section) {
        const int count = collection.numberOfItems(section);
        if (count == 0) {
            // An empty section takes no room at all: its insets are skipped along with its lines.
            continue;
        }
        const EdgeInsets inset =
            (flow ? flow->insetForSection(collection, *this, section) : std::nullopt)
                .value_or(sectionInset_);
        const double lineGap =
            (flow ? flow->minimumLineSpacing(collection, *this, section) : std::nullopt)
                .value_or(lineSpacing_);
        const double itemGap =
            (flow ? flow->minimumInteritemSpacing(collection, *this, section) : std::nullopt)
                .value_or(interitemSpacing_);
        std::vector<Size> sizes(static_cast<std::size_t>(count), itemSize_);
        if (flow) {
            for (int item = 0; item < count; ++item) {
                if (auto size = flow->sizeForItem(collection, *this, {section, item})) {
                    sizes[static_cast<std::size_t>(item)] = *size;
                }
            }
        }
        const double acrossStart = axes.acrossStart(inset);
        const double available = axes.across(bounds) - acrossStart - axes.acrossEnd(inset);
        auto& frames = computed->frames[static_cast<std::size_t>(section)];
        frames.resize(static_cast<std::size_t>(count));
        cursor += axes.alongStart(inset);
        // First the lines (which items, how thick), then the places.
        struct Split {
            int first;
            int last;
            double thickness;
        };
        std::vector<Split> splits;
        // The first item of a line is taken without a fit test, so an item wider than the
        // available space still gets a line and the loop always advances. With 320 available,
        // items 50 wide and a gap of 10, five items use 290; a sixth would need 350 and starts the
        // next line.
        for (int first = 0; first < count;) {
            double used = axes.across(sizes[static_cast<std::size_t>(first)]);
            double thickness = axes.along(sizes[static_cast<std::size_t>(first)]);
            int last = first + 1;
            while (last < count &&
                   used + itemGap + axes.across(sizes[static_cast<std::size_t>(last)]) <=
                       available + kFitTolerance) {
                used += itemGap + axes.across(sizes[static_cast<std::size_t>(last)]);
                thickness = std::max(thickness, axes.along(sizes[static_cast<std::size_t>(last)]));
                ++last;
            }
            splits.push_back({first, last, thickness});
            first = last;
        }
        // Must be known before any line is placed, since it decides where a lone item goes, even
        // one on an earlier line than the full ones.
        const bool grid = std::any_of(splits.begin(), splits.end(), [](const Split& split) {
            return split.last - split.first > 1;
        });
        for (const Split& split : splits) {
            // The gap goes between lines only, not before the first. The test compares addresses,
            // so the loop has to bind split by reference.
            if (&split != &splits.front()) {
                cursor += lineGap;
            }
            const int inLine = split.last - split.first;
            double spread = itemGap;
            double acrossAt = acrossStart;
            if (inLine > 1) {
                double widths = 0;
                for (int item = split.first; item < split.last; ++item) {
                    widths += axes.across(sizes[static_cast<std::size_t>(item)]);
                }
                // The fit test keeps this at least itemGap, give or take the tolerance. Five items
                // of 50 in 320 get (320 - 250) / 4 = 17.5 and start at 0, 67.5, 135, 202.5 and
                // 270, ending exactly at the far edge. A last line of two is spread as well, to 0
                // and 270.
                spread = (available - widths) / (inLine - 1);
            } else if (!grid) {
                const double lone = axes.across(sizes[static_cast<std::size_t>(split.first)]);
                // Clamped so that an item wider than the available space begins at the start inset
                // and runs over the far side only.
                acrossAt = acrossStart + std::max(0.0, (available - lone) / 2);
            }
            for (int item = split.first; item < split.last; ++item) {
                const Size size = sizes[static_cast<std::size_t>(item)];
                const double alongAt = cursor + (split.thickness - axes.along(size)) / 2;
                frames[static_cast<std::size_t>(item)] = axes.rect(alongAt, acrossAt, size);
                acrossAt += axes.across(size) + spread;
            }
            computed->lines.push_back(
                {cursor, cursor + split.thickness, section, split.first, split.last});
            cursor += split.thickness;
        }
        cursor += axes.alongEnd(inset);
    }
    // Across the scroll direction the content is as large as the bounds; along it, the cursor has
    // gathered every inset, line and gap. Seven 50 by 50 items in two rows with a line gap of 10
    // and no insets give a height of 110.
    computed->contentSize =
        axes.vertical ? Size{bounds.width, cursor} : Size{cursor, bounds.height};
    computed_ = std::move(computed);
}

Size CollectionViewFlowLayout::contentSize() const {
    return computed_ ? computed_->contentSize : Size{};
}

// A binary search for the first line reaching into rect, then the lines inside it only.
std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElements(
    Rect rect) const {
    std::vector<CollectionViewLayoutAttributes> found;
    if (!computed_) {
        return found;
    }
    const Axes axes{direction_ == ScrollDirection::Vertical};
    const double from = axes.start(rect);
    const double to = axes.end(rect);
    const auto& lines = computed_->lines;
    // A line that ends exactly at the rectangle's start is skipped, in keeping with overlaps().
    // For lines at 0-50, 60-110 and 120-170 and a range of 50 to 115, the search lands on the
    // second line and the loop stops before the third.
    auto line = std::partition_point(lines.begin(), lines.end(), [from](const Line& candidate) {
        return candidate.end <= from;
    });
    for (; line != lines.end() && line->start < to; ++line) {
        const auto& frames = computed_->frames[static_cast<std::size_t>(line->section)];
        for (int item = line->first; item < line->last; ++item) {
            const Rect frame = frames[static_cast<std::size_t>(item)];
            // The line reaches into the range, but an item thinner than its line, or one lying
            // outside the rectangle across, may not.
            if (overlaps(frame, rect)) {
                found.push_back({{line->section, item}, frame});
            }
        }
    }
    return found;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItem(
    IndexPath path) const {
    // Paths are checked against the last computed frames, not the data source's current counts, so
    // an item added since then yields nullopt until the next prepare().
    if (!computed_ || path.section < 0 ||
        path.section >= static_cast<int>(computed_->frames.size())) {
        return std::nullopt;
    }
    const auto& frames = computed_->frames[static_cast<std::size_t>(path.section)];
    if (path.row < 0 || path.row >= static_cast<int>(frames.size())) {
        return std::nullopt;
    }
    return CollectionViewLayoutAttributes{path, frames[static_cast<std::size_t>(path.row)]};
}

}  // namespace vlm::ui
