#include "devserver/demo/demo_pdf.h"

#include <cstdint>
#include <cstdio>

namespace vlm::devserver {
namespace {

// The font encoding: WinAnsi, with the six letters Latin-5 has in place of Latin-1's
// Icelandic ones, at the same codes.
constexpr const char* kEncoding =
    "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [208 /Gbreve 221 "
    "/Idotaccent /Scedilla 240 /gbreve 253 /dotlessi /scedilla] >>";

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
        if (byte == '(' || byte == ')' || byte == '\\')
            out += '\\';
        out += byte;
    }
    return out + ")";
}

std::string pageContent(const std::string& title, const std::vector<std::string>& lines) {
    std::string content = "BT /F2 22 Tf 56 770 Td " + pdfString(title) + " Tj ET\n";
    int y = 730;
    for (const auto& line : lines) {
        content += "BT /F1 13 Tf 56 " + std::to_string(y) + " Td " + pdfString(line) + " Tj ET\n";
        y -= 20;
    }
    return content;
}

std::string offsetEntry(std::size_t offset) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    return entry;
}

}  // namespace

std::string demoPdf(const std::string& title, const std::vector<std::string>& lines) {
    const std::string content = pageContent(title, lines);
    const std::string font = " /Encoding 6 0 R >>";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R /F2 7 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica" + font,
        kEncoding,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold" + font,
    };
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const std::size_t table = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const auto offset : offsets)
        pdf += offsetEntry(offset);
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return pdf;
}

}  // namespace vlm::devserver
