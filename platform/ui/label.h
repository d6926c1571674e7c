#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace vlm::ui {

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
    // Whether the text is turned a quarter to the left (a vertical heading that reads
    // upwards); its lines then run along the label's height.
    bool readsUpwards() const;
    void setReadsUpwards(bool upwards);
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    void setMinimumScaleFactor(double factor);
    double minimumScaleFactor() const;
    // The size the text needs (for badges and cells that size to their text).
    Size intrinsicContentSize() const;

  protected:
    Label();
};

}  // namespace vlm::ui
