#pragma once

#include <cstddef>
#include <string>

// How much a person may enter into a text field. Lengths count characters as a reader sees
// them (a letter with its marks, an emoji sequence: one each), so a limit never cuts inside
// one.
namespace vlm::ui {

class SearchBar;
class TextField;

// Every text field takes at most this many characters from a person unless told otherwise.
inline constexpr std::size_t kDefaultMaxTextLength = 256;

// The most characters a person may enter into field by typing, pasting or editing in the
// window: a paste is cut to what still fits, a typed character past it is not taken. Text set
// by code is not cut.
void setMaxLength(TextField& field, std::size_t characters);
std::size_t maxLength(const TextField& field);
// The same for a search bar's field.
void setMaxLength(SearchBar& bar, std::size_t characters);
std::size_t maxLength(const SearchBar& bar);

// The characters of a UTF-8 text, counted as above.
std::size_t characterCount(const std::string& text);

}  // namespace vlm::ui
