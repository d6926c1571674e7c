/*
 * Keeps handlers under names and calls the matching ones directly from post(). The registrations
 * sit in a shared Impl that tokens reference only weakly, so a token never keeps a centre's state
 * alive. Nothing here locks, so calls from several threads must not overlap.
 */
#include "platform/foundation/notification_center.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vlm::foundation {

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        // Ends the registration held so far; overwriting the function alone would leave that
        // handler registered with no token to remove it.
        reset();
        unregister_ = std::move(other.unregister_);
        // A moved-from std::function may still hold its target, and the other token would then
        // unregister as well.
        other.unregister_ = nullptr;
    }
    return *this;
}

void ObserverToken::reset() {
    // Emptied before the call, so a repeated or re-entrant reset() does nothing.
    if (auto unregister = std::exchange(unregister_, nullptr)) {
        unregister();
    }
}

struct NotificationCenter::Impl {
    struct Registration {
        std::uint64_t id;
        std::string name;
        Handler handler;
        bool removed = false;
    };

    std::vector<std::shared_ptr<Registration>> registrations;
    std::uint64_t nextId = 1;

    // Marks the entry before erasing it, because a post() under way may still hold it in its own
    // list; an unknown id is ignored.
    void remove(std::uint64_t id) {
        const auto found = std::find_if(registrations.begin(), registrations.end(),
                                        [id](const auto& entry) { return entry->id == id; });
        if (found != registrations.end()) {
            (*found)->removed = true;
            registrations.erase(found);
        }
    }
};

NotificationCenter::NotificationCenter() : impl_(std::make_shared<Impl>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::addObserver(const std::string& name, Handler handler) {
    // Ids are not reused, so a token can't remove a later registration.
    const auto id = impl_->nextId++;
    impl_->registrations.push_back(
        std::make_shared<Impl::Registration>(Impl::Registration{id, name, std::move(handler)}));
    // The token may outlive the centre; then there is nothing left to unregister.
    return ObserverToken([weakImpl = std::weak_ptr<Impl>(impl_), id] {
        if (const auto impl = weakImpl.lock()) {
            impl->remove(id);
        }
    });
}

// Delivers to the registrations present when posting starts; one removed by an earlier
// handler of the same post is skipped, one added during delivery waits for the next post.
void NotificationCenter::post(const std::string& name, const void* object) {
    // A separate list, since handlers may add or remove registrations and so invalidate iterators
    // into the original.
    std::vector<std::shared_ptr<Impl::Registration>> receivers;
    for (const auto& entry : impl_->registrations) {
        if (entry->name == name) {
            receivers.push_back(entry);
        }
    }
    const Notification notification{name, object};
    // If a handler destroys the centre, tokens released afterwards can still lock Impl and mark
    // their entries removed, which the loop checks.
    const auto keepAlive = impl_;
    for (const auto& receiver : receivers) {
        if (!receiver->removed && receiver->handler) {
            const Handler handler = receiver->handler;
            handler(notification);
        }
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(impl_->registrations.begin(), impl_->registrations.end(),
                      [&name](const auto& entry) { return entry->name == name; }));
}

}  // namespace vlm::foundation
