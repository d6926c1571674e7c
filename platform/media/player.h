#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace vlm::media {

// The largest video the player takes: a longer download is refused as it streams in.
inline constexpr std::size_t kMaxVideoBytes = 64 * 1024 * 1024;

// A video player for one address. The address passes the address gate before anything
// loads; a refused address leaves the player failed at once and nothing is fetched. The
// video is fetched through the HTTP client (so redirects, time-outs and the size bound are
// the client's) and decoded from memory once it has arrived.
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
