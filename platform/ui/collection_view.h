#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view.h"

namespace vlm::ui {

class CollectionView;
class CollectionViewFlowLayout;

class CollectionViewCell : public View {
  public:
    static std::shared_ptr<CollectionViewCell> make(const std::string& reuseIdentifier);

    const std::string& reuseIdentifier() const;
    // The cell's content area; subclasses add their outlets to it.
    std::shared_ptr<View> contentView() const;
    bool isSelected() const;
    virtual void setSelected(bool selected);
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    std::shared_ptr<View> selectedBackgroundView() const;
    // Called once after a registered cell is made (the nib's awake).
    virtual void awakeFromNib() {}
    virtual void prepareForReuse() {}

    void layoutSubviews() override;

  protected:
    explicit CollectionViewCell(std::string reuseIdentifier);

  private:
    struct CellImpl;
    std::shared_ptr<CellImpl> cell_;
};

class CollectionViewDataSource {
  public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView& collection) {
        (void)collection;
        return 1;
    }
    virtual int numberOfItems(CollectionView& collection, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& collection,
                                                            IndexPath indexPath) = 0;
};

// The collection's news; its scrolling comes through the scroll view delegate.
class CollectionViewDelegate : public ScrollViewDelegate {
  public:
    virtual ~CollectionViewDelegate() = default;
    virtual void didSelectItem(CollectionView& collection, IndexPath indexPath) {
        (void)collection, (void)indexPath;
    }
    virtual void didDeselectItem(CollectionView& collection, IndexPath indexPath) {
        (void)collection, (void)indexPath;
    }
    virtual void willDisplayCell(CollectionView& collection, CollectionViewCell& cell,
                                 IndexPath indexPath) {
        (void)collection, (void)cell, (void)indexPath;
    }
};

