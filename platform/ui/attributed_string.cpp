/*
 * Turns UTF-8 text into attributed text whose ranges count UTF-16 units, and reads HTML into the
 * same form. attributedStringFromHTML scans the markup from left to right, gathers raw text in a
 * buffer and hands it to HtmlText, together with decoded references, line breaks and the bold and
 * underline counters. That builder grows the text and its styled runs side by side; finish() trims
 * the end and turns the runs into an AttributedString. There, overlapping runs stay in the order
 * they were added and are merged only when a position is asked for.
 */
#include "platform/ui/attributed_string.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <utility>

namespace vlm::ui {
namespace {

// The size is passed along, so a zero byte inside the text does not end the conversion.
QString utf16(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Only what `from` sets is copied, so a run that names just a font keeps the colours of earlier
// runs. Underline can be switched on but not off: a later run with underline false leaves it as it
// was.
void merge(AttributedString::Attributes& into, const AttributedString::Attributes& from) {
    if (from.foregroundColor)
        into.foregroundColor = from.foregroundColor;
    if (from.backgroundColor)
        into.backgroundColor = from.backgroundColor;
    if (from.font)
        into.font = from.font;
    if (from.underline)
        into.underline = true;
}

}  // namespace

// length_ is computed from text_, not from the moved-from parameter; this works because text_ is
// declared, and so initialised, before length_.
AttributedString::AttributedString(std::string text)
    : text_(std::move(text)), length_(utf16Length(text_)) {}

AttributedString::AttributedString(std::string text, const Attributes& whole)
    : AttributedString(std::move(text)) {
    addAttributes(0, length(), whole);
}

std::size_t AttributedString::length() const {
    return length_;
}

// Ranges past the end are cut, not refused. With 5 units of text, location 3 and length 10 store
// {3, 2}; location 9 stores the empty run {5, 0}, which attributesAt matches nowhere.
void AttributedString::addAttributes(std::size_t location, std::size_t length,
                                     const Attributes& attributes) {
    const std::size_t total = this->length();
    if (location > total)
        location = total;
    // Comparing with the room left, not adding location and length, keeps a huge length from
    // wrapping around.
    if (length > total - location)
        length = total - location;
    runs_.push_back({location, length, attributes});
}

// Walks the runs in the order they were added, so of two fonts covering the position the one added
// last wins.
AttributedString::Attributes AttributedString::attributesAt(std::size_t location) const {
    Attributes result;
    for (const auto& run : runs_)
        if (location >= run.location && location < run.location + run.length)
            merge(result, run.attributes);
    return result;
}

std::size_t utf16Length(const std::string& utf8) {
    return static_cast<std::size_t>(utf16(utf8).size());
}

// The result can serve as a location for addAttributes, which a byte offset could not: in "çay 5"
// the "5" is at byte 5 but at unit 4, since ç takes two bytes. An empty needle is found at 0.
std::optional<std::size_t> utf16Find(const std::string& haystack, const std::string& needle) {
    const qsizetype at = utf16(haystack).indexOf(utf16(needle));
    if (at < 0)
        return std::nullopt;
    return static_cast<std::size_t>(at);
}

}  // namespace vlm::ui

namespace vlm::ui {
namespace {

std::string lowered(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of multi-byte characters can be. One byte gives one byte, so offsets in the lowered
    // copy fit the original too.
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Writes one code point as one to four UTF-8 bytes: the first byte tells the length, the others
// carry six bits each. 0xE7 becomes C3 A7 and 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, unsigned long code) {
    // Zero, surrogates and values beyond Unicode have no usable character here and become the
    // replacement character U+FFFD.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text of a character reference (without & and ;); none when unknown.
std::optional<std::string> referenceText(const std::string& name) {
    // Names are compared with their case, as ccedil and Ccedil are different letters.
    static const std::vector<std::pair<const char*, unsigned long>> named = {
        {"amp", '&'},      {"lt", '<'},        {"gt", '>'},       {"quot", '"'},
        {"apos", '\''},    {"nbsp", ' '},      {"ccedil", 0xE7},  {"Ccedil", 0xC7},
        {"ouml", 0xF6},    {"Ouml", 0xD6},     {"uuml", 0xFC},    {"Uuml", 0xDC},
        {"reg", 0xAE},     {"copy", 0xA9},     {"trade", 0x2122}, {"rsquo", 0x2019},
        {"lsquo", 0x2018}, {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"ndash", 0x2013},
        {"mdash", 0x2014}, {"hellip", 0x2026}, {"deg", 0xB0},     {"bull", 0x2022},
        {"euro", 0x20AC},  {"laquo", 0xAB},    {"raquo", 0xBB},   {"middot", 0xB7}};
    std::string out;
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        // Seven digits are enough for the highest code point (1114111, or 10FFFF in hex) and keep
        // stoul below from overflowing; with the digit check after it, stoul has no reason to
        // throw.
        if (digits.empty() || digits.size() > 7)
            return std::nullopt;
        for (char c : digits) {
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(c))
                      : std::isdigit(static_cast<unsigned char>(c))))
                return std::nullopt;
        }
        appendUtf8(out, std::stoul(digits, nullptr, hex ? 16 : 10));
        return out;
    }
    for (const auto& [key, code] : named) {
        if (name == key) {
            appendUtf8(out, code);
            return out;
        }
    }
    return std::nullopt;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Builds the text and its runs as the scanner meets text and tags.
class HtmlText {
  public:
    explicit HtmlText(Font font) : font_(std::move(font)) {}

