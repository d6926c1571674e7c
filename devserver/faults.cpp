/*
 * Turns a command's normal reply into the broken or hostile one that a chosen fault stands for.
 * The server builds the normal reply first and hands it to faultyReply(), which either derives a
 * new reply from it (cut, reshaped, slowed down) or ignores it and answers with a fixed body.
 * Helpers that work on JSON parse without exceptions and fall back to a set result when the body
 * is no JSON. Nothing here keeps state between calls, so requests on several threads can be
 * answered at once.
 */
#include "devserver/faults.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

namespace vlm::devserver {

namespace {

using namespace std::chrono_literals;

// At one byte per kDripInterval the padding alone takes 65536 x 10 ms, about 11 minutes, before
// the first byte of the real body.
constexpr std::size_t kDripPadding = 64 * 1024;
constexpr auto kDripInterval = 10ms;
constexpr std::size_t kDeepNesting = 100000;
constexpr std::size_t kManyKeys = 20000;
constexpr std::size_t kHugeBytes = 9 * 1024 * 1024;
// An upper bound rather than a fixed wait: the server's wait() ends early when the server stops.
constexpr auto kStallFor = 10min;
constexpr std::size_t kManyMembers = 9999;
constexpr std::size_t kLongestText = 100000;
constexpr auto kSlowDripInterval = 1s;

// Built in place: the body is made for every request that asks for it.
std::string hugeBody() {
    std::string body = R"({"status":200,"data":")";
    // The 2 is for the closing quote and brace, so the 9 MB text is appended without a second
    // allocation.
    body.reserve(body.size() + kHugeBytes + 2);
    body.append(kHugeBytes, 'x');
    body += "\"}";
    return body;
}

// The result is well-formed JSON: as many closing brackets as opening ones, then the brace of the
// outer object. A parser that gives up does so because of the depth, not the syntax.
std::string deeplyNested() {
    std::string body = R"({"status":200,"data":)";
    body.append(kDeepNesting, '[');
    body.append(kDeepNesting, ']');
    body += "}";
    return body;
}

std::string manyKeys() {
    std::string body = R"({"status":200,"data":{)";
    for (std::size_t i = 0; i < kManyKeys; ++i) {
        // The comma goes before every member but the first, which gives {"k0":0,"k1":1,...}
        // without a trailing comma.
        if (i > 0)
            body += ',';
        body += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    body += "}}";
    return body;
}

// The normal body with two bytes that are not UTF-8 at the start of its first text, or a
// text of them when it has none.
std::string withInvalidUtf8(const std::string& body) {
    // 0xC3 opens a two-byte sequence but 0x28 cannot continue it, and 0xFF occurs nowhere in
    // UTF-8.
    static const std::string kInvalid = "\xC3\x28\xFF";
    const auto quote = body.find('"');
    if (quote == std::string::npos)
        return "{\"status\":200,\"data\":\"" + kInvalid + "\"}";
    std::string out = body;
    // In an object the first quote opens the first member's name, so {"status":200} gets the bytes
    // in front of "status" inside the name.
    out.insert(quote + 1, kInvalid);
    return out;
}

std::string deepObjects() {
    std::string body = R"({"status":200,"data":)";
    for (std::size_t i = 0; i < kDeepNesting; ++i)
        body += R"({"a":)";
    // The innermost value is null; the braces that follow close the nested objects, and one more
    // closes the outer object.
    body += "null";
    body.append(kDeepNesting, '}');
    body += "}";
    return body;
}

// Counts string values at every depth. Iterating an object yields its values, so member names are
// not counted, just as lengthenTexts() leaves them alone.
std::size_t textCount(const Json& value) {
    if (value.is_string())
        return 1;
    std::size_t count = 0;
    if (value.is_structured())
        for (const auto& item : value)
            count += textCount(item);
    return count;
}

// Repeats each text as a whole while the result still fits in length bytes: "abc" with a length of
// 10 becomes "abcabcabc". Whole repeats never split a multi-byte character. A text already longer
// than length stays as it is.
void lengthenTexts(Json& value, std::size_t length) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        // An empty text would add nothing per round and the loop below would never end.
        if (text.empty())
            text = "x";
        std::string longer;
        while (longer.size() + text.size() <= length)
            longer += text;
        value = longer.empty() ? text : longer;
    } else if (value.is_structured()) {
        for (auto& item : value)
            lengthenTexts(item, length);
    }
}

