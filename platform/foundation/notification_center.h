#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vlm::foundation {

struct Notification {
    std::string name;
    const void* object = nullptr;  // the posting object, for identity only
};

// Ends its registration when destroyed. A screen keeps its tokens as members, so its
// observers go with it.
class ObserverToken {
  public:
    ObserverToken() = default;
    explicit ObserverToken(std::function<void()> unregister) : unregister_(std::move(unregister)) {}
    ObserverToken(ObserverToken&& other) noexcept : unregister_(std::move(other.unregister_)) {
        other.unregister_ = nullptr;
    }
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken() { reset(); }
    void reset();

  private:
    std::function<void()> unregister_;
};

// Delivers synchronously, once per registration, in registration order.
class NotificationCenter {
  public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    [[nodiscard]] ObserverToken addObserver(const std::string& name, Handler handler);
    void post(const std::string& name, const void* object = nullptr);
    // Number of live registrations for name (tests).
    std::size_t observerCount(const std::string& name) const;

    NotificationCenter();
    ~NotificationCenter();

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace vlm::foundation