    // Collapses blanks lazily: a blank is only remembered and becomes one space when a visible
    // character follows. The memory lasts across calls, so "a <b> b</b>" gives "a b" although both
    // chunks hold a blank. Decoded text skips this, which keeps a blank written as a reference.
    void text(const std::string& chunk, bool decoded) {
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            const char c = chunk[i];
            if (!decoded && isBlank(c)) {
                pendingBlank_ = true;
                continue;
            }
            // At the start of the text or of a line the remembered blank is dropped, so
            // indentation in the source does not show.
            if (pendingBlank_ && !out_.empty() && out_.back() != '\n')
                put(" ");
            pendingBlank_ = false;
            put(std::string(1, c));
        }
    }
    void lineBreak() {
        pendingBlank_ = false;
        put("\n");
    }
    // A block starts or ends: the text goes on on a line of its own.
    void block() {
        // The newline is added only when the text is not already at a line start, so "</p><p>"
        // breaks once and a leading block adds no empty line. lineBreak() has no such check: two
        // br give two newlines.
        pendingBlank_ = false;
        if (!out_.empty() && out_.back() != '\n')
            put("\n");
    }
    // Counters, not flags: in "<b><strong>x</strong>y</b>" the y is still bold because one level
    // stays open.
    int bold = 0;
    int underline = 0;

    AttributedString finish() {
        while (!out_.empty() && (out_.back() == '\n' || out_.back() == ' '))
            out_.pop_back();
        // Counted again because the trimming above does not update outLength_.
        const std::size_t total = utf16Length(out_);
        AttributedString result(out_);
        Font whole = font_;
        // The default font goes first over the whole text; the bold runs added after it override
        // it in their ranges.
        result.addAttributes(0, total, AttributedString::Attributes{{}, {}, whole, false});
        for (const auto& run : runs_) {
            if (run.location >= total)
                continue;
            // A run can reach into the trimmed end: "<b>Hi<br></b>" leaves a run of 3 over a text
            // of 2, which is cut to 2.
            const std::size_t length = std::min(run.length, total - run.location);
            AttributedString::Attributes attributes;
            if (run.bold) {
                Font strong = font_;
                strong.bold = true;
                attributes.font = strong;
            }
            attributes.underline = run.underline;
            result.addAttributes(run.location, length, attributes);
        }
        return result;
    }

  private:
    struct Styled {
        std::size_t location;
        std::size_t length;
        bool bold;
        bool underline;
    };
    // Pieces come a byte at a time: the UTF-16 length grows by one at the first byte of a
    // character (two for one beyond the basic plane), so a long text is never counted again.
    void put(const std::string& piece) {
        const std::size_t at = outLength_;
        out_ += piece;
        for (const char byte : piece) {
            const auto unit = static_cast<unsigned char>(byte);
            // Continuation bytes (10xxxxxx) count nothing, so the later bytes of a character
            // extend its run by zero.
            if ((unit & 0xC0) != 0x80)
                outLength_ += unit >= 0xF0 ? 2 : 1;
        }
        const std::size_t length = outLength_ - at;
        const bool isBold = bold > 0;
        const bool isUnderlined = underline > 0;
        if (!isBold && !isUnderlined)
            return;
        // Joins the previous run when the style is the same and no plain text lies between, so a
        // bold word makes one run, not one for each byte.
        if (!runs_.empty() && runs_.back().bold == isBold &&
            runs_.back().underline == isUnderlined &&
            runs_.back().location + runs_.back().length == at) {
            runs_.back().length += length;
            return;
        }
        runs_.push_back({at, length, isBold, isUnderlined});
    }

