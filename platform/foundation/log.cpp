#include "platform/foundation/log.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace vlm::foundation {

namespace {

// --- masking -----------------------------------------------------------------------------

// The secret keys, matched as whole keys in any case: a key such as notifToken or hashCode
// names no secret value and stays readable.
constexpr std::array<std::string_view, 4> kSecretKeys = {"bearer", "token", "code", "hash"};
constexpr std::string_view kMask = "***";

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// Whether word (lower case) stands at `at` in text, in any case.
bool wordAt(std::string_view text, std::size_t at, std::string_view word) {
    if (at > text.size() || text.size() - at < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (lower(text[at + k]) != word[k])
            return false;
    }
    return true;
}

// Length of the secret key at `at`; 0 when none starts there.
std::size_t secretKeyAt(std::string_view text, std::size_t at) {
    for (auto key : kSecretKeys) {
        if (wordAt(text, at, key))
            return key.size();
    }
    return 0;
}

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// End of the run of characters from `at` that are not in stops.
std::size_t runUntil(std::string_view text, std::size_t at, std::string_view stops) {
    while (at < text.size() && !isOneOf(text[at], stops))
        ++at;
    return at;
}

// One pass over a text; every rule looks ahead only over what it replaces or over the
// blanks after a key, so the whole pass is linear in the text.
class Masker {
  public:
    explicit Masker(std::string_view text) : text_(text) { out_.reserve(text.size() + 16); }

    std::string run() {
        while (at_ < text_.size()) {
            if (!(escapedJsonMember() || jsonMember() || percentEncodedQuery() || authorization() ||
                  bearerCredential() || queryParameter()))
                out_ += text_[at_++];
        }
        return std::move(out_);
    }

  private:
    // Copies text up to `to`, then the mask, and continues at `resume`.
    bool replace(std::size_t to, std::string_view mask, std::size_t resume) {
        out_.append(text_.substr(at_, to - at_));
        out_ += mask;
        at_ = resume;
        return true;
    }

    // A JSON string whose opening quote is at `at`; the end after its closing quote, or the
    // end of the text when it is cut off.
    std::size_t jsonStringEnd(std::size_t at) const {
        for (std::size_t p = at + 1; p < text_.size(); ++p) {
            if (text_[p] == '\\')
                ++p;
            else if (text_[p] == '"')
                return p + 1;
        }
        return text_.size();
    }

    // The end of a JSON scalar value at `at` (text, number, true, false); `at` when the
    // value is of another kind (null, object, array) and stays as it is.
    std::size_t jsonValueEnd(std::size_t at) const {
        if (at >= text_.size())
            return at;
        if (text_[at] == '"')
            return jsonStringEnd(at);
        if (text_[at] == '-' || (text_[at] >= '0' && text_[at] <= '9')) {
            std::size_t end = at + 1;
            while (end < text_.size() && isOneOf(text_[end], "0123456789.eE+-"))
                ++end;
            return end;
        }
        for (std::string_view word : {"true", "false"}) {
            if (text_.substr(at, word.size()) == word)
                return at + word.size();
        }
        return at;
    }

    // The end of a JSON string written inside another JSON string, from just after its
    // escaped opening quote: each \x of the outer text is one character of the inner one,
    // so \\ is a backslash and \" a quote. A bare quote ends the outer text and the value.
    std::size_t escapedStringEnd(std::size_t at) const {
        bool escaped = false;
        while (at < text_.size() && text_[at] != '"') {
            char inner = text_[at];
            if (inner == '\\' && at + 1 < text_.size()) {
                inner = text_[at + 1];
                ++at;
            }
            ++at;
            if (escaped)
                escaped = false;
            else if (inner == '\\')
                escaped = true;
            else if (inner == '"')
                break;
        }
        return std::min(at, text_.size());
    }

    // "token": "abc" → "token": "***" (also numbers and booleans).
    bool jsonMember() {
        if (text_[at_] != '"')
            return false;
        const std::size_t key = secretKeyAt(text_, at_ + 1);
        const std::size_t afterKey = at_ + 1 + key;
        if (key == 0 || afterKey >= text_.size() || text_[afterKey] != '"')
            return false;
        std::size_t p = skipBlanks(text_, afterKey + 1);
        if (p >= text_.size() || text_[p] != ':')
            return false;
        p = skipBlanks(text_, p + 1);
        const std::size_t end = jsonValueEnd(p);
        return end > p && replace(p, "\"***\"", end);
    }

    // JSON inside a JSON text: \"token\":\"abc\" → \"token\":\"***\".
    bool escapedJsonMember() {
        if (!wordAt(text_, at_, "\\\""))
            return false;
        const std::size_t key = secretKeyAt(text_, at_ + 2);
        const std::size_t afterKey = at_ + 2 + key;
        if (key == 0 || !wordAt(text_, afterKey, "\\\""))
            return false;
        std::size_t p = skipBlanks(text_, afterKey + 2);
        if (p >= text_.size() || text_[p] != ':')
            return false;
        p = skipBlanks(text_, p + 1);
        if (!wordAt(text_, p, "\\\""))
            return false;
        const std::size_t end = escapedStringEnd(p + 2);
        return replace(p, "\\\"***\\\"", end);
    }

    // ?token=abc&… → ?token=***&… (also at the start of a form body).
    bool queryParameter() {
        if (at_ > 0 && !isOneOf(text_[at_ - 1], "?&;\"'(, \t\r\n"))
            return false;
        const std::size_t key = secretKeyAt(text_, at_);
        if (key == 0 || at_ + key >= text_.size() || text_[at_ + key] != '=')
            return false;
        const std::size_t value = at_ + key + 1;
        return replace(value, kMask, runUntil(text_, value, "&;\"'#) \t\r\n"));
    }

