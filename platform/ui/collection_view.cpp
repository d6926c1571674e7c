/*
 * Shows the items of a data source in a scrolling area with cells only for the items in or near
 * use. The first layout or query triggers reload(), which reads the counts, prepares the flow
 * layout and calls layoutItems(); scrolling and size changes then call layoutItems() again. That
 * step recycles cells which left the shown area into a pool for each reuse identifier, and asks
 * the data source for new ones, which it usually takes from the pool through dequeueReusableCell.
 * Selection is kept by index path, apart from the cells, so it survives their reuse.
 */
#include "platform/ui/collection_view.h"

#include <algorithm>
#include <set>

#include "platform/foundation/run_loop.h"
#include "platform/ui/scroll_view_p.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {
// The layout computes every frame at reload; a scroll asks it for the items inside the
// shown area only. Cells are subviews of the collection on the scroller's content widget.
struct CollectionView::CollectionImpl : ScrollerClient {
    CollectionImpl(CollectionView& owner, std::shared_ptr<CollectionViewFlowLayout> flow)
        : collection(owner), scroller(owner.scrollImpl().scroller), layout(std::move(flow)) {}

    // A plain reference is enough, since the collection owns this object.
    CollectionView& collection;
    Scroller& scroller;  // the collection's as a scroll view
    std::shared_ptr<CollectionViewFlowLayout> layout;
    std::weak_ptr<CollectionViewDataSource> dataSource;
    std::weak_ptr<CollectionViewDelegate> delegate;
    std::map<std::string, CellFactory> factories;
    std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> reusePool;
    // The cells now assigned to items; a recycled cell moves from here to reusePool.
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>, IndexPathOrder> shown;
    std::set<IndexPath, IndexPathOrder> selected;
    std::vector<int> counts;  // items per section, as of the last reload
    // The size the layout was last prepared for; layoutSubviews compares it to see whether frames
    // must be computed again.
    Size preparedFor;
    bool loaded = false;
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;

    // Queries call this first, so a caller that asks before the first layout still gets the data
    // source's answers.
    void ensureLoaded() {
        if (!loaded) {
            reload();
        }
    }
    // Checks against the counts of the last reload, not the live data source. With counts {3, 0},
    // item 2 of section 0 exists, but item 3 does not, nor does item 0 of section 1.
    bool contains(IndexPath path) const {
        return path.section >= 0 && path.section < static_cast<int>(counts.size()) &&
               path.row >= 0 && path.row < counts[static_cast<std::size_t>(path.section)];
    }
    Rect frame(IndexPath path) const {
        auto attributes = layout->layoutAttributesForItem(path);
        return attributes ? attributes->frame : Rect{};
    }
    // The visible area in content coordinates: scrolled down by 200, a box 100 high covers 200 to
    // 300.
    Rect shownRect() const {
        const Point offset = scroller.offset();
        const Rect box = collection.bounds();
        return {offset.x, offset.y, box.width, box.height};
    }

    void reload();
    void prepareLayout();
    void layoutItems();
    std::shared_ptr<CollectionViewCell> makeCell(IndexPath path);
    void recycle(const std::shared_ptr<CollectionViewCell>& cell);
    void placeShownCells();

    template <class Call>
    void tellDelegate(Call call) {
        // The lock keeps the delegate alive for the length of the call; a delegate that is gone is
        // skipped.
        if (auto listener = delegate.lock()) {
            call(*listener);
        }
    }

    // ScrollerClient, through the scroll view (which tells the delegate):
    Size scrollContentSize() const override { return layout->contentSize(); }
    void scrollPrepareContent() override { ensureLoaded(); }
    void scrollOffsetDidChange() override {
        // An offset set before the first load needs no cells yet; the reload reads the offset
        // itself.
        if (loaded) {
            layoutItems();
        }
    }
    Point scrollTargetOffset(Point proposed, Point velocity) override {
        return layout->targetContentOffset(proposed, velocity);
    }
    void scrollTapped(Point contentPoint) override;
};

