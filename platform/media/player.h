#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace vlm::media {

// The largest video the player plays from a server that answers range requests; only a
// window of it is held in memory at a time.
inline constexpr std::size_t kMaxVideoBytes = std::size_t{2} * 1024 * 1024 * 1024;
// From a server without range requests the video streams once from the start, and what is
// held (the part the decoder has not read yet) may not grow past this.
inline constexpr std::size_t kMaxUnrangedVideoBytes = 64 * 1024 * 1024;

// A video player for one address. The address passes the address gate before anything
// loads; a refused address leaves the player failed at once and nothing is fetched. The
// video streams in through the HTTP client (so the gate, redirects, time-outs and the size
// bound are the client's, on every hop) and plays while it loads: the first frame needs
// only the start of the video, and a seek fetches from the new position where the server
// allows it.
//
// play() may be called at any time: while the video loads it is remembered and playback
// starts when the video is ready. Handlers run on the main loop, never inside the call that
// caused them.
class Player : public std::enable_shared_from_this<Player> {
  public:
    enum class Status { Loading, ReadyToPlay, Failed };

    static std::shared_ptr<Player> make(const std::string& address);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const std::string& address() const;
    Status status() const;
    // Why the player failed, for the log (never carries the address); empty otherwise.
    const std::string& error() const;

    void play();
    void pause();
    // Whether playback was asked for and is neither paused, finished nor failed.
    bool isPlaying() const;
    // Whether the player waits for bytes: the video is opening or playback has caught up
    // with what has arrived.
    bool isWaitingForData() const;

    // Milliseconds; the length is 0 until the video has opened.
    long long position() const;
    long long duration() const;
    // Moves playback to position (clamped to the video); ignored before the video opened.
    void seek(long long position);
    // Frames drawn so far (a frame after a seek counts too).
    int framesShown() const;

    // Runs each time playback reaches the end of the video.
    void setDidPlayToEndHandler(std::function<void()> handler);
    // Runs once when the video cannot be loaded or played.
    void setFailureHandler(std::function<void(const std::string& error)> handler);

    struct Impl;
    Impl& impl() const { return *impl_; }

  private:
    Player();
    std::unique_ptr<Impl> impl_;
};

}  // namespace vlm::media
