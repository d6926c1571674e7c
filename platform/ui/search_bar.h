#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace vlm::ui {

class SearchBar;

// What a screen hears from its search bar. The text callbacks come from a person's edits
// (typing, deleting, the clear button), never from setText().
class SearchBarDelegate {
  public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidChange(SearchBar& searchBar, const std::string& searchText) {
        (void)searchBar, (void)searchText;
    }
    virtual void searchBarSearchButtonClicked(SearchBar& searchBar) { (void)searchBar; }
    virtual void searchBarTextDidBeginEditing(SearchBar& searchBar) { (void)searchBar; }
    virtual void searchBarTextDidEndEditing(SearchBar& searchBar) { (void)searchBar; }
};

// A search field in a grey band, with a placeholder, a clear button and the keyboard's
// search key.
class SearchBar : public View {
  public:
    static std::shared_ptr<SearchBar> make(Rect frame = {});

    std::string text() const;
    // Sets the text directly, as code does: the delegate hears nothing.
    void setText(const std::string& text);
    std::string placeholder() const;
    void setPlaceholder(const std::string& placeholder);

    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate);

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // As a person types: the text grows at its end, one change reported per character.
    void type(const std::string& text);
    // As the delete key: the last character goes; false when the text is empty.
    bool deleteBackward();
    // As the clear button: the text empties, reported as one change (nothing when empty).
    void clear();
    // As the keyboard's search key.
    void pressSearchButton();

  protected:
    SearchBar();

  private:
    void textChangedByPerson(const std::string& text);
};

}  // namespace vlm::ui