// In a sorted object: the kept order of the stand-in's usual objects makes each insertion a
// search through the ones before it.
void addMembers(nlohmann::json& object) {
    for (std::size_t i = 0; i < kManyMembers; ++i)
        object["extra" + std::to_string(i)] = i;
}

// Adds the members to the top object, and to its "data" when that is an object too. A body that is
// no JSON object comes back untouched. As the parsed object is a sorted one, the members leave in
// alphabetical order, not in the order of the normal reply.
Reply withManyMembers(const Reply& normal) {
    auto parsed = nlohmann::json::parse(normal.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return normal;
    addMembers(parsed);
    if (auto data = parsed.find("data"); data != parsed.end() && data->is_object())
        addMembers(*data);
    Reply reply = normal;
    reply.body = parsed.dump();
    return reply;
}

// Drops the names and keeps the values in their order, at every depth: {"a":1,"b":{"c":2}} becomes
// [1,[2]]. Plain values are returned as they are.
Json objectsAsArrays(const Json& value) {
    if (value.is_object()) {
        Json out = Json::array();
        for (const auto& [key, member] : value.items())
            out.push_back(objectsAsArrays(member));
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& item : value)
            out.push_back(objectsAsArrays(item));
        return out;
    }
    return value;
}

// The normal reply's JSON made over by change; a body that is not JSON stays as it is.
Reply reshaped(const Reply& normal, const std::function<void(Json&)>& change) {
    // The false turns parse exceptions off; a bad body then shows as a discarded value.
    auto parsed = Json::parse(normal.body, nullptr, false);
    if (parsed.is_discarded())
        return normal;
    change(parsed);
    Reply reply = normal;
    reply.body = parsed.dump();
    return reply;
}

// "data"/"contents" grown to kManySections items by repeating its own, each section's
// "header" numbered; a reply without contents stays as it is.
void repeatContents(Json& value) {
    if (!value.is_object() || !value.contains("data") || !value["data"].is_object())
        return;
    Json& contents = value["data"]["contents"];
    if (!contents.is_array() || contents.empty())
        return;
    // A copy is needed because contents is a reference into the value and is emptied on the next
    // line.
    const Json given = contents;
    contents = Json::array();
    for (std::size_t i = 0; i < kManySections; ++i) {
        // The index wraps round: with 3 given sections, i = 4 repeats given[1] and gets the header
        // number 5, so repeated sections can still be told apart.
        Json section = given[i % given.size()];
        if (section.is_object()) {
            std::string header = "Bölüm ";
            header += std::to_string(i + 1);
            section["header"] = header;
        }
        contents.push_back(std::move(section));
    }
}

// Unlike reshaped(), this answers a body that is not JSON with a bare null instead of leaving it
// unchanged. Status, headers and content type remain those of the normal reply.
Reply nullified(const Reply& normal) {
    auto parsed = Json::parse(normal.body, nullptr, false);
    Reply reply = normal;
    reply.body = parsed.is_discarded() ? "null" : nullEverywhere(parsed).dump();
    return reply;
}

// Percent-encodes byte by byte, leaving letters, digits and - . _ ~ / as they are. A space becomes
// %20 and a plus %2B, so decodeComponent() in the server reads back the same text.
std::string encoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would be invalid for isalnum() and would index
    // kHex out of range after the shift.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// The request's own path and query, for a redirect that reaches the same command again: a