// The flow layout's questions to the delegate; none means the layout's own value.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
  public:
    virtual std::optional<Size> sizeForItem(CollectionView& collection,
                                            CollectionViewFlowLayout& layout, IndexPath indexPath) {
        (void)collection, (void)layout, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> insetForSection(CollectionView& collection,
                                                      CollectionViewFlowLayout& layout,
                                                      int section) {
        (void)collection, (void)layout, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacing(CollectionView& collection,
                                                     CollectionViewFlowLayout& layout,
                                                     int section) {
        (void)collection, (void)layout, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacing(CollectionView& collection,
                                                          CollectionViewFlowLayout& layout,
                                                          int section) {
        (void)collection, (void)layout, (void)section;
        return std::nullopt;
    }
};

struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    Rect frame;
    bool operator==(const CollectionViewLayoutAttributes&) const = default;
};

// Items flow in lines across the scroll direction: rows that stack downwards when it is
// vertical, columns that follow rightwards when it is horizontal. A line takes as many
// items as fit with the minimum inter-item spacing; a line of several items spreads them
// to both edges, a lone item is centred (a grid's left-over one keeps the start edge);
// items thinner than their line are centred in it.
// Lines are apart by the minimum line spacing; sections follow one another with their
// insets. The frames are computed once per reload and found by binary search.
class CollectionViewFlowLayout {
  public:
    enum class ScrollDirection { Vertical, Horizontal };

    CollectionViewFlowLayout();
    virtual ~CollectionViewFlowLayout();
    CollectionViewFlowLayout(const CollectionViewFlowLayout&) = delete;
    CollectionViewFlowLayout& operator=(const CollectionViewFlowLayout&) = delete;

    Size itemSize() const { return itemSize_; }
    void setItemSize(Size size);
    double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(double spacing);
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(EdgeInsets insets);
    ScrollDirection scrollDirection() const { return direction_; }
    void setScrollDirection(ScrollDirection direction);

    // The collection view this layout lays out, or nullptr.
    CollectionView* collectionView() const { return collection_; }
    // Called once when the layout is made for a collection (the nib's awake): subclasses
    // set their sizes and spacing here.
    virtual void awakeFromNib() {}
    // Where a drag that would come to rest at proposed does come to rest (offset terms,
    // points per second). The default keeps the proposed offset.
    virtual Point targetContentOffset(Point proposedOffset, Point velocity);

    // Computes every item's frame from the data source's counts and the delegate's sizes.
    void prepare();
    Size contentSize() const;
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElements(Rect rect) const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(IndexPath path) const;

  private:
    friend class CollectionView;
    void invalidate();
    struct Line;
    struct Computed;

    CollectionView* collection_ = nullptr;  // not owning: the collection owns its layout
    Size itemSize_{50, 50};
    double lineSpacing_ = 10;
    double interitemSpacing_ = 10;
    EdgeInsets sectionInset_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    std::unique_ptr<Computed> computed_;
};

// A scrolling grid (or strip) of items, with UIKit's protocol: data source and delegate
// (both weak), reuse identifiers and registered cell classes, a flow layout, selection; it
// scrolls as a scroll view (the layout's targetContentOffset says where a drag comes to
// rest), and its delegate hears the scrolling as a scroll view delegate. Only the items
// inside the shown area keep a cell; a cell that leaves it goes back to the reuse queue.
// Once it has a data source it loads its items at its next layout, shown or hidden.
class CollectionView : public ScrollView {
  public:
    enum class ScrollPosition {
        None,
        Top,
        CenteredVertically,
        Bottom,
        Left,
        CenteredHorizontally,
        Right
    };
    using CellFactory =
        std::function<std::shared_ptr<CollectionViewCell>(const std::string& reuseId)>;

    static std::shared_ptr<CollectionView> make(
        Rect frame = {}, std::shared_ptr<CollectionViewFlowLayout> layout = nullptr);
    ~CollectionView() override;

    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    CollectionViewDataSource* dataSource() const;
    CollectionViewDelegate* delegate() const;
    std::shared_ptr<CollectionViewFlowLayout> collectionViewLayout() const;
    // Animated or not, the new layout applies at once.
    void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout,
                                 bool animated = false);

    void registerCell(const std::string& reuseIdentifier, CellFactory factory);
    template <class Cell>
    void registerCellClass(const std::string& reuseIdentifier) {
        registerCell(reuseIdentifier, [](const std::string& id) {
            return std::static_pointer_cast<CollectionViewCell>(Cell::make(id));
        });
    }
    // A reusable cell or a new one of the registered class; an identifier that was never
    // registered stops the program with a message naming it.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                            IndexPath indexPath);
    // The same, typed: a cell of another class than Cell stops the program too.
    template <class Cell>
    std::shared_ptr<Cell> dequeue(const std::string& reuseIdentifier, IndexPath indexPath) {
        auto cell =
            std::dynamic_pointer_cast<Cell>(dequeueReusableCell(reuseIdentifier, indexPath));
        if (!cell) {
            reuseIdentifierTypeMismatch(reuseIdentifier, "collection '" + name() + "'");
        }
        return cell;
    }

    void reloadData();
    int numberOfSections() const;
    int numberOfItems(int section) const;
    // The cell shown for an item (made through the data source when needed); nullptr past
    // the end.
    std::shared_ptr<CollectionViewCell> cellForItem(IndexPath indexPath);
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(
        IndexPath indexPath) const;
    // The item under a point of the content, if any.
    std::optional<IndexPath> indexPathForItem(Point point) const;
    // The number of cells the collection holds, shown or waiting for reuse (tests).
    std::size_t liveCellCount() const;

    // Selection, as a person tapping an item: selects it (the only one unless multiple
    // selection is allowed, where tapping a selected item deselects it) and tells the
    // delegate.
    void selectItem(IndexPath indexPath);
    void deselectItem(IndexPath indexPath, bool animated = false);
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    void setAllowsSelection(bool allows);
    void setAllowsMultipleSelection(bool allows);

    // Puts the item at the asked place of the shown area, within the content; animated,
    // as setContentOffset animates.
    void scrollToItem(IndexPath indexPath, ScrollPosition position, bool animated = false);

    void layoutSubviews() override;

  protected:
    explicit CollectionView(std::shared_ptr<CollectionViewFlowLayout> layout);

  private:
    friend class CollectionViewFlowLayout;
    // The layout's values changed: frames are computed again, cells stay.
    void layoutDidChange();
    struct CollectionImpl;
    std::unique_ptr<CollectionImpl> collection_;
};

}  // namespace vlm::ui
