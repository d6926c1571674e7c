#pragma once

// Private to platform/: the bytes of a video as the HTTP client streams them in, read by the
// decoder on its own threads.

#include <QIODevice>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_client.h"

namespace vlm::media {

// A random-access device over a video address. Bytes arrive through net::streamBody, so the
// address gate, the redirect rule, the time-outs and the size bound hold on every hop; the
// decoder's own HTTP stack is never used.
//
// Memory stays bounded: the device keeps a window of blocks around the read position (and
// the first blocks, which the decoder reads again when it seeks). Where the server answers
// range requests, the transfer stops once it is far enough ahead of the reader and starts
// again from the missing byte when the reader comes near, or when it seeks elsewhere.
// Without range support the video streams once from the start; a seek back past the window
// then fails, and the whole video must fit the non-range bound.
//
// The last bytes are asked for alongside the start: decoders read an index there before the
// first frame, and meanwhile the transfer from the start goes on rather than being cut and
// asked for again.
//
// A read of bytes that have not arrived waits for them: on a decoder thread by blocking (the
// transfer runs on the main thread, which must never wait for the decoder in turn), on the
// main thread by processing events until they come.
class StreamDevice : public QIODevice {
  public:
    // Handlers run on the main loop: ready once enough of the start has arrived to tell what
    // it is (the first 64 KB, or all of a shorter one; only the first 4 KB when no picture
    // begins so), failed once with the reason for the log. Reads wait
    // until ready has returned: it may still refuse the bytes by aborting the device.
    StreamDevice(std::string address, std::function<void()> ready,
                 std::function<void(const std::string&)> failed);
    ~StreamDevice() override;

    void start();
    // Ends every transfer and wakes a waiting reader with an error; called before the
    // decoder is destroyed, so that its threads can end.
    void abort();

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;
    bool atEnd() const override;

    // The first bytes of the video that have arrived, up to size.
    std::string headBytes(std::size_t size) const;
    // Where the transfer has got to: the next byte it will deliver; for tests.
    std::uint64_t arrivedBytes() const;
    // Whether a decoder thread waits in a read for bytes that have not arrived.
    bool readerWaiting() const;
    // Where the last transfer stopped, while none runs or is on its way; for tests.
    std::optional<std::uint64_t> transferStoppedAt() const;

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    void streamFrom(std::uint64_t offset);
    void didReceiveHead(std::uint64_t offset, const net::HttpResponse& head);
    void didReceive(const char* data, std::size_t size);
    void didEnd(const net::HttpResponse& end);
    void fail(const std::string& why);
    void store(const char* data, std::size_t size);
    void evictBehind(std::uint64_t readPos);
    // Drops the blocks with an index in [first, end), but never the first blocks; their
    // memory is kept for reuse.
    void dropBlocks(std::uint64_t first, std::uint64_t end);
    // An empty block with room for a whole one, from the spare blocks when there is one; a
    // dropped block goes back among them. Lock held.
    std::string takeBlock();
    void giveBlock(std::string block);
    void maybeAnnounceReady();
    // Whether the bytes from the start tell what the video is (see ready).
    bool startTellsWhatItIs();
    // The first bytes that have arrived, up to size. Lock held.
    std::string heldHead(std::size_t size) const;
    void fetchTail();
    void didReceiveTailHead(const net::HttpResponse& head);
    void didReceiveTail(const char* data, std::size_t size);
    void didEndTail();
    void cancelTail();
    // Copies bytes at pos from the tail; 0 when they are not there. Lock held.
    std::size_t copyFromTail(std::uint64_t pos, char* out, std::size_t maxSize) const;
    // Whether the tail, still arriving, will bring the byte at pos. Lock held.
    bool tailWillBring(std::uint64_t pos) const;
    // Called with the lock held, from any thread: starts a transfer at offset on the main
    // loop unless one is on its way.
    void requestStreamFrom(std::uint64_t offset);
    // Copies held bytes at pos; 0 when they are not here. Lock held.
    std::size_t copyHeld(std::uint64_t pos, char* out, std::size_t maxSize) const;
    bool waitForBytes(std::unique_lock<std::mutex>& lock);

    const std::string address_;
    std::function<void()> ready_;
    std::function<void(const std::string&)> failed_;
    std::shared_ptr<net::HttpStream> transfer_;      // main thread only
    std::shared_ptr<net::HttpStream> tailTransfer_;  // main thread only
    bool announcedReady_ = false;                    // main thread only
    int retriesWithoutProgress_ = 0;                 // main thread only

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::map<std::uint64_t, std::string> blocks_;  // block index → bytes (last may be partial)
    std::vector<std::string> spareBlocks_;         // emptied blocks kept for reuse
    std::uint64_t total_ = 0;                      // 0 while unknown
    std::uint64_t fillPos_ = 0;                    // next byte the transfer will deliver
    std::uint64_t readPos_ = 0;                    // where the reader last read
    bool transferActive_ = false;
    bool transferRequested_ = false;
    bool rangesSupported_ = false;
    // Every byte up to the end has arrived (or the server said the body is over); cleared when a
    // ranged transfer starts again before the end.
    bool ended_ = false;
    bool hasFailed_ = false;
    bool admitted_ = false;           // ready has returned
    bool lookedAtSignature_ = false;  // the first bytes were looked at for a picture's
    std::size_t held_ = 0;
    int waitingReaders_ = 0;
    std::string tail_;             // the last bytes of the video, from tailStart_ on
    std::uint64_t tailStart_ = 0;  // set with tailTotal_
    std::uint64_t tailTotal_ = 0;  // the length the tail's reply gave; 0 before it
    bool tailComing_ = false;      // asked for, and not ended
};

}  // namespace vlm::media