// command sent in a body joins the query, as the follow-up is a GET without body.
std::string targetOf(const Request& request) {
    Pairs query = request.query;
    // A request without any "do" has its path as command, and then there is nothing to add. A POST
    // to /api with "do" = "login" in its body gives /api?do=login.
    if (!request.queryValue("do") && request.command != request.path)
        query.emplace_back("do", request.command);
    std::string target = request.path;
    for (std::size_t i = 0; i < query.size(); ++i) {
        target += (i == 0 ? '?' : '&');
        target += encoded(query[i].first) + '=' + encoded(query[i].second);
    }
    return target;
}

}  // namespace

// Walks the numeric values from Reset to SvgBomb, so the position in the enumeration decides: an
// enumerator placed between the two is included by itself, one placed after SvgBomb, like
// ManySections, is not.
std::vector<Fault> allFaults() {
    std::vector<Fault> faults;
    for (int i = static_cast<int>(Fault::Reset); i <= static_cast<int>(Fault::SvgBomb); ++i)
        faults.push_back(static_cast<Fault>(i));
    return faults;
}

// A value that matches no enumerator gives "?", so the result is never null.
const char* faultName(Fault fault) {
    switch (fault) {
        case Fault::None:
            return "None";
        case Fault::Reset:
            return "Reset";
        case Fault::Close:
            return "Close";
        case Fault::Stall:
            return "Stall";
        case Fault::Drip:
            return "Drip";
        case Fault::Html500:
            return "Html500";
        case Fault::Html200:
            return "Html200";
        case Fault::TruncatedJson:
            return "TruncatedJson";
        case Fault::ArrayShape:
            return "ArrayShape";
        case Fault::NumberShape:
            return "NumberShape";
        case Fault::StringShape:
            return "StringShape";
        case Fault::NullEverywhere:
            return "NullEverywhere";
        case Fault::DeepNesting:
            return "DeepNesting";
        case Fault::ManyKeys:
            return "ManyKeys";
        case Fault::InvalidUtf8:
            return "InvalidUtf8";
        case Fault::Huge:
            return "Huge";
        case Fault::RedirectElsewhere:
            return "RedirectElsewhere";
        case Fault::RedirectLoop:
            return "RedirectLoop";
        case Fault::Unauthorized:
            return "Unauthorized";
        case Fault::EmptyUnauthorized:
            return "EmptyUnauthorized";
        case Fault::HtmlAsJson:
            return "HtmlAsJson";
        case Fault::LongTexts:
            return "LongTexts";
        case Fault::ManyMembers:
            return "ManyMembers";
        case Fault::DeepObjects:
            return "DeepObjects";
        case Fault::ObjectsAsArrays:
            return "ObjectsAsArrays";
        case Fault::CutChunked:
            return "CutChunked";
        case Fault::HeadersThenDrip:
            return "HeadersThenDrip";
        case Fault::RedirectToFile:
            return "RedirectToFile";
        case Fault::SvgBomb:
            return "SvgBomb";
        case Fault::ManySections:
            return "ManySections";
    }
    return "?";
}

std::string svgBomb() {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='30000'>"
           "<rect width='30000' height='30000' fill='#2E7D32'/></svg>";
}

// Objects and arrays keep their shape, member names and item counts; only the values inside them
// become null. {"a":[1,2],"b":"x"} gives {"a":[null,null],"b":null}.
Json nullEverywhere(const Json& value) {
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [key, member] : value.items())
            out[key] = nullEverywhere(member);
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& item : value)
            out.push_back(nullEverywhere(item));
        return out;
    }
    return nullptr;
}

