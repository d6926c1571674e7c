/*
 * Assembles a one-page PDF in memory and caches it by its text. The UTF-8 text is turned into
 * single bytes of a custom encoding and placed in a content stream; that stream, the page and the
 * fonts become numbered objects, which are written out in order with a table of their byte
 * offsets. An object's number is its place in the vector plus one, so references between objects
 * depend on the order of insertion. Fonts are loaded once per process, and a standard font name is
 * used when no font file can be read.
 */
#include "devserver/demo/demo_pdf.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace vlm::devserver {
namespace {

// The font encoding: WinAnsi, with the six letters Latin-5 has in place of Latin-1's
// Icelandic ones, at the same codes.
constexpr std::size_t kEncodingObject = 5;
// In Differences a number sets the code of the name after it and further names take the next
// codes, so Scedilla is 222 and scedilla 254. These codes must match encodedByte.
constexpr const char* kEncoding =
    "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [208 /Gbreve 221 "
    "/Idotaccent /Scedilla 240 /gbreve 253 /dotlessi /scedilla] >>";

// Needs at to be inside the text, and moves it past the character read. For Ğ, bytes C4 9E, extra
// is 1 and the mask 0x1F leaves 4; shifting by 6 and adding 0x1E gives 0x11E. A sequence cut off
// by the end of the text stops there.
char32_t nextCodePoint(const std::string& text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
    for (; extra > 0 && at < text.size(); --extra)
        point = (point << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return point;
}

// The byte of a letter in the encoding above.
char encodedByte(char32_t point) {
    switch (point) {
        case U'Ğ':
            return static_cast<char>(208);
        case U'İ':
            return static_cast<char>(221);
        case U'Ş':
            return static_cast<char>(222);
        case U'ğ':
            return static_cast<char>(240);
        case U'ı':
            return static_cast<char>(253);
        case U'ş':
            return static_cast<char>(254);
        default:
            break;
    }
    // The six codes given to Turkish letters no longer mean their Latin-1 characters, so Ð (208)
    // becomes a question mark instead of showing as Ğ. 0x80 to 0x9F are left out because WinAnsi
    // and Unicode differ there.
    const bool latin1 = point >= 0xA0 && point <= 0xFF && point != 208 && point != 221 &&
                        point != 222 && point != 240 && point != 253 && point != 254;
    if (point < 0x80 || latin1)
        return static_cast<char>(point);
    return '?';
}

// A PDF string literal of a UTF-8 text.
std::string pdfString(const std::string& text) {
    std::string out = "(";
    for (std::size_t at = 0; at < text.size();) {
        const char byte = encodedByte(nextCodePoint(text, at));
        // Parentheses delimit the literal and a backslash starts an escape, so these three need a
        // backslash in front.
        if (byte == '(' || byte == ')' || byte == '\\')
            out += '\\';
        out += byte;
    }
    return out + ")";
}

std::string pageContent(const std::string& title, const std::vector<std::string>& lines) {
    // Each BT starts from a fresh text position, so the Td coordinates are absolute on the page.
    // F1 and F2 must match the resource names in makePdf.
    std::string content = "BT /F2 22 Tf 56 770 Td " + pdfString(title) + " Tj ET\n";
    // Lines go down in steps of 20 from 730 without wrapping or a second page; the 37th stands at
    // 10, the last above the page's lower edge.
    int y = 730;
    for (const auto& line : lines) {
        content += "BT /F1 13 Tf 56 " + std::to_string(y) + " Td " + pdfString(line) + " Tj ET\n";
        y -= 20;
    }
    return content;
}

// A Type 1 font as a PDF embeds it: the clear-text part, the encrypted part and the
// trailer, each with its length.
struct Type1Font {
    std::string name;
    std::string clearText, encrypted, trailer;
};

// Reads a font file in the segmented binary form (segments of type 1, text, and 2, binary,
// each after a 0x80 marker and a little-endian length; type 3 ends it).
std::optional<Type1Font> readType1Font(const std::string& name, const std::string& path) {
    // A missing file reads as empty, gives no segments and ends in nullopt at the last check.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::pair<int, std::string>> segments;
    for (std::size_t at = 0; at + 6 <= bytes.size() && bytes[at] == '\x80';) {
        const int type = static_cast<unsigned char>(bytes[at + 1]);
        if (type == 3)
            break;
        std::size_t length = 0;
        // Goes from the highest byte down: 10 02 00 00 gives 0x210, or 528.
        for (int byte = 3; byte >= 0; --byte)
            length = (length << 8) | static_cast<unsigned char>(bytes[at + 2 + byte]);
        // A segment reaching past the end means a truncated file, and the whole font is rejected.
        if (at + 6 + length > bytes.size())
            return std::nullopt;
        segments.emplace_back(type, bytes.substr(at + 6, length));
        at += 6 + length;
    }
    Type1Font font{name, {}, {}, {}};
    for (const auto& [type, data] : segments) {
        // Text belongs to the clear part until a binary segment has been seen, and to the trailer
        // after that; neighbouring segments of one kind are joined.
        std::string& part = type == 2                ? font.encrypted
                            : font.encrypted.empty() ? font.clearText
                                                     : font.trailer;
        part += data;
    }
    if (font.clearText.empty() || font.encrypted.empty())
        return std::nullopt;
    return font;
}

// The sans-serif faces the PDFs embed, where the system has them: the viewer's own stand-in
// for the standard Helvetica has no Turkish letters.
std::optional<Type1Font> systemFont(const std::string& name) {
    for (const char* folder : {"/usr/share/fonts/X11/Type1/", "/usr/share/fonts/type1/urw-base35/"})
        if (auto font = readType1Font(name, folder + name + ".pfb"))
            return font;
    return std::nullopt;
}

const std::optional<Type1Font>& regularFont() {
    // A failed search is remembered too, so a font installed later is not noticed until the
    // process restarts.
    static const auto font = systemFont("NimbusSans-Regular");
    return font;
}

const std::optional<Type1Font>& boldFont() {
    static const auto font = systemFont("NimbusSans-Bold");
    return font;
}

std::string offsetEntry(std::size_t offset) {
    char entry[32];
    // A cross-reference entry must be exactly 20 bytes, hence the padding zeros and the space
    // before the newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    return entry;
}

// Adds a font's objects (dictionary, descriptor, file) to objects; the dictionary's number.
std::size_t addFont(std::vector<std::string>& objects, const std::optional<Type1Font>& embedded,
                    const char* standardName) {
    const std::string encoding = " /Encoding " + std::to_string(kEncodingObject) + " 0 R";
    if (!embedded) {
        objects.push_back(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + standardName +
                          encoding + " >>");
        return objects.size();
    }
    // The numbers are worked out before the pushes, so the three objects must follow in this
    // order: with five objects present, dictionary 6, descriptor 7 and file 8.
    const std::size_t dictionary = objects.size() + 1;
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /" + embedded->name + encoding +
                      " /FontDescriptor " + std::to_string(dictionary + 1) + " 0 R >>");
    objects.push_back("<< /Type /FontDescriptor /FontName /" + embedded->name +
                      " /Flags 32 /FontBBox [-210 -300 1000 1000] /ItalicAngle 0 /Ascent 718 "
                      "/Descent -207 /CapHeight 718 /StemV 88 /FontFile " +
                      std::to_string(dictionary + 2) + " 0 R >>");
    const std::string data = embedded->clearText + embedded->encrypted + embedded->trailer;
    // The three part lengths let a reader split the joined data again, and Length covers their sum
    // without the line break before endstream.
    objects.push_back("<< /Length " + std::to_string(data.size()) + " /Length1 " +
                      std::to_string(embedded->clearText.size()) + " /Length2 " +
                      std::to_string(embedded->encrypted.size()) + " /Length3 " +
                      std::to_string(embedded->trailer.size()) + " >>\nstream\n" + data +
                      "\nendstream");
    return dictionary;
}

std::string makePdf(const std::string& title, const std::vector<std::string>& lines) {
    const std::string content = pageContent(title, lines);
    // The order fixes the numbers: the content is object 4 and the encoding object 5, as
    // kEncodingObject says. The empty third entry holds the page's number until the fonts are
    // added.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "",  // the page, once its fonts have numbers
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        kEncoding,
    };
    const std::size_t regular = addFont(objects, regularFont(), "Helvetica");
    const std::size_t bold = addFont(objects, boldFont(), "Helvetica-Bold");
    objects[2] =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 " +
        std::to_string(regular) + " 0 R /F2 " + std::to_string(bold) + " 0 R >> >> >>";
    // The comment of four bytes above 127 marks the file as binary for programs that transfer it.
    // This header is 15 bytes long, so object 1 starts at offset 15.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const std::size_t table = pdf.size();
    // The count includes entry 0, the head of the free list: eleven objects give "0 12".
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const auto offset : offsets)
        pdf += offsetEntry(offset);
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return pdf;
}

}  // namespace

// Made once per title and lines: every launch of the demo installs the same documents, and
// each embeds both fonts.
std::string demoPdf(const std::string& title, const std::vector<std::string>& lines) {
    // Held while the document is built, so a second caller with the same text waits for the result
    // instead of building it again.
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::vector<std::string>>, std::string> made;
    std::lock_guard lock(mutex);
    auto [at, added] = made.try_emplace({title, lines});
    if (added)
        at->second = makePdf(title, lines);
    return at->second;
}

}  // namespace vlm::devserver
