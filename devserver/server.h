#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The stand-in API host: an HTTP server on the loopback interface with replies programmed
// per command. It serves tests (which read back what it received) and the demo data of the
// executable. It runs on a thread of its own; every member is safe to call from any thread.
namespace vlm::devserver {

using Json = nlohmann::ordered_json;
using Pairs = std::vector<std::pair<std::string, std::string>>;

enum class Fault;
struct TlsIdentity;

// A file part of a multipart form.
struct FormFile {
    std::string name;  // field name, e.g. "upload[0]"
    std::string fileName;
    std::string contentType;
    std::string bytes;
    // Set when the part went to an upload store (bytes stay empty): the file written.
    std::string storedPath;
};

// Where the file parts of a path's multipart forms are written as they arrive, instead of
// being kept in memory: files named by the server (never by the sender) in folder, every
// form bounded to maxBytes of file content (a larger one is refused with 413 and nothing of
// it is kept).
struct UploadStore {
    std::string folder;
    std::size_t maxBytes = 0;
};

// One request as it arrived.
struct Request {
    std::string method;
    std::string path;  // without the query
    Pairs query;       // in order, duplicates kept
    Pairs headers;     // names as sent
    std::string body;  // raw bytes (empty for multipart; see formFields / files)
    Pairs formFields;  // text fields of a url-encoded or multipart form
    std::vector<FormFile> files;
    std::string command;  // what the request was routed by (see Server)
    // The fault its reply was made with, settled before the request was recorded (see
    // Server::faultServed for when that reply went out).
    std::optional<Fault> fault;

    // The first value of key in the query.
    std::optional<std::string> queryValue(const std::string& key) const;
    std::vector<std::string> queryValues(const std::string& key) const;
    // Case-insensitive; the first value.
    std::optional<std::string> header(const std::string& name) const;
    // The body parsed as JSON; none when it is not JSON.
    std::optional<Json> jsonBody() const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    Pairs headers;
    // Answers with a redirect to this address ("Location"); an address starting with "/" is
    // taken relative to the server's root.
    std::optional<std::string> redirectTo;
    // Waits this long (real time, on the server's thread) before answering.
    std::chrono::milliseconds delay{0};
    // Closes the connection without any HTTP reply.
    bool dropConnection = false;
    // Resets the connection (RST) without any HTTP reply.
    bool resetConnection = false;
    // Sends the body one byte at a time, this long (real time) between bytes; 0: at once.
    std::chrono::milliseconds dripInterval{0};
    // Sends the body in chunks and closes the connection after this many of its bytes,
    // without the last chunk.
    std::optional<std::size_t> chunkedCutAfter;
    // The body is compressed when the client accepts it (text and JSON types); by default
    // every body goes as it is.
    bool compressed = false;
    // When set, only the body's first cutAfter bytes are sent, then the connection closes
    // (the announced length stays the whole body's): a transfer that stops halfway.
    std::optional<std::size_t> cutAfter;
    // With cutAfter: the connection stays open, without a byte more, until the server stops.
    bool holdAfterCut = false;
    // When set, the body is this file's bytes, read as they are sent (range requests
    // answered), so a large body never sits in memory.
    std::string filePath;

    static Reply json(int status, const Json& body);
    // The usual envelope: {"status": status, "data": data, "message": ..., "errors": null}.
    static Reply envelope(const Json& data, int status = 200);
    static Reply html(int status, std::string text);
    static Reply bytes(std::string data, std::string contentType);
    static Reply file(std::string path, std::string contentType);
    static Reply redirect(std::string location, int status = 302);
    static Reply dropped();
    static Reply reset();
    static Reply drip(std::string body, std::chrono::milliseconds interval,
                      std::string contentType = "application/json");

    // Copies with one thing changed.
    Reply withStatus(int newStatus) const;
    Reply withHeader(std::string name, std::string value) const;
    Reply withDelay(std::chrono::milliseconds wait) const;
    Reply withCompression() const;
    Reply cutAfterBytes(std::size_t bytes) const;
    Reply heldAfterBytes(std::size_t bytes) const;
};

// Runs on one of the server's threads, possibly several at once: a handler guards what it
// shares with the test.
using Handler = std::function<Reply(const Request&)>;

// Routing: a route set with onPath() for the exact path of the request wins; otherwise the
// request's command picks the route: the first `do` of the query, else `do` of a JSON or
// form body, else the path ("/check", "/omr/upload/"). Unmatched requests get 404 with
// {"status":404}.
class Server {
  public:
    Server();
    ~Server();  // stops
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens on 127.0.0.1 at a port the system chooses. Throws std::runtime_error when it
    // cannot.
    void start();
    // As start(), speaking TLS with identity: rootAddress() is then "https://127.0.0.1:<port>".
    void startSecure(const TlsIdentity& identity);
    void stop();
    bool isRunning() const;

    int port() const;
    std::string rootAddress() const;  // "http://127.0.0.1:<port>"
    std::string baseAddress() const;  // rootAddress() + "/api"

    void on(const std::string& command, Reply reply);
    void on(const std::string& command, Handler handler);
    void onPath(const std::string& path, Reply reply);
    void onPath(const std::string& path, Handler handler);
    // The multipart file parts sent to path go to store (see UploadStore).
    void storeUploads(const std::string& path, UploadStore store);
    // Forgets the route of a command.
    void remove(const std::string& command);

    // Answers command ("*": every command and path; "image/*": every reply of an image
    // type, whatever asked for it) with the fault made of its normal reply (see faults.h)
    // until cleared with Fault::None. elsewhere is the root address a redirect to another
    // origin points at. A fault of a command is settled before its request is recorded;
    // one of "image/*" only once its reply is made.
    void setFault(const std::string& command, Fault fault, const std::string& elsewhere = {});
    // Bytes of dripping replies written so far (tests wait for a drip to progress).
    std::size_t drippedBytes() const;
    // Whether a reply of command made with fault has gone out since the last
    // clearRequests(): its bytes handed to the connection (a reset or closed connection: the
    // connection ended; a stall: the wait begun; a drip: its first byte written).
    bool faultServed(const std::string& command, Fault fault) const;

    std::vector<Request> requests() const;
    std::vector<Request> requestsFor(const std::string& command) const;
    void clearRequests();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vlm::devserver