    Font font_;
    std::string out_;
    std::size_t outLength_ = 0;
    std::vector<Styled> runs_;
    bool pendingBlank_ = false;
};

bool isBlockTag(const std::string& name) {
    static const char* blocks[] = {"p",     "div",        "ul",      "ol",      "li",     "tr",
                                   "table", "h1",         "h2",      "h3",      "h4",     "h5",
                                   "h6",    "blockquote", "section", "article", "header", "footer",
                                   "dl",    "dt",         "dd",      "pre",     "hr"};
    for (const char* block : blocks) {
        if (name == block)
            return true;
    }
    return false;
}

bool isHeading(const std::string& name) {
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

}  // namespace

AttributedString attributedStringFromHTML(const std::string& html, const Font& defaultFont) {
    HtmlText text(defaultFont);
    std::size_t i = 0;
    std::string pending;
    auto flush = [&] {
        text.text(pending, false);
        pending.clear();
    };
    while (i < html.size()) {
        const char c = html[i];
        if (c == '&') {
            const std::size_t end = html.find(';', i + 1);
            // The limit leaves room for names of up to nine characters, such as "#x" with seven
            // digits. A farther semicolon, or an unknown name, leaves the & as plain text.
            if (end != std::string::npos && end - i <= 10) {
                if (auto decoded = referenceText(html.substr(i + 1, end - i - 1))) {
                    // The raw text before the reference must go out first to keep the order.
                    flush();
                    text.text(*decoded, true);
                    i = end + 1;
                    continue;
                }
            }
            pending += c;
            ++i;
            continue;
        }
        if (c != '<') {
            pending += c;
            ++i;
            continue;
        }
        if (html.compare(i, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", i + 4);
            i = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        const std::size_t close = html.find('>', i + 1);
        // Without a closing > the rest is no tag and is kept as text.
        if (close == std::string::npos) {
            pending += html.substr(i);
            break;
        }
        std::string tag = html.substr(i + 1, close - i - 1);
        i = close + 1;
        const bool closing = !tag.empty() && tag[0] == '/';
        std::size_t start = closing ? 1 : 0;
        std::size_t nameEnd = start;
        while (nameEnd < tag.size() &&
               (std::isalnum(static_cast<unsigned char>(tag[nameEnd])) || tag[nameEnd] == '-'))
            ++nameEnd;
        const std::string name = lowered(tag.substr(start, nameEnd - start));
        if (name.empty()) {
            // "<!DOCTYPE ...>", "<?xml ...?>" or a lone "<": no element.
            if (tag.empty() || (tag[0] != '!' && tag[0] != '?'))
                pending += "<" + tag + ">";
            continue;
        }
        // The text gathered so far must be written before the counters change, or it would take
        // the style of the tag that follows it.
        flush();
        if (!closing && (name == "script" || name == "style" || name == "head" || name == "title" ||
                         name == "template" || name == "noscript")) {
            const std::string lower = lowered(html);
            // The content of these elements is skipped without being parsed, up to the matching
            // end tag in whatever case; without one, the rest of the document is dropped.
            const std::size_t end = lower.find("</" + name, i);
            if (end == std::string::npos) {
                i = html.size();
            } else {
                const std::size_t after = html.find('>', end);
                i = after == std::string::npos ? html.size() : after + 1;
            }
            continue;
        }
        const bool selfClosing = !tag.empty() && tag.back() == '/';
        // A self-closed element has no content, so it changes no counter.
        const int step = closing ? -1 : (selfClosing ? 0 : 1);
        if (name == "br") {
            text.lineBreak();
        } else if (name == "b" || name == "strong" || isHeading(name)) {
            // A stray end tag stops at zero; a negative count would swallow the next opening tag.
            text.bold = std::max(0, text.bold + step);
        } else if (name == "u" || name == "ins") {
            text.underline = std::max(0, text.underline + step);
        }
        if (isBlockTag(name) || isHeading(name)) {
            text.block();
            // Passed as decoded so that the space after the bullet is kept.
            if (name == "li" && !closing)
                text.text("• ", true);
        }
    }
    flush();
    return text.finish();
}

}  // namespace vlm::ui