void CollectionView::CollectionImpl::reload() {
    // Set before the data source is asked, because it may query the collection from its callbacks
    // and ensureLoaded would otherwise start the reload again.
    loaded = true;
    // The old cells go to the pool first, so the layout below can fill them for the new data.
    // recycle() leaves `shown` alone, which makes this loop valid; the map is cleared afterwards.
    for (auto& [path, cell] : shown) {
        recycle(cell);
    }
    shown.clear();
    counts.clear();
    auto source = dataSource.lock();
    // No data source means no sections, which empties the collection; negative counts are taken as
    // zero.
    const int sections = source ? std::max(0, source->numberOfSections(collection)) : 0;
    for (int section = 0; section < sections; ++section) {
        counts.push_back(std::max(0, source->numberOfItems(collection, section)));
    }
    // Needs the new counts, so it comes after them. With item 4 selected and 3 items left, that
    // selection goes; a selected item 1 stays selected by its position, even if the data there is
    // now different.
    std::erase_if(selected, [this](const IndexPath& path) { return !contains(path); });
    prepareLayout();
    layoutItems();
}

void CollectionView::CollectionImpl::prepareLayout() {
    preparedFor = collection.bounds().size();
    layout->prepare();
}

// Cells leave the items that scrolled away first, so the items coming in can reuse them.
void CollectionView::CollectionImpl::layoutItems() {
    // Works from the difference between the wanted items and the shown ones; a cell whose item
    // stays is not asked for again, so scrolling does not refill it.
    const auto wanted = layout->layoutAttributesForElements(shownRect());
    for (auto it = shown.begin(); it != shown.end();) {
        const bool stays = std::any_of(wanted.begin(), wanted.end(), [&](const auto& attributes) {
            return attributes.indexPath == it->first;
        });
        if (!stays) {
            recycle(it->second);
            it = shown.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& attributes : wanted) {
        if (!shown.contains(attributes.indexPath)) {
            makeCell(attributes.indexPath);
        }
    }
    // Cells that stayed still have their old frames, which matter after the layout was prepared
    // anew.
    placeShownCells();
}

// A data source that gives no cell is a programming error, never a blank item.
std::shared_ptr<CollectionViewCell> CollectionView::CollectionImpl::makeCell(IndexPath path) {
    auto source = dataSource.lock();
    auto cell = source ? source->cellForItem(collection, path) : nullptr;
    if (!cell) {
        listProgrammingError("Collection '" + collection.name() +
                             "': the data source gave no cell for item " + indexPathText(path));
    }
    // Frame and selection are in place before the delegate hears of the cell, so it sees the final
    // state and can still adjust it.
    cell->setFrame(frame(path));
    // Set in both cases, as a reused cell may still carry the selection of its former item.
    cell->setSelected(selected.contains(path));
    tellDelegate([&](auto& listener) { listener.willDisplayCell(collection, *cell, path); });
    // A cell from the pool is still a subview and needs only to be shown again.
    if (cell->superview().get() != &collection) {
        collection.addSubview(cell);
    }
    cell->setHidden(false);
    shown[path] = cell;
    return cell;
}

// A cell waiting for reuse stays in the collection, hidden, as on the phone.
void CollectionView::CollectionImpl::recycle(const std::shared_ptr<CollectionViewCell>& cell) {
    // Without an identifier no dequeue could find the cell, so it is let go. The caller takes the
    // cell out of `shown`.
    if (cell->reuseIdentifier().empty()) {
        cell->removeFromSuperview();
    } else {
        cell->setHidden(true);
        reusePool[cell->reuseIdentifier()].push_back(cell);
    }
}

void CollectionView::CollectionImpl::placeShownCells() {
    for (const auto& [path, cell] : shown) {
        cell->setFrame(frame(path));
    }
    scroller.placeContent();
}

// A click on an item selects it, as a tap would, on its own turn: the delegate may drop
// the collection, and with it the widget whose event is being handled.
void CollectionView::CollectionImpl::scrollTapped(Point contentPoint) {
    // The point is resolved now, while the layout is still the one that was clicked. A reload may
    // come before the queued selection runs, so selectItem checks the path again.
    const auto path = collection.indexPathForItem(contentPoint);
    if (!path) {
        return;
    }
    std::weak_ptr<View> self = collection.weak_from_this();
    foundation::dispatchAsync([self, path = *path] {
        if (auto view = std::static_pointer_cast<CollectionView>(self.lock())) {
            view->selectItem(path);
        }
    });
}

CollectionView::CollectionView(std::shared_ptr<CollectionViewFlowLayout> layout)
    : collection_(std::make_unique<CollectionImpl>(*this, nullptr)) {
    // The impl starts with no layout, so that setCollectionViewLayout does the joining and waking
    // for the first layout as for later ones.
    scrollImpl().list = collection_.get();
    setBackgroundColor(Color::whiteColor());
    setCollectionViewLayout(layout ? std::move(layout)
                                   : std::make_shared<CollectionViewFlowLayout>());
}

CollectionView::~CollectionView() {
    // The impl is destroyed before the scroll view base, which must not keep a pointer to it
    // meanwhile.
    scrollImpl().list = nullptr;
    // Others may share the layout and outlive the collection, so its back pointer is cleared, but
    // only if it still points here.
    if (collection_->layout && collection_->layout->collection_ == this) {
        collection_->layout->collection_ = nullptr;
    }
}

std::shared_ptr<CollectionView> CollectionView::make(
    Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout) {
    std::shared_ptr<CollectionView> collection(new CollectionView(std::move(layout)));
    collection->setFrame(frame);
    return collection;
}

// The next layout comes on a later turn even when nothing changes the collection's size
// (a collection built hidden, shown later): its items load then.
void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    // The queued call loads only a collection that was not loaded yet; after replacing the source
    // of a loaded one, the caller has to call reloadData().
    collection_->dataSource = std::move(dataSource);
    std::weak_ptr<View> weak = weak_from_this();
    foundation::dispatchAsync([weak] {
        auto self = std::static_pointer_cast<CollectionView>(weak.lock());
        if (self && !self->collection_->loaded) {
            self->layoutSubviews();
        }
    });
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    // The scroll view keeps its own weak reference for scroll events; the copy must be taken
    // before the move below.
    ScrollView::setDelegate(delegate);
    collection_->delegate = std::move(delegate);
}

