#include "devserver/server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "devserver/faults.h"
#include "devserver/tls_identity.h"

namespace vlm::devserver {

namespace {

// The key of setFault() for every reply of an image type.
const std::string kPictureReplies = "image/*";
// A file is sent in pieces of this size.
constexpr std::size_t kFileChunkBytes = 256 * 1024;

// The four-iterator form of std::equal also compares the lengths, so a prefix does not match. The
// casts keep tolower() away from negative values.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Returns -1 for anything but a hex digit, which decodeComponent() uses to leave a malformed
// escape alone.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoding of a query component; "+" stands for a space as in a form.
std::string decodeComponent(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            // Only a literal plus becomes a space; an encoded %2B is handled below and stays a
            // plus.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // Reached only with two hex digits after the sign: "%41" gives 'A', while "%4" at the
            // end of the text and "%zz" are copied as they stand.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits at & and the first = before decoding, so an encoded %26 or %3D stays part of its value.
// "a=1&&b&c=x=y" gives (a,1), (b,""), (c,"x=y"): empty items are skipped and a name without = gets
// an empty value. Order and duplicates are kept.
Pairs parsePairs(std::string_view text) {
    Pairs pairs;
    while (!text.empty()) {
        auto end = text.find('&');
        auto item = text.substr(0, end);
        if (!item.empty()) {
            auto eq = item.find('=');
            if (eq == std::string_view::npos)
                pairs.emplace_back(decodeComponent(item), "");
            else
                pairs.emplace_back(decodeComponent(item.substr(0, eq)),
                                   decodeComponent(item.substr(eq + 1)));
        }
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return pairs;
}

// With duplicate names the one sent first wins.
std::optional<std::string> firstValue(const Pairs& pairs, const std::string& key) {
    for (const auto& [name, value] : pairs)
        if (name == key)
            return value;
    return std::nullopt;
}

Request recordOf(const httplib::Request& in) {
    Request out;
    out.method = in.method;
    out.path = in.path;
    // The query is parsed from the raw target because the library's own parameter map sorts by
    // name and would lose the order in which the client sent them.
    auto question = in.target.find('?');
    if (question != std::string::npos)
        out.query = parsePairs(in.target.substr(question + 1));
    for (const auto& [name, value] : in.headers)
        out.headers.emplace_back(name, value);
    out.body = in.body;
    return out;
}

// Reads the body through the reader so that form parts keep the order they were sent in.
void readBody(const httplib::Request& in, const httplib::ContentReader& reader, Request& out) {
    // For a form out.body stays empty; the parts go to formFields or files instead, so commandOf()
    // finds no JSON in such a request.
    if (in.is_multipart_form_data()) {
        std::vector<httplib::MultipartFormData> parts;
        reader(
            [&](const httplib::MultipartFormData& part) {
                parts.push_back(part);
                return true;
            },
            [&](const char* data, std::size_t size) {
                // Content arrives in pieces after its part's header, so it belongs to the last
                // part. The lists in out are filled only when all pieces are in.
                parts.back().content.append(data, size);
                return true;
            });
        for (const auto& part : parts) {
            if (part.filename.empty())
                out.formFields.emplace_back(part.name, part.content);
            else
                out.files.push_back(
                    {part.name, part.filename, part.content_type, part.content, {}});
        }
        return;
    }
    reader([&](const char* data, std::size_t size) {
        out.body.append(data, size);
        return true;
    });
    // The raw body is kept as well, next to the fields parsed from it. The prefix test lets a
    // charset parameter follow the type.
    if (in.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
        out.formFields = parsePairs(out.body);
}

// Compares the whole type, so one with parameters or in other letter case gets ".bin" like an
// unknown type.
std::string storedExtension(const std::string& contentType) {
    if (contentType == "image/jpeg")
        return ".jpg";
    if (contentType == "image/png")
        return ".png";
    if (contentType == "video/mp4")
        return ".mp4";
    return ".bin";
}

// Reads a multipart body with its file parts written into the store as they stream in.
// False when the form's files went over the store's bound (what was written is removed).
bool readBodyIntoStore(const httplib::ContentReader& reader, const UploadStore& store,
                       std::atomic<std::size_t>& counter, Request& out) {
    std::filesystem::create_directories(store.folder);
    std::size_t total = 0;
    bool overflow = false;
    std::ofstream file;
    std::vector<httplib::MultipartFormData> parts;
    reader(
        [&](const httplib::MultipartFormData& part) {
            // Finishes the previous part's file; the stream must be closed before it can be opened
            // on the next path.
            file.close();
            parts.push_back(part);
            if (!part.filename.empty()) {
                // The number comes from a counter shared by all workers, so two uploads at the
                // same time never get the same name. The client's file name is not used in the
                // path.
                const auto path = store.folder + "/upload-" + std::to_string(++counter) +
                                  storedExtension(part.content_type);
                file.open(path, std::ios::binary | std::ios::trunc);
                // The content field stays empty here; whoever handles the request finds the data
                // under the stored path.
                out.files.push_back({part.name, part.filename, part.content_type, {}, path});
            }
            return true;
        },
        [&](const char* data, std::size_t size) {
            if (parts.back().filename.empty()) {
                parts.back().content.append(data, size);
                return parts.back().content.size() <= 64 * 1024;
            }
            // The bound covers all files of the form together and is checked before writing. With
            // a bound of 10 bytes, a 6-byte file followed by a 5-byte one reaches 11 and stops the
            // upload.
            total += size;
            if (total > store.maxBytes) {
                overflow = true;
                return false;
            }
            file.write(data, static_cast<std::streamsize>(size));
            return static_cast<bool>(file);
        });
    // The last file is still open here, as no further part has closed it; it has to be flushed
    // before a handler reads it.
    file.close();
    for (const auto& part : parts)
        if (part.filename.empty())
            out.formFields.emplace_back(part.name, part.content);
    if (overflow) {
        // Removes all files of the form, including those that were complete before the bound was
        // passed.
        for (const auto& stored : out.files)
            std::filesystem::remove(stored.storedPath);
        out.files.clear();
    }
    return !overflow;
}

// Looks for "do" in the query, then in a JSON body, then in the form fields, and settles for the
// path. A "do" in JSON that is not a string is passed over. The body must have been read before
// this is called.
std::string commandOf(const Request& request) {
    if (auto value = firstValue(request.query, "do"))
        return *value;
    if (auto body = request.jsonBody(); body && body->is_object()) {
        auto it = body->find("do");
        if (it != body->end() && it->is_string())
            return it->get<std::string>();
    }
    if (auto value = firstValue(request.formFields, "do"))
        return *value;
    return request.path;
}

// Also false for descriptors that are no sockets or have no peer, because the two calls fail on
// them. The order of the ports matters: a client in the same process owns a socket with the same
// two ports swapped, and that one must not match.
bool matchesPorts(int fd, int localPort, int remotePort) {
    sockaddr_storage local{}, remote{};
    socklen_t localSize = sizeof local, remoteSize = sizeof remote;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0)
        return false;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0)
        return false;
    if (local.ss_family != AF_INET || remote.ss_family != AF_INET)
        return false;
    auto port = [](const sockaddr_storage& address) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    };
    return port(local) == localPort && port(remote) == remotePort;
}

// The socket of a request: the server's library gives a handler no socket, so it is found
// among the process's sockets by its two ports. -1 when there is none.
int socketOf(const httplib::Request& request) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // The limit can be very large or infinite; the cap keeps the scan short and the value within
    // an int.
    auto highest = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536));
    for (int fd = 0; fd < highest; ++fd) {
        if (matchesPorts(fd, request.local_port, request.remote_port))
            return fd;
    }
    return -1;
}

