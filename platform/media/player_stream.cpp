#include "platform/media/player_stream_p.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/media/player.h"
#include "platform/media/player_stream.h"
#include "platform/ui/image_decode.h"

namespace vlm::media {
namespace {

constexpr std::uint64_t kBlockBytes = 256 * 1024;
// The first blocks stay: the decoder reads the start again on a seek, and after reading an
// index at the end of the file it begins playing there.
constexpr std::uint64_t kKeptHeadBlocks = 16;
// What the reader may look back on without a new transfer.
constexpr std::uint64_t kBehindBytes = 4 * 1024 * 1024;
// A ranged transfer stops this far ahead of the reader and resumes when it is this near.
constexpr std::uint64_t kAheadBytes = 8 * 1024 * 1024;
constexpr std::uint64_t kResumeBytes = 4 * 1024 * 1024;
// A read this close past the transfer's position waits for it rather than starting anew.
constexpr std::uint64_t kNearBytes = 1024 * 1024;
// Enough of a picture's start to tell whether it is too large to decode. A start that no
// picture begins with opens after its first ui::kPictureSignatureBytes. The decoder opens the
// video on a thread of its own, where reads wait for what has not arrived.
constexpr std::uint64_t kOpenBytes = 64 * 1024;
// The end of the video asked for alongside its start: room for an index of a few thousand
// frames. A reader that goes further back from the end is served by the transfer from the
// start, which then moves there.
constexpr std::uint64_t kTailBytes = 64 * 1024;
// A transfer that ends early is taken up again where it stopped, this many times in a row
// without a byte in between.
constexpr int kRetries = 2;

// Spare blocks kept for reuse: the window reuses its memory rather than asking for fresh
// memory as it moves, whose first touch (a page fault a page) costs more than copying the
// bytes into it.
constexpr std::size_t kSpareBlocks = 16;

// Ends a transfer quietly, if one runs.
void cancel(std::shared_ptr<net::HttpStream>& transfer) {
    if (transfer)
        std::exchange(transfer, nullptr)->cancel();
}

net::HttpRequest rangeRequest(const std::string& address, net::Header range,
                              std::size_t maxBodyBytes) {
    net::HttpRequest request;
    request.url = address;
    request.maxBodyBytes = maxBodyBytes;
    request.headers.push_back(std::move(range));
    return request;
}

bool onMainThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

StreamDevice::StreamDevice(std::string address, std::function<void()> ready,
                           std::function<void(const std::string&)> failed)
    : address_(std::move(address)), ready_(std::move(ready)), failed_(std::move(failed)) {}

StreamDevice::~StreamDevice() {
    abort();
}

void StreamDevice::start() {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    std::lock_guard lock(mutex_);
    requestStreamFrom(0);
    tailComing_ = true;
    QMetaObject::invokeMethod(
        this, [this] { fetchTail(); }, Qt::QueuedConnection);
}

void StreamDevice::abort() {
    cancel(transfer_);
    cancelTail();
    std::lock_guard lock(mutex_);
    hasFailed_ = true;
    transferActive_ = false;
    arrived_.notify_all();
}

qint64 StreamDevice::size() const {
    std::lock_guard lock(mutex_);
    return static_cast<qint64>(total_ != 0 ? total_ : fillPos_);
}

bool StreamDevice::seek(qint64 pos) {
    if (pos < 0)
        return false;
    return QIODevice::seek(pos);
}

bool StreamDevice::atEnd() const {
    std::lock_guard lock(mutex_);
    if (hasFailed_)
        return true;
    const auto pos = static_cast<std::uint64_t>(this->pos());
    return total_ != 0 ? pos >= total_ : ended_ && pos >= fillPos_;
}

std::string StreamDevice::headBytes(std::size_t size) const {
    std::lock_guard lock(mutex_);
    return heldHead(size);
}

std::string StreamDevice::heldHead(std::size_t size) const {
    std::string head;
    for (std::uint64_t index = 0; head.size() < size; ++index) {
        const auto it = blocks_.find(index);
        if (it == blocks_.end())
            break;
        head.append(it->second, 0, std::min(it->second.size(), size - head.size()));
        if (it->second.size() < kBlockBytes)
            break;
    }
    return head;
}

bool StreamDevice::readerWaiting() const {
    std::lock_guard lock(mutex_);
    return waitingReaders_ > 0;
}

std::optional<std::uint64_t> StreamDevice::transferStoppedAt() const {
    std::lock_guard lock(mutex_);
    if (transferActive_ || transferRequested_)
        return std::nullopt;
    return fillPos_;
}

void StreamDevice::requestStreamFrom(std::uint64_t offset) {
    if (transferRequested_ || hasFailed_)
        return;
    transferRequested_ = true;
    QMetaObject::invokeMethod(
        this, [this, offset] { streamFrom(offset); }, Qt::QueuedConnection);
}

void StreamDevice::streamFrom(std::uint64_t offset) {
    cancel(transfer_);
    {
        std::lock_guard lock(mutex_);
        transferRequested_ = false;
        if (hasFailed_)
            return;
        // Bytes past a gap would not be contiguous with what the transfer delivers.
        if (offset != fillPos_)
            dropBlocks(offset / kBlockBytes, std::numeric_limits<std::uint64_t>::max());
        fillPos_ = offset;
        // Back before the end (after reading an index there): the bytes ahead come in windows
        // again, each asked for while the reader is still short of the last.
        if (rangesSupported_ && offset < total_)
            ended_ = false;
        transferActive_ = true;
    }
    // Asked for from the start too: a server that answers with a range can resume and seek.
    auto request = rangeRequest(address_, net::rangeFrom(offset), kMaxVideoBytes);
    net::StreamHandlers handlers;
    handlers.onResponse = [this, offset](const net::HttpResponse& head) {
        didReceiveHead(offset, head);
    };
    handlers.onData = [this](const char* data, std::size_t size) { didReceive(data, size); };
    handlers.onEnd = [this](const net::HttpResponse& end) { didEnd(end); };
    transfer_ = net::streamBody(std::move(request), std::move(handlers));
}

void StreamDevice::didReceiveHead(std::uint64_t offset, const net::HttpResponse& head) {
    if (head.status == 206) {
        const auto range = net::contentRangeOf(head);
        if (!range || range->first != offset)
            return fail("a range the player did not ask for");
        std::lock_guard lock(mutex_);
        rangesSupported_ = true;
        total_ = range->total;
    } else if (head.status == 200 && offset == 0) {
        std::lock_guard lock(mutex_);
        const auto length = head.header("Content-Length");
        total_ = length ? std::strtoull(length->c_str(), nullptr, 10) : 0;
        const auto accepts = head.header("Accept-Ranges");
        rangesSupported_ = accepts && *accepts == "bytes" && total_ > 0;
    } else if (head.status == 200) {
        return fail("the server cannot seek");
    } else {
        return fail("HTTP " + std::to_string(head.status));
    }
    std::uint64_t total = 0;
    {
        std::lock_guard lock(mutex_);
        total = total_;
    }
    if (total > kMaxVideoBytes)
        return fail("a video over the size limit");
}

void StreamDevice::didReceive(const char* data, std::size_t size) {
    bool stop = false;
    bool tooLarge = false;
    {
        std::lock_guard lock(mutex_);
        if (hasFailed_)
            return;
        store(data, size);
        retriesWithoutProgress_ = 0;
        stop = rangesSupported_ && fillPos_ > readPos_ + kAheadBytes;
        tooLarge = !rangesSupported_ && held_ > kMaxUnrangedVideoBytes;
        arrived_.notify_all();
    }
    if (tooLarge)
        return fail("a video over the size limit");
    if (stop) {
        cancel(transfer_);
        std::lock_guard lock(mutex_);
        transferActive_ = false;
    }
    maybeAnnounceReady();
}

void StreamDevice::store(const char* data, std::size_t size) {
    while (size > 0) {
        const auto [at, added] = blocks_.try_emplace(fillPos_ / kBlockBytes);
        if (added)
            at->second = takeBlock();
        auto& block = at->second;
        const std::size_t offsetInBlock = fillPos_ % kBlockBytes;
        if (block.size() > offsetInBlock) {
            held_ -= block.size() - offsetInBlock;
            block.resize(offsetInBlock);  // a resumed transfer rewrites the block's tail
        }
        const std::size_t take = std::min<std::size_t>(size, kBlockBytes - offsetInBlock);
        block.append(data, take);
        held_ += take;
        fillPos_ += take;
        data += take;
        size -= take;
    }
    evictBehind(readPos_);
}

std::string StreamDevice::takeBlock() {
    if (spareBlocks_.empty()) {
        std::string block;
        block.reserve(kBlockBytes);
        return block;
    }
    std::string block = std::move(spareBlocks_.back());
    spareBlocks_.pop_back();
    return block;
}

void StreamDevice::giveBlock(std::string block) {
    block.clear();
    if (spareBlocks_.size() < kSpareBlocks && block.capacity() >= kBlockBytes)
        spareBlocks_.push_back(std::move(block));
}

void StreamDevice::dropBlocks(std::uint64_t first, std::uint64_t end) {
    for (auto it = blocks_.lower_bound(std::max(first, kKeptHeadBlocks));
         it != blocks_.end() && it->first < end;) {
        held_ -= it->second.size();
        giveBlock(std::move(it->second));
        it = blocks_.erase(it);
    }
}

void StreamDevice::evictBehind(std::uint64_t readPos) {
    if (readPos >= kBehindBytes)
        dropBlocks(0, (readPos - kBehindBytes) / kBlockBytes);
}

void StreamDevice::didEnd(const net::HttpResponse& end) {
    transfer_.reset();
    std::unique_lock lock(mutex_);
    transferActive_ = false;
    if (hasFailed_)
        return;
    const bool complete = total_ == 0 ? !end.transportError : fillPos_ >= total_;
    if (complete) {
        ended_ = true;
        if (total_ == 0)
            total_ = fillPos_;
        arrived_.notify_all();
        lock.unlock();
        return maybeAnnounceReady();
    }
    if (!end.transportError && !rangesSupported_) {
        lock.unlock();
        return fail("the video ended early");
    }
    if (rangesSupported_ && retriesWithoutProgress_ < kRetries) {
        ++retriesWithoutProgress_;
        requestStreamFrom(fillPos_);
        return;
    }
    lock.unlock();
    fail(end.transportError.value_or("the video ended early"));
}

void StreamDevice::fail(const std::string& why) {
    cancel(transfer_);
    cancelTail();
    {
        std::lock_guard lock(mutex_);
        if (hasFailed_)
            return;
        hasFailed_ = true;
        transferActive_ = false;
        arrived_.notify_all();
    }
    if (failed_)
        failed_(why);
}

void StreamDevice::fetchTail() {
    {
        std::lock_guard lock(mutex_);
        if (hasFailed_ || !tailComing_)
            return;
    }
    auto request = rangeRequest(address_, net::rangeOfLast(kTailBytes), kTailBytes);
    net::StreamHandlers handlers;
    handlers.onResponse = [this](const net::HttpResponse& head) { didReceiveTailHead(head); };
    handlers.onData = [this](const char* data, std::size_t size) { didReceiveTail(data, size); };
    handlers.onEnd = [this](const net::HttpResponse&) { didEndTail(); };
    tailTransfer_ = net::streamBody(std::move(request), std::move(handlers));
}

// Only a range of the end is of use; anything else (the whole video from a server that
// cannot send ranges, a failure) leaves the reads to the transfer from the start.
void StreamDevice::didReceiveTailHead(const net::HttpResponse& head) {
    const auto range = head.status == 206 ? net::contentRangeOf(head) : std::nullopt;
    if (!range)
        return cancelTail();
    std::lock_guard lock(mutex_);
    tailStart_ = range->first;
    tailTotal_ = range->total;
    tail_.reserve(static_cast<std::size_t>(std::min(kTailBytes, tailTotal_ - tailStart_)));
}

void StreamDevice::didReceiveTail(const char* data, std::size_t size) {
    std::lock_guard lock(mutex_);
    const std::uint64_t room = tailTotal_ - tailStart_ - tail_.size();
    tail_.append(data, static_cast<std::size_t>(std::min<std::uint64_t>(size, room)));
    arrived_.notify_all();
}

// What arrived stays, even from a tail cut short: it is where the reply said it is.
void StreamDevice::didEndTail() {
    tailTransfer_.reset();
    std::lock_guard lock(mutex_);
    tailComing_ = false;
    arrived_.notify_all();
}

void StreamDevice::cancelTail() {
    cancel(tailTransfer_);
    std::lock_guard lock(mutex_);
    tailComing_ = false;
    arrived_.notify_all();
}

std::size_t StreamDevice::copyFromTail(std::uint64_t pos, char* out, std::size_t maxSize) const {
    // A tail of another length than the video's is of another file.
    if (tailTotal_ == 0 || tailTotal_ != total_ || pos < tailStart_ ||
        pos >= tailStart_ + tail_.size())
        return 0;
    const auto offset = static_cast<std::size_t>(pos - tailStart_);
    const std::size_t take = std::min(maxSize, tail_.size() - offset);
    std::memcpy(out, tail_.data() + offset, take);
    return take;
}

bool StreamDevice::tailWillBring(std::uint64_t pos) const {
    if (!tailComing_ || total_ == 0 || pos >= total_)
        return false;
    if (tailTotal_ != 0)
        return tailTotal_ == total_ && pos >= tailStart_;
    return pos >= total_ - std::min(total_, kTailBytes);
}

void StreamDevice::maybeAnnounceReady() {
    if (announcedReady_)
        return;
    if (!startTellsWhatItIs())
        return;
    announcedReady_ = true;
    if (ready_)
        ready_();
    // A refusal has failed the device, which every read sees first.
    std::lock_guard lock(mutex_);
    admitted_ = true;
    arrived_.notify_all();
}

bool StreamDevice::startTellsWhatItIs() {
    std::string signature;
    {
        std::lock_guard lock(mutex_);
        if (hasFailed_)
            return false;
        const std::uint64_t wanted = total_ == 0 ? kOpenBytes : std::min(total_, kOpenBytes);
        if (ended_ || fillPos_ >= wanted)
            return true;
        if (fillPos_ < ui::kPictureSignatureBytes || lookedAtSignature_)
            return false;
        lookedAtSignature_ = true;
        signature = heldHead(ui::kPictureSignatureBytes);
    }
    return !ui::mayBeginPicture(signature);
}

std::uint64_t StreamDevice::arrivedBytes() const {
    std::lock_guard lock(mutex_);
    return fillPos_;
}

std::size_t StreamDevice::copyHeld(std::uint64_t pos, char* out, std::size_t maxSize) const {
    const auto it = blocks_.find(pos / kBlockBytes);
    if (it == blocks_.end())
        return 0;
    const std::size_t offsetInBlock = pos % kBlockBytes;
    if (it->second.size() <= offsetInBlock)
        return 0;
    const std::size_t take = std::min(maxSize, it->second.size() - offsetInBlock);
    std::memcpy(out, it->second.data() + offsetInBlock, take);
    return take;
}

qint64 StreamDevice::readData(char* data, qint64 maxSize) {
    const auto pos = static_cast<std::uint64_t>(this->pos());
    std::unique_lock lock(mutex_);
    while (true) {
        if (hasFailed_)
            return -1;
        if (!admitted_) {
            if (!waitForBytes(lock))
                return -1;
            continue;
        }
        const std::uint64_t total = total_ != 0 ? total_ : (ended_ ? fillPos_ : 0);
        if (total != 0 && pos >= total)
            return 0;
        if (const auto copied = copyHeld(pos, data, static_cast<std::size_t>(maxSize))) {
            readPos_ = pos + copied;
            if (rangesSupported_ && !transferActive_ && !ended_ && fillPos_ < total_ &&
                fillPos_ < readPos_ + kResumeBytes)
                requestStreamFrom(fillPos_);
            return static_cast<qint64>(copied);
        }
        // The window stays where the reads from the start are.
        if (const auto copied = copyFromTail(pos, data, static_cast<std::size_t>(maxSize)))
            return static_cast<qint64>(copied);
        if (tailWillBring(pos)) {
            if (!waitForBytes(lock))
                return -1;
            continue;
        }
        const bool coming = (transferActive_ || transferRequested_) && pos >= fillPos_ &&
                            pos < fillPos_ + kNearBytes;
        if (!coming) {
            if (!rangesSupported_ && !transferActive_)
                return -1;  // gone from the window and no way to fetch it again
            if (rangesSupported_) {
                readPos_ = pos;
                requestStreamFrom(pos - pos % kBlockBytes);
            }
        }
        if (!waitForBytes(lock))
            return -1;
    }
}

bool StreamDevice::waitForBytes(std::unique_lock<std::mutex>& lock) {
    if (!onMainThread()) {
        ++waitingReaders_;
        arrived_.wait_for(lock, std::chrono::milliseconds(200));
        --waitingReaders_;
        return true;
    }
    // The transfer delivers on this thread: let it.
    lock.unlock();
    QCoreApplication::processEvents(
        QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
    lock.lock();
    return true;
}

PlayerStream::PlayerStream(const std::string& address)
    : device_(std::make_unique<StreamDevice>(
          address, [this] { ready_ = true; }, [this](const std::string& why) { failure_ = why; })) {
    device_->start();
}

PlayerStream::~PlayerStream() = default;

std::uint64_t PlayerStream::size() const {
    return static_cast<std::uint64_t>(device_->size());
}

std::string PlayerStream::read(std::uint64_t pos, std::size_t maxSize) {
    if (!device_->seek(static_cast<qint64>(pos)))
        return {};
    const QByteArray bytes = device_->read(static_cast<qint64>(maxSize));
    return bytes.toStdString();
}

std::optional<std::uint64_t> PlayerStream::transferStoppedAt() const {
    return device_->transferStoppedAt();
}

std::uint64_t PlayerStream::arrivedBytes() const {
    return device_->arrivedBytes();
}

}  // namespace vlm::media