    // A query inside an encoded address: %3Ftoken%3Dabc%26… → %3Ftoken%3D***%26….
    bool percentEncodedQuery() {
        if (!(wordAt(text_, at_, "%3f") || wordAt(text_, at_, "%26")))
            return false;
        const std::size_t key = secretKeyAt(text_, at_ + 3);
        if (key == 0 || !wordAt(text_, at_ + 3 + key, "%3d"))
            return false;
        const std::size_t value = at_ + 3 + key + 3;
        std::size_t end = value;
        while (end < text_.size() && !wordAt(text_, end, "%26") &&
               !isOneOf(text_[end], "&;\"'# \t\r\n"))
            ++end;
        return replace(value, kMask, end);
    }

    // A credential: everything up to a blank, quote, comma, semicolon or closing brace.
    std::size_t credentialEnd(std::size_t at) const { return runUntil(text_, at, "\",;} \t\r\n"); }

    // Authorization: Bearer abc / "Authorization":"abc" → the credential masked.
    bool authorization() {
        if (!wordAt(text_, at_, "authorization"))
            return false;
        std::size_t p = at_ + 13;
        if (p < text_.size() && text_[p] == '"')
            ++p;
        p = skipBlanks(text_, p);
        if (p >= text_.size() || (text_[p] != ':' && text_[p] != '='))
            return false;
        p = skipBlanks(text_, p + 1);
        if (p < text_.size() && text_[p] == '"')
            p = skipBlanks(text_, p + 1);
        if (wordAt(text_, p, "bearer") && p + 6 < text_.size() && isBlank(text_[p + 6]))
            p = skipBlanks(text_, p + 6);
        const std::size_t end = credentialEnd(p);
        return end > p && replace(p, kMask, end);
    }

    // Bearer abc anywhere else → Bearer ***.
    bool bearerCredential() {
        if (at_ > 0 && isWordChar(text_[at_ - 1]))
            return false;
        if (!wordAt(text_, at_, "bearer") || at_ + 6 >= text_.size() || !isBlank(text_[at_ + 6]))
            return false;
        const std::size_t p = skipBlanks(text_, at_ + 6);
        const std::size_t end = credentialEnd(p);
        return end > p && replace(p, kMask, end);
    }

    std::string_view text_;
    std::string out_;
    std::size_t at_ = 0;
};

// The message cut to kMaxLogLineBytes without splitting a UTF-8 sequence.
std::string_view cutToBound(std::string_view message) {
    if (message.size() <= kMaxLogLineBytes)
        return message;
    std::size_t cut = kMaxLogLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80)
        --cut;
    return message.substr(0, cut);
}

// --- writing -----------------------------------------------------------------------------

// Lines wait here until the buffer fills, the event loop turns or the program exits, so a
// burst of lines costs one write; a crash loses at most the waiting lines.
constexpr std::size_t kFlushLines = 64;
constexpr std::size_t kFlushBytes = 16 * 1024;
constexpr int kFlushDelayMs = 200;

class LogBuffer {
  public:
    ~LogBuffer() { flush(); }

    void add(std::string line) {
        std::unique_lock lock(mutex_);
        pending_ += "Velmorandi: ";
        pending_ += line;
        pending_ += '\n';
        ++pendingLines_;
        kept_.push_back(std::move(line));
        if (kept_.size() > kKeptLogLines)
            kept_.pop_front();
        if (writeThrough_ || pendingLines_ >= kFlushLines || pending_.size() >= kFlushBytes) {
            writePending();
        } else if (!flushArmed_) {
            flushArmed_ = true;
            lock.unlock();
            armFlush();
        }
    }

    void flush() {
        std::lock_guard lock(mutex_);
        writePending();
    }

    // At exit: writes what waits, and every later line at once.
    void writeThrough() {
        std::lock_guard lock(mutex_);
        writeThrough_ = true;
        writePending();
    }

    std::vector<std::string> kept() const {
        std::lock_guard lock(mutex_);
        return {kept_.begin(), kept_.end()};
    }

    void clearKept() {
        std::lock_guard lock(mutex_);
        kept_.clear();
    }

  private:
    // Flushes on the next turn of the event loop; without a running application (tools,
    // early start) there is no such turn, so the line is written at once.
    void armFlush() {
        auto* app = QCoreApplication::instance();
        if (app != nullptr && QThread::currentThread() == app->thread()) {
            QTimer::singleShot(kFlushDelayMs, app, [this] { flush(); });
        } else {
            flush();
        }
    }

    void writePending() {
        flushArmed_ = false;
        if (pending_.empty())
            return;
        std::fwrite(pending_.data(), 1, pending_.size(), stderr);
        std::fflush(stderr);
        pending_.clear();
        pendingLines_ = 0;
    }

    mutable std::mutex mutex_;
    std::string pending_;
    std::size_t pendingLines_ = 0;
    bool flushArmed_ = false;
    bool writeThrough_ = false;
    std::deque<std::string> kept_;
};

LogBuffer& logBuffer() {
    // Never destroyed, so that lines logged by other objects' destructors at exit still
    // land; the exit handler writes what is buffered and switches to writing at once.
    static LogBuffer* const buffer = [] {
        auto* created = new LogBuffer;
        std::atexit([] { logBuffer().writeThrough(); });
        return created;
    }();
    return *buffer;
}

}  // namespace

std::string maskSecrets(std::string_view text) {
    return Masker(text).run();
}

void log(std::string_view message) {
    logBuffer().add(maskSecrets(cutToBound(message)));
}

void flushLog() {
    logBuffer().flush();
}

std::vector<std::string> loggedLines() {
    return logBuffer().kept();
}

void clearLoggedLines() {
    logBuffer().clearKept();
}

}  // namespace vlm::foundation