CollectionViewDataSource* CollectionView::dataSource() const {
    // The temporary lock ends with the statement, so the pointer keeps nothing alive: use it at
    // once and expect null when the source is gone.
    return collection_->dataSource.lock().get();
}

CollectionViewDelegate* CollectionView::delegate() const {
    return collection_->delegate.lock().get();
}

std::shared_ptr<CollectionViewFlowLayout> CollectionView::collectionViewLayout() const {
    return collection_->layout;
}

// A layout is awoken when it first joins a collection, as one from the storyboard is.
void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout,
                                             bool animated) {
    (void)animated;
    if (!layout) {
        return;
    }
    // The replaced layout must stop pointing here, or it would go on acting for a collection that
    // no longer uses it.
    if (collection_->layout && collection_->layout->collection_ == this) {
        collection_->layout->collection_ = nullptr;
    }
    // Must be read before collection_ is set below, as a layout with an owner no longer counts as
    // fresh.
    const bool fresh = layout->collection_ == nullptr && !layout->computed_;
    collection_->layout = std::move(layout);
    collection_->layout->collection_ = this;
    if (fresh) {
        collection_->layout->awakeFromNib();
    }
    // Before the first load there is nothing to lay out; reload() will prepare whatever layout is
    // set by then.
    if (collection_->loaded) {
        layoutDidChange();
    }
}