// Closes the connection of a request without any reply. The socket is only shut down; the
// library closes it after its (failing) write.
void dropConnectionOf(const httplib::Request& request) {
    // The descriptor stays open, so its number cannot be given to another connection while the
    // library still uses it.
    if (const int fd = socketOf(request); fd >= 0)
        shutdown(fd, SHUT_RDWR);
}

// Resets the connection of a request: with a zero linger, closing sends RST. The socket is
// closed by putting a fresh unconnected one in its place (dup2), so the library's later
// write fails and its close closes the stand-in.
void resetConnectionOf(const httplib::Request& request) {
    const int fd = socketOf(request);
    if (fd < 0)
        return;
    // Linger on, with zero seconds. It has to be set before the dup2() below, since that call is
    // what closes the connection.
    linger immediate{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &immediate, sizeof immediate);
    const int standIn = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (standIn < 0)
        return;
    dup2(standIn, fd);
    // Closes only the spare number; fd still refers to the new socket until the library closes it.
    close(standIn);
}

// An OpenSSL object read from PEM text, freed with its owner.
template <class T>
std::unique_ptr<T, void (*)(T*)> pemObject(const std::string& pem,
                                           T* (*read)(BIO*, T**, pem_password_cb*, void*),
                                           void (*free)(T*)) {
    // The memory BIO reads from pem without copying it, which is fine as it is freed before
    // returning. When the text does not read, the result holds null and its deleter is not called.
    BIO* memory = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    T* object = memory ? read(memory, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(memory);
    return {object, free};
}

}  // namespace

