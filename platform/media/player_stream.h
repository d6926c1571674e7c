#pragma once

// The player's stream of a video's bytes, without Qt in sight: tests read it here the way
// the decoder reads it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vlm::media {

class StreamDevice;

// The stream the player reads a video address through, read on the main thread: a read of
// bytes that have not arrived lets the main loop run until they come, as the decoder's reads
// wait on its own threads.
class PlayerStream {
  public:
    // Starts streaming address.
    explicit PlayerStream(const std::string& address);
    ~PlayerStream();
    PlayerStream(const PlayerStream&) = delete;
    PlayerStream& operator=(const PlayerStream&) = delete;

    // Whether enough of the start has arrived to open the video.
    bool isReady() const { return ready_; }
    // Why the stream failed; empty while it has not.
    const std::string& failure() const { return failure_; }
    std::uint64_t size() const;
    // Up to maxSize bytes at pos (fewer at the end of what is held); empty past the end or
    // on failure.
    std::string read(std::uint64_t pos, std::size_t maxSize);
    // Where the last transfer stopped, while none runs or is on its way.
    std::optional<std::uint64_t> transferStoppedAt() const;
    // Where the transfer has got to: the next byte it will deliver.
    std::uint64_t arrivedBytes() const;

  private:
    bool ready_ = false;
    std::string failure_;
    std::unique_ptr<StreamDevice> device_;
};

}  // namespace vlm::media