void CollectionView::layoutDidChange() {
    if (!collection_->loaded) {
        return;
    }
    // Computes the frames again from the counts already known; the data source is asked only for
    // cells that come into view.
    collection_->prepareLayout();
    collection_->layoutItems();
}

void CollectionView::registerCell(const std::string& reuseIdentifier, CellFactory factory) {
    collection_->factories[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(
    const std::string& reuseIdentifier, IndexPath indexPath) {
    auto factory = collection_->factories.find(reuseIdentifier);
    if (factory == collection_->factories.end()) {
        unknownReuseIdentifier(reuseIdentifier, "collection '" + name() + "'");
    }
    auto& pool = collection_->reusePool[reuseIdentifier];
    std::shared_ptr<CollectionViewCell> cell;
    if (!pool.empty()) {
        // A pooled cell is reset with prepareForReuse, while a newly made one is awoken once.
        // Either way it belongs to neither the pool nor `shown` until makeCell records it, so the
        // data source should return it from cellForItem.
        cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
    } else {
        cell = factory->second(reuseIdentifier);
        if (cell) {
            cell->awakeFromNib();
        }
    }
    // The item's layout applies before the data source fills the cell, so a cell can lay
    // out its content for its own size while it is filled.
    if (cell && collection_->contains(indexPath)) {
        cell->setFrame(collection_->frame(indexPath));
    }
    return cell;
}

void CollectionView::reloadData() {
    collection_->reload();
}

int CollectionView::numberOfSections() const {
    collection_->ensureLoaded();
    return static_cast<int>(collection_->counts.size());
}

int CollectionView::numberOfItems(int section) const {
    collection_->ensureLoaded();
    if (section < 0 || section >= static_cast<int>(collection_->counts.size())) {
        return 0;
    }
    return collection_->counts[static_cast<std::size_t>(section)];
}

// Unlike a plain lookup, this makes the cell for an existing item that is scrolled away. The cell
// joins `shown`, and the next layoutItems() recycles it if its item is still outside the area. A
// path outside the counts gives null.
std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(IndexPath indexPath) {
    collection_->ensureLoaded();
    if (!collection_->contains(indexPath)) {
        return nullptr;
    }
    if (auto made = collection_->shown.find(indexPath); made != collection_->shown.end()) {
        return made->second;
    }
    return collection_->makeCell(indexPath);
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    collection_->ensureLoaded();
    std::vector<IndexPath> paths;
    // Asks the layout and not `shown`, which can also hold cells made on request for items outside
    // the area.
    for (const auto& attributes :
         collection_->layout->layoutAttributesForElements(collection_->shownRect())) {
        paths.push_back(attributes.indexPath);
    }
    return paths;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItem(
    IndexPath indexPath) const {
    collection_->ensureLoaded();
    return collection_->layout->layoutAttributesForItem(indexPath);
}

std::optional<IndexPath> CollectionView::indexPathForItem(Point point) const {
    collection_->ensureLoaded();
    // A point is looked up as a tiny rectangle; between items nothing is found, and where items
    // overlap the first one reported counts.
    const auto found =
        collection_->layout->layoutAttributesForElements({point.x, point.y, 1e-6, 1e-6});
    return found.empty() ? std::nullopt : std::optional(found.front().indexPath);
}

// Counts assigned and waiting cells together, a measure of how well reuse works: scrolling on
// should not raise it without end.
std::size_t CollectionView::liveCellCount() const {
    std::size_t count = collection_->shown.size();
    for (const auto& [id, pool] : collection_->reusePool) {
        count += pool.size();
    }
    return count;
}

// Selecting in code follows the same path as a click, delegate calls included. With multiple
// selection a second call on the same item deselects it; in single mode it stays selected and
// didSelectItem is sent again.
void CollectionView::selectItem(IndexPath indexPath) {
    collection_->ensureLoaded();
    auto& impl = *collection_;
    if (!impl.allowsSelection || !impl.contains(indexPath)) {
        return;
    }
    if (impl.allowsMultipleSelection && impl.selected.contains(indexPath)) {
        deselectItem(indexPath);
        impl.tellDelegate([&](auto& listener) { listener.didDeselectItem(*this, indexPath); });
        return;
    }
    if (!impl.allowsMultipleSelection) {
        // A copy, because deselectItem erases from the set being walked. Going from item 1 to item
        // 3 reports the deselection of 1 first and then the selection of 3.
        const auto others = impl.selected;
        for (IndexPath other : others) {
            if (other != indexPath) {
                deselectItem(other);
                impl.tellDelegate([&](auto& listener) { listener.didDeselectItem(*this, other); });
            }
        }
    }
    impl.selected.insert(indexPath);
    if (auto cell = impl.shown.find(indexPath); cell != impl.shown.end()) {
        cell->second->setSelected(true);
    }
    impl.tellDelegate([&](auto& listener) { listener.didSelectItem(*this, indexPath); });
}

// Changes the state and the cell without telling the delegate; selectItem sends that call itself.
void CollectionView::deselectItem(IndexPath indexPath, bool animated) {
    (void)animated;
    collection_->selected.erase(indexPath);
    // An item scrolled out of view has no cell here; makeCell applies its state when it returns.
    if (auto cell = collection_->shown.find(indexPath); cell != collection_->shown.end()) {
        cell->second->setSelected(false);
    }
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    return {collection_->selected.begin(), collection_->selected.end()};
}

void CollectionView::setAllowsSelection(bool allows) {
    collection_->allowsSelection = allows;
}

void CollectionView::setAllowsMultipleSelection(bool allows) {
    // Turning this off leaves several selected items as they are until the next selectItem clears
    // the others.
    collection_->allowsMultipleSelection = allows;
}

void CollectionView::scrollToItem(IndexPath indexPath, ScrollPosition position, bool animated) {
    collection_->ensureLoaded();
    if (!collection_->contains(indexPath)) {
        return;
    }
    const Rect item = collection_->frame(indexPath);
    const Rect box = bounds();
    // Starts from the current offset, so a vertical position leaves x unchanged and a horizontal
    // one leaves y. For an item at y 400, 100 high, in a box 300 high, Top gives 400,
    // CenteredVertically 300 and Bottom 200.
    Point offset = contentOffset();
    switch (position) {
        case ScrollPosition::Top:
            offset.y = item.y;
            break;
        case ScrollPosition::CenteredVertically:
            offset.y = item.y + item.height / 2 - box.height / 2;
            break;
        case ScrollPosition::Bottom:
            offset.y = item.maxY() - box.height;
            break;
        case ScrollPosition::Left:
            offset.x = item.x;
            break;
        case ScrollPosition::CenteredHorizontally:
            offset.x = item.x + item.width / 2 - box.width / 2;
            break;
        case ScrollPosition::Right:
            offset.x = item.maxX() - box.width;
            break;
        case ScrollPosition::None:
            break;
    }
    // Items near the ends cannot reach the asked position, so the offset is clamped first.
    setContentOffset(collection_->scroller.clamped(offset), animated);
}

// As on the phone, a collection with a data source loads its items at its first layout;
// a new size lays the items out again.
void CollectionView::layoutSubviews() {
    if (!collection_->loaded && !collection_->dataSource.expired()) {
        collection_->reload();
    } else if (collection_->loaded) {
        // Frames are computed again only for a new size, but the cells are matched to the shown
        // area on each pass.
        if (bounds().size() != collection_->preparedFor) {
            collection_->prepareLayout();
        }
        collection_->layoutItems();
    } else {
        // With no data source yet there are no items, but the scroller still has to place its
        // content.
        collection_->scroller.placeContent();
    }
}

}  // namespace vlm::ui
