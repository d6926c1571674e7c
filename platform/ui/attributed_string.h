#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"

namespace vlm::ui {

// Text with attributes over ranges. Ranges count UTF-16 code units, as the platform's do.
class AttributedString {
  public:
    struct Attributes {
        std::optional<Color> foregroundColor;
        std::optional<Color> backgroundColor;
        std::optional<Font> font;
        bool underline = false;
    };
    struct Run {
        std::size_t location = 0;
        std::size_t length = 0;
        Attributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text);
    AttributedString(std::string text, const Attributes& whole);

    const std::string& string() const { return text_; }
    std::size_t length() const;  // in UTF-16 code units
    void addAttributes(std::size_t location, std::size_t length, const Attributes& attributes);
    const std::vector<Run>& runs() const { return runs_; }
    // The attributes in effect at a UTF-16 position (later runs override earlier ones).
    Attributes attributesAt(std::size_t location) const;

  private:
    std::string text_;
    std::size_t length_ = 0;  // text_ in UTF-16 code units, counted once
    std::vector<Run> runs_;
};

// Server HTML read as text, as a label or text view shows it: the text of the document with
// its bold (b, strong, h1 to h6) and underlined (u) runs, line breaks for br and the block
// elements (p, div, li, tr, headings), a bullet before each list item, the character
// references decoded and blanks collapsed as a browser does. Everything in defaultFont (bold
// where the HTML marks it): fonts, colours and sizes of the HTML are not applied. Nothing is
// loaded or run: images, links' targets, scripts, styles and the head are dropped.
AttributedString attributedStringFromHTML(const std::string& html, const Font& defaultFont);

// UTF-16 helpers for ranges given by the platform (text field changes, attributed texts).
std::size_t utf16Length(const std::string& utf8);
// Location of the first occurrence of needle in UTF-16 units; none when absent.
std::optional<std::size_t> utf16Find(const std::string& haystack, const std::string& needle);

}  // namespace vlm::ui