// normal is left unchanged, and most cases that build on it copy it first. elsewhere is read for
// RedirectElsewhere alone and may be empty otherwise.
Reply faultyReply(Fault fault, const Reply& normal, const Request& request,
                  const std::string& elsewhere) {
    switch (fault) {
        case Fault::None:
            return normal;
        case Fault::Reset:
            return Reply::reset();
        case Fault::Close:
            return Reply::dropped();
        case Fault::Stall:
            return normal.withDelay(kStallFor);
        case Fault::Drip:
            // JSON allows white space before the value, so the padded body would still parse if a
            // client waited for all of it.
            return Reply::drip(std::string(kDripPadding, ' ') + normal.body, kDripInterval);
        case Fault::Html500:
            return Reply::html(500, "<html><body><h1>500 Internal Server Error</h1></body></html>");
        case Fault::Html200:
            return Reply::html(200, "<html><body><p>Bakımdayız</p></body></html>");
        case Fault::TruncatedJson: {
            Reply reply = normal;
            // The reply is complete as far as HTTP goes, since its length is that of the half
            // body; only the JSON breaks off. CutChunked below breaks the transfer instead.
            reply.body = normal.body.substr(0, normal.body.size() / 2);
            return reply;
        }
        case Fault::ArrayShape:
            return Reply::json(200, Json::array());
        case Fault::NumberShape:
            return Reply::json(200, 42);
        case Fault::StringShape:
            return Reply::json(200, "text");
        case Fault::NullEverywhere:
            return nullified(normal);
        case Fault::DeepNesting:
            return Reply::bytes(deeplyNested(), "application/json");
        case Fault::ManyKeys:
            return Reply::bytes(manyKeys(), "application/json");
        case Fault::InvalidUtf8:
            return Reply::bytes(withInvalidUtf8(normal.body), "application/json");
        case Fault::Huge:
            return Reply::bytes(hugeBody(), "application/json");
        case Fault::RedirectElsewhere:
            // elsewhere carries no trailing slash, as the target starts with the path's own.
            return Reply::redirect(elsewhere + targetOf(request));
        case Fault::RedirectLoop:
            // The target starts with a slash, so the server puts its own root address in front,
            // and the repeated command meets the same fault again.
            return Reply::redirect(targetOf(request));
        case Fault::Unauthorized:
            return Reply::json(401, {{"status", 401}, {"message", "Unauthorized"}});
        case Fault::EmptyUnauthorized:
            return Reply::bytes("", "application/json").withStatus(401);
        case Fault::HtmlAsJson:
            return Reply::bytes("<!DOCTYPE html><html><body><p>Bakımdayız</p></body></html>",
                                "application/json");
        case Fault::LongTexts:
            return reshaped(normal, [](Json& value) {
                // At least 1, so that a reply without texts does not divide by zero. The 6291456
                // bytes are shared out: 100 texts get 62914 bytes each, while with 62 or fewer
                // kLongestText is the limit.
                const std::size_t texts = std::max<std::size_t>(textCount(value), 1);
                lengthenTexts(value, std::min(kLongestText, kLongTextsBytes / texts));
            });
        case Fault::ManyMembers:
            return withManyMembers(normal);
        case Fault::DeepObjects:
            return Reply::bytes(deepObjects(), "application/json");
        case Fault::ObjectsAsArrays:
            return reshaped(normal, [](Json& value) {
                // A top-level object stays an object and only its members are converted. Any other
                // top value is converted whole, so [{"a":1}] becomes [[1]].
                if (!value.is_object()) {
                    value = objectsAsArrays(value);
                    return;
                }
                for (auto& [key, member] : value.items())
                    member = objectsAsArrays(member);
            });
        case Fault::CutChunked: {
            Reply reply = normal;
            reply.chunkedCutAfter = normal.body.size() / 2;
            return reply;
        }
        case Fault::HeadersThenDrip:
            // An empty body would leave no byte to drip, so {} takes its place.
            return Reply::drip(normal.body.empty() ? "{}" : normal.body, kSlowDripInterval,
                               normal.contentType);
        case Fault::RedirectToFile:
            return Reply::redirect("file:///etc/passwd");
        case Fault::SvgBomb:
            return Reply::bytes(svgBomb(), "image/svg+xml");
        case Fault::ManySections:
            return reshaped(normal, repeatContents);
    }
    return normal;
}

}  // namespace vlm::devserver