std::optional<std::string> Request::queryValue(const std::string& key) const {
    return firstValue(query, key);
}

// Keeps the order of the query; the result is empty when the key does not occur.
std::vector<std::string> Request::queryValues(const std::string& key) const {
    std::vector<std::string> values;
    for (const auto& [name, value] : query)
        if (name == key)
            values.push_back(value);
    return values;
}

// Header names match in any letter case, as HTTP demands; query names above are compared exactly.
std::optional<std::string> Request::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (equalsIgnoringCase(key, name))
            return value;
    return std::nullopt;
}

// Parses anew on each call. An empty or malformed body gives no value, whereas a body of null
// gives a value that is JSON null.
std::optional<Json> Request::jsonBody() const {
    auto parsed = Json::parse(body, nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

Reply Reply::json(int status, const Json& body) {
    Reply reply;
    reply.status = status;
    // dump() throws on a text that is not valid UTF-8, so a body with such bytes has to be made
    // with bytes().
    reply.body = body.dump();
    return reply;
}

// The given status goes into the body, while the HTTP status is always 200: envelope(data, 404) is
// sent as HTTP 200 with "status":404 and a message of type "warning".
Reply Reply::envelope(const Json& data, int status) {
    Json body = Json::object();
    body["status"] = status;
    body["data"] = data;
    body["message"] = {{"type", status == 200 ? "success" : "warning"}, {"text", ""}};
    body["errors"] = nullptr;
    return json(200, body);
}

Reply Reply::html(int status, std::string text) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(text);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

Reply Reply::bytes(std::string data, std::string contentType) {
    Reply reply;
    reply.body = std::move(data);
    reply.contentType = std::move(contentType);
    return reply;
}

// The full length is still announced: of a 100-byte body cut after 40, the client is told 100 and
// receives 40 before the connection ends.
Reply Reply::cutAfterBytes(std::size_t bytes) const {
    Reply copy = *this;
    copy.cutAfter = bytes;
    return copy;
}

// As cutAfterBytes(), but the connection stays open and silent after the last byte until the
// server stops.
Reply Reply::heldAfterBytes(std::size_t bytes) const {
    Reply copy = cutAfterBytes(bytes);
    copy.holdAfterCut = true;
    return copy;
}

// Only the path is stored. The file is opened each time the reply is sent, so a missing one turns
// into a 404 at that moment.
Reply Reply::file(std::string path, std::string contentType) {
    Reply reply;
    reply.filePath = std::move(path);
    reply.contentType = std::move(contentType);
    reply.headers.emplace_back("Accept-Ranges", "bytes");
    return reply;
}

// A location that starts with a slash is completed with the server's root address on sending, so a
// redirect can be set up before the port is known.
Reply Reply::redirect(std::string location, int status) {
    Reply reply;
    reply.status = status;
    reply.redirectTo = std::move(location);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

Reply Reply::dropped() {
    Reply reply;
    reply.dropConnection = true;
    return reply;
}

Reply Reply::reset() {
    Reply reply;
    reply.resetConnection = true;
    return reply;
}

// The interval must be above zero; with zero the reply is sent in the ordinary way.
Reply Reply::drip(std::string body, std::chrono::milliseconds interval, std::string contentType) {
    Reply reply;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    reply.dripInterval = interval;
    return reply;
}

// Lets the library compress the body if the client accepts it; write() otherwise takes a path that
// never compresses.
Reply Reply::withCompression() const {
    Reply copy = *this;
    copy.compressed = true;
    return copy;
}

Reply Reply::withStatus(int newStatus) const {
    Reply copy = *this;
    copy.status = newStatus;
    return copy;
}

Reply Reply::withHeader(std::string name, std::string value) const {
    Reply copy = *this;
    copy.headers.emplace_back(std::move(name), std::move(value));
    return copy;
}

Reply Reply::withDelay(std::chrono::milliseconds wait) const {
    Reply copy = *this;
    copy.delay = wait;
    return copy;
}

// mutex guards the maps, the received requests and the served faults; stopMutex guards stopping.
// No function holds both, so they cannot block each other, and the counters are atomic to do
// without either.
struct Server::Impl {
    mutable std::mutex mutex;
    // Shared, so that serving a request does not copy a handler and the reply it holds.
    std::map<std::string, std::shared_ptr<const Handler>> commands;
    std::map<std::string, std::shared_ptr<const Handler>> paths;
    std::map<std::string, UploadStore> uploadStores;
    std::atomic<std::size_t> storedUploads{0};
    std::map<std::string, std::pair<Fault, std::string>> faults;  // command -> fault, elsewhere
    std::vector<Request> received;
    std::set<std::pair<std::string, Fault>> servedFaults;  // since the last clearRequests()
    std::atomic<std::size_t> dripped{0};

    // Null while the server is not running, which is what isRunning() tests.
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    int port = 0;
    bool secure = false;

    std::mutex stopMutex;
    std::condition_variable stopSignal;
    bool stopping = false;

    // A path entry wins over a command entry. The shared pointer keeps the handler alive after the
    // lock is released, even if it is replaced or removed while it runs.
    std::shared_ptr<const Handler> routeFor(const Request& request) const {
        std::lock_guard lock(mutex);
        if (auto it = paths.find(request.path); it != paths.end())
            return it->second;
        if (auto it = commands.find(request.command); it != commands.end())
            return it->second;
        return nullptr;
    }

    // Returns a copy, so the whole upload can stream to disk without holding the lock. Only
    // multipart requests to exactly this path qualify.
    std::optional<UploadStore> uploadStoreFor(const httplib::Request& in) const {
        if (!in.is_multipart_form_data())
            return std::nullopt;
        std::lock_guard lock(mutex);
        if (auto it = uploadStores.find(in.path); it != uploadStores.end())
            return it->second;
        return std::nullopt;
    }

    // Waits for delay, returning early when the server stops.
    void wait(std::chrono::milliseconds delay) {
        std::unique_lock lock(stopMutex);
        // The predicate also covers a stop signalled before the wait began, and wake-ups without
        // cause. The lock is released while waiting.
        stopSignal.wait_for(lock, delay, [this] { return stopping; });
    }

    std::string root() const {
        return (secure ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port);
    }

    // Listens on 127.0.0.1 with server (plain or TLS) on a thread of its own.
    void listen(std::unique_ptr<httplib::Server> server, bool tls) {
        // A held or dripping reply occupies one of the 16 threads for as long as it lasts; further
        // requests queue once all are taken.
        server->new_task_queue = [] { return new httplib::ThreadPool(16); };
        // One request per connection: stop() then never waits for an idle connection.
        server->set_keep_alive_max_count(1);
        // A connection that brings no request (a client's spare one, opened while requests
        // queued) is dropped after a second: until then stop() would wait for it.
        server->set_keep_alive_timeout(1);
        auto handler = [this](const httplib::Request& in, httplib::Response& out) {
            handle(in, out);
        };
        server->Get(".*", handler);
        auto handlerWithBody = [this](const httplib::Request& in, httplib::Response& out,
                                      const httplib::ContentReader& reader) {
            handle(in, out, &reader);
        };
        server->Post(".*", handlerWithBody);
        server->Put(".*", handlerWithBody);
        server->Patch(".*", handlerWithBody);
        server->Delete(".*", handlerWithBody);
        server->Options(".*", handler);
        // The system picks a free port, so several servers can run side by side and each start may
        // bring a new one.
        const int bound = server->bind_to_any_port("127.0.0.1");
        if (bound <= 0)
            throw std::runtime_error("devserver: cannot listen on 127.0.0.1");
        {
            std::lock_guard lock(stopMutex);
            // Needed for a restart: left over from the last stop(), the flag would end every wait
            // at once and fail every dripping reply.
            stopping = false;
        }
        port = bound;
        secure = tls;
        http = std::move(server);
        // The thread holds a bare pointer to the server; it stays valid because stop() joins the
        // thread before it frees the object.
        thread = std::thread([running = http.get()] { running->listen_after_bind(); });
        // stop() only reaches a server whose accept loop runs.
        while (!http->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void handle(const httplib::Request& in, httplib::Response& out,
                const httplib::ContentReader* reader = nullptr) {
        Request request = recordOf(in);
        const auto store = uploadStoreFor(in);
        if (reader != nullptr && store) {
            if (!readBodyIntoStore(*reader, *store, storedUploads, request)) {
                // An upload over the bound is answered here, before the command and fault are
                // worked out, so it does not appear among the recorded requests.
                write(Reply::json(413, Json{{"status", 413}}), out, {});
                return;
            }
        } else if (reader != nullptr) {
            readBody(in, *reader, request);
        }
        // Must follow the reading of the body, since the command may be inside it.
        request.command = commandOf(request);
        // The fault is looked up before the request is recorded: once a test sees the request,
        // the reply it gets is settled, and clearing the fault then no longer changes it.
        auto fault = faultFor(request);
        if (fault)
            request.fault = fault->first;
        {
            std::lock_guard lock(mutex);
            received.push_back(request);
        }
        // The handler runs without the lock, so it may call the server's own methods. It runs even
        // when a fault then replaces its reply, so its side effects take place either way.
        auto route = routeFor(request);
        Reply reply = route ? (*route)(request) : Reply::json(404, Json{{"status", 404}});
        std::function<void()> served = [] {};
        // A fault of the request's own command or of "*" goes first; the picture fault applies
        // only when neither is set. It depends on the reply's type, so it is known too late to be
        // in the recorded request.
        if (!fault && reply.contentType.starts_with("image/"))
            fault = faultOf(kPictureReplies);
        if (fault) {
            reply = faultyReply(fault->first, reply, request, fault->second);
            // The command and fault are captured by value because a dripping reply calls this
            // after handle() has returned.
            served = [this, command = request.command, made = fault->first] {
                noteServed(command, made);
            };
        }
        if (reply.delay.count() > 0) {
            // Noted before the wait, so that a test can see a stalled fault while the client is
            // still waiting. The second call further down changes nothing, as the faults are kept
            // in a set.
            served();
            wait(reply.delay);
        }
        if (reply.resetConnection) {
            // The connection is broken first and the fault noted after, so faultServed() turns
            // true only once the reset has been tried.
            resetConnectionOf(in);
            served();
            return;
        }
        if (reply.dropConnection) {
            dropConnectionOf(in);
            served();
            return;
        }
        // Read before the reply is moved into write(). A dripping reply is noted when its first
        // byte goes out, any other as soon as it is handed to the library.
        const bool drips = reply.dripInterval.count() > 0;
        write(std::move(reply), out, drips ? served : std::function<void()>{});
        if (!drips)
            served();
        // The library sends only the range a request asks for; the status says so.
        if (!in.ranges.empty() && out.status == 200)
            out.status = 206;
    }

    void noteServed(const std::string& command, Fault fault) {
        std::lock_guard lock(mutex);
        servedFaults.emplace(command, fault);
    }

    // Looks up the exact key and copies the entry, so the result outlives the lock.
    std::optional<std::pair<Fault, std::string>> faultOf(const std::string& key) const {
        std::lock_guard lock(mutex);
        if (auto it = faults.find(key); it != faults.end())
            return it->second;
        return std::nullopt;
    }

    std::optional<std::pair<Fault, std::string>> faultFor(const Request& request) const {
        std::lock_guard lock(mutex);
        // The command's own fault comes before the one set for "*".
        for (const auto& key : {request.command, std::string("*")}) {
            if (auto it = faults.find(key); it != faults.end())
                return it->second;
        }
        return std::nullopt;
    }

    // firstByte: called once the first byte of a dripping body is written.
    // The reply is taken over: its body goes to the connection without a copy.
    void write(Reply reply, httplib::Response& out, std::function<void()> firstByte) {
        // The branches below are tried in order and only one applies: file, cut, drip, cut chunked
        // body, then the ordinary ways. A reply with both a file path and a cut is sent as a whole
        // file.
        out.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            out.set_header(name, value);
        if (reply.redirectTo) {
            const auto& target = *reply.redirectTo;
            // "/api" becomes the root address followed by /api; a full address, such as one with a
            // file: scheme, is passed on unchanged.
            out.set_header("Location", target.starts_with("/") ? root() + target : target);
        }
        if (!reply.filePath.empty()) {
            writeFile(reply, out);
        } else if (reply.cutAfter) {
            writeCut(std::move(reply), out);
        } else if (reply.dripInterval.count() > 0) {
            writeDripping(reply, out, std::move(firstByte));
        } else if (reply.chunkedCutAfter) {
            // Shared ownership, because the library calls the provider after write() has returned
            // and its reply is gone.
            auto part = std::make_shared<std::string>(reply.body.substr(0, *reply.chunkedCutAfter));
            out.set_chunked_content_provider(
                reply.contentType, [part](std::size_t offset, httplib::DataSink& sink) {
                    // Past the part the provider fails: the connection closes unfinished.
                    return offset < part->size() &&
                           sink.write(part->data() + offset, part->size() - offset);
                });
        } else if (reply.compressed || reply.body.empty()) {
            out.set_content(reply.body, reply.contentType);
        } else {
            // A body given through a provider of known length goes uncompressed.
            auto body = std::make_shared<std::string>(std::move(reply.body));
            out.set_content_provider(
                body->size(), reply.contentType,
                [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    return sink.write(body->data() + offset, length);
                });
        }
    }

    void writeCut(Reply reply, httplib::Response& out) {
        auto body = std::make_shared<std::string>(std::move(reply.body));
        const std::size_t cut = *reply.cutAfter;
        out.set_content_provider(
            body->size(), reply.contentType,
            [this, body, cut, hold = reply.holdAfterCut](std::size_t offset, std::size_t length,
                                                         httplib::DataSink& sink) {
                // For a body of 100 and a cut of 40, the first call sends min(100, 40) bytes and
                // the second arrives with offset 40. With hold it then stays here until the server
                // stops, looping because a wait can also run out.
                if (offset >= cut && hold) {
                    while (!isStopping())
                        wait(std::chrono::hours(1));
                }
                // Failing the provider makes the library give up the connection with the announced
                // length unmet.
                if (offset >= cut)
                    return false;
                return sink.write(body->data() + offset, std::min(length, cut - offset));
            });
    }

    static void writeFile(const Reply& reply, httplib::Response& out) {
        auto file = std::make_shared<std::ifstream>(reply.filePath, std::ios::binary);
        if (!*file) {
            out.status = 404;
            return;
        }
        // Seeking to the end gives the size to announce; the provider seeks back before each read.
        file->seekg(0, std::ios::end);
        const auto size = static_cast<std::size_t>(file->tellg());
        // One buffer for the whole reply: a fresh one per piece costs more than the copy.
        auto chunk = std::make_shared<std::vector<char>>(kFileChunkBytes);
        out.set_content_provider(
            size, reply.contentType,
            [file, chunk](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                const std::size_t wanted = std::min(length, chunk->size());
                // A read that met the end of the file leaves its error flags set, and seekg()
                // would fail until they are cleared.
                file->clear();
                file->seekg(static_cast<std::streamoff>(offset));
                file->read(chunk->data(), static_cast<std::streamsize>(wanted));
                const auto got = static_cast<std::size_t>(file->gcount());
                // A short piece is fine, as the library asks again from the new offset: a 600 KB
                // file goes out as 256, 256 and 88 KB. No bytes at all means the file has shrunk,
                // and the transfer fails.
                return got > 0 && sink.write(chunk->data(), got);
            });
    }

    void writeDripping(const Reply& reply, httplib::Response& out,
                       std::function<void()> firstByte) {
        auto body = std::make_shared<std::string>(reply.body);
        const auto interval = reply.dripInterval;
        out.set_content_provider(body->size(), reply.contentType,
                                 [this, body, interval, firstByte = std::move(firstByte)](
                                     std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // No wait before the first byte, so 100 bytes at 10 ms take
                                     // 99 waits, about a second.
                                     if (offset > 0)
                                         wait(interval);
                                     // Checked after the wait because stop() may have ended it;
                                     // failing here frees the worker at once.
                                     if (isStopping())
                                         return false;
                                     // Counted before the write, so a byte that the client no
                                     // longer takes is included.
                                     ++dripped;
                                     const bool written = sink.write(body->data() + offset, 1);
                                     if (offset == 0 && firstByte)
                                         firstByte();
                                     return written;
                                 });
    }

    bool isStopping() {
        std::lock_guard lock(stopMutex);
        return stopping;
    }
};

Server::Server() : impl_(std::make_unique<Impl>()) {}

// A thread that is still joinable when destroyed ends the program, so the server is stopped first.
Server::~Server() {
    stop();
}

// Does nothing when already running. After a stop() it starts afresh with the handlers, faults and
// records kept from before.
void Server::start() {
    if (!isRunning())
        impl_->listen(std::make_unique<httplib::Server>(), false);
}

void Server::startSecure(const TlsIdentity& identity) {
    if (isRunning())
        return;
    auto certificate = pemObject(identity.certificatePem, PEM_read_bio_X509, X509_free);
    auto key = pemObject(identity.privateKeyPem, PEM_read_bio_PrivateKey, EVP_PKEY_free);
    if (!certificate || !key)
        throw std::runtime_error("devserver: the TLS identity does not read");
    // The TLS context takes its own references to certificate and key, so both may be freed when
    // this function returns.
    auto https = std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
    if (!https->is_valid())
        throw std::runtime_error("devserver: the TLS identity was refused");
    impl_->listen(std::move(https), true);
}

// The order counts: held replies are woken first, then the accept loop is told to end, then its
// thread is joined. Without the wake-up the join could last as long as the longest delay. It must
// not be called from a handler, which would wait for itself. A second call returns at once.
void Server::stop() {
    if (!impl_->http)
        return;
    {
        std::lock_guard lock(impl_->stopMutex);
        // Set under the lock, as a worker between testing the flag and falling asleep would
        // otherwise miss the notification.
        impl_->stopping = true;
    }
    impl_->stopSignal.notify_all();
    impl_->http->stop();
    if (impl_->thread.joinable())
        impl_->thread.join();
    impl_->http.reset();
}

bool Server::isRunning() const {
    return impl_->http != nullptr;
}

// Zero before the first start; after a stop it still gives the last port used.
int Server::port() const {
    return impl_->port;
}

std::string Server::rootAddress() const {
    return impl_->root();
}

std::string Server::baseAddress() const {
    return rootAddress() + "/api";
}

// The fixed reply becomes a handler that returns a copy of it for every request.
void Server::on(const std::string& command, Reply reply) {
    on(command, [reply = std::move(reply)](const Request&) { return reply; });
}

// Replaces an earlier handler of the same command; a request already being served finishes with
// the old one.
void Server::on(const std::string& command, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->commands[command] = std::make_shared<const Handler>(std::move(handler));
}

void Server::onPath(const std::string& path, Reply reply) {
    onPath(path, [reply = std::move(reply)](const Request&) { return reply; });
}

// The path is compared as a whole, without patterns, and takes precedence over any command sent to
// it.
void Server::onPath(const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->paths[path] = std::make_shared<const Handler>(std::move(handler));
}

void Server::storeUploads(const std::string& path, UploadStore store) {
    std::lock_guard lock(impl_->mutex);
    impl_->uploadStores[path] = std::move(store);
}

// Affects commands only, not entries made with onPath(). Later requests for the command get a 404;
// an unknown name is ignored.
void Server::remove(const std::string& command) {
    std::lock_guard lock(impl_->mutex);
    impl_->commands.erase(command);
}

void Server::setFault(const std::string& command, Fault fault, const std::string& elsewhere) {
    std::lock_guard lock(impl_->mutex);
    if (fault == Fault::None)
        impl_->faults.erase(command);
    else
        impl_->faults[command] = {fault, elsewhere};
}

std::size_t Server::drippedBytes() const {
    return impl_->dripped;
}

bool Server::faultServed(const std::string& command, Fault fault) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->servedFaults.contains({command, fault});
}

// Returns a copy in the order of recording, so the caller can go through it while new requests
// come in.
std::vector<Request> Server::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

std::vector<Request> Server::requestsFor(const std::string& command) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<Request> matching;
    for (const auto& request : impl_->received)
        if (request.command == command)
            matching.push_back(request);
    return matching;
}

// Forgets what was received and which faults were served, but leaves the faults switched on and
// the count of dripped bytes running.
void Server::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->received.clear();
    impl_->servedFaults.clear();
}

}  // namespace vlm::devserver
