#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "devserver/server.h"

// Fault modes of the stand-in host: what a hostile or broken server may answer instead of a
// command's normal reply. Tests switch them on per command with Server::setFault().
namespace vlm::devserver {

enum class Fault {
    None,
    Reset,              // the connection is reset (RST) before any byte of a reply
    Close,              // the connection is closed (FIN) without a reply
    Stall,              // no reply until the server stops
    Drip,               // the normal reply, one byte every 10 ms behind 64 KB of spaces
    Html500,            // an HTML page with status 500
    Html200,            // an HTML page with status 200
    TruncatedJson,      // the first half of the normal reply, status 200
    ArrayShape,         // [] where an object is expected
    NumberShape,        // 42
    StringShape,        // "text"
    NullEverywhere,     // the normal reply with every value null
    DeepNesting,        // an object nested 100,000 deep under "data"
    ManyKeys,           // "data" with 20,000 members
    InvalidUtf8,        // the normal reply with bytes that are not UTF-8 in a text
    Huge,               // a body over the client's size limit (9 MB)
    RedirectElsewhere,  // 302 to the same path and query on another origin
    RedirectLoop,       // 302 to itself, for ever
    Unauthorized,       // 401 with a JSON body
    EmptyUnauthorized,  // 401 with an empty body
    HtmlAsJson,         // an HTML page with status 200, labelled application/json
    LongTexts,          // the normal reply with every text made long (the body under the limit)
    ManyMembers,        // the normal reply with 9,999 members more in its object and its "data"
    DeepObjects,        // an object nested 100,000 deep under "data", {"a":{"a":...}}
    ObjectsAsArrays,    // the normal reply with every object below the top given as an array
    CutChunked,         // a chunked body that ends after half the normal reply, no last chunk
    HeadersThenDrip,    // the headers at once, then the normal body one byte a second
    RedirectToFile,     // 302 to a file: address
    SvgBomb,            // a drawing of 30000 x 30000 points in a few bytes, image/svg+xml
    // Faults of one kind of reply, outside allFaults(): a table case names the ones its
    // command's reply can carry.
    ManySections,  // the normal reply with "data"/"contents" repeated to kManySections items
};

// How many content sections ManySections gives a reply.
inline constexpr std::size_t kManySections = 2000;

// The drawing SvgBomb answers with.
std::string svgBomb();

// The texts of the normal reply made long: together at most this many bytes.
inline constexpr std::size_t kLongTextsBytes = 6 * 1024 * 1024;

// Every fault any reply can carry (None and the faults of one kind of reply left out), in
// declaration order.
std::vector<Fault> allFaults();
const char* faultName(Fault fault);

// The reply a fault makes of a command's normal reply to request. elsewhere is the root
// address ("http://127.0.0.1:port") RedirectElsewhere points at.
Reply faultyReply(Fault fault, const Reply& normal, const Request& request,
                  const std::string& elsewhere);

// The JSON value with every value (members and items, at every depth) replaced by null.
Json nullEverywhere(const Json& value);

}  // namespace vlm::devserver
