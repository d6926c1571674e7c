#include "platform/media/image_loader.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"

namespace vlm::media {
namespace {

bool startsWith(const std::string& bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && bytes.compare(0, prefix.size(), prefix) == 0;
}

// An SVG document: text (no bitmap signature) with an <svg element near its start.
bool looksLikeSVG(const std::string& bytes, const net::HttpResponse& reply) {
    if (auto type = reply.header("Content-Type"); type && type->find("svg") != std::string::npos) {
        return true;
    }
    if (startsWith(bytes, "\x89PNG") || startsWith(bytes, "\xff\xd8") ||
        startsWith(bytes, "GIF8")) {
        return false;
    }
    return bytes.substr(0, 4096).find("<svg") != std::string::npos;
}

}  // namespace

// Downloads are shared by address: every caller asking for an address while it is being
// fetched waits for the same reply. Image views remember which request is theirs (a
// generation number), so a reply for an address a view no longer wants never lands in it.
struct ImageLoader::Impl {
    using Completion = std::function<void(const ui::Image&)>;
    struct Waiter {
        Completion completion;
        bool prefetch = false;
    };

    std::unordered_map<std::string, ui::Image> cache;
    std::unordered_map<std::string, std::vector<Waiter>> inFlight;
    std::map<std::weak_ptr<ui::ImageView>, std::uint64_t, std::owner_less<>> viewGenerations;
    std::uint64_t nextGeneration = 1;
    std::vector<std::string> requested;
    bool svgRegistered = false;

    void load(const std::string& url, Waiter waiter);
    void finish(const std::string& url, const net::HttpResponse& reply);
    ui::Image decode(const net::HttpResponse& reply) const;
    void forgetDeadViews();
};

void ImageLoader::Impl::load(const std::string& url, Waiter waiter) {
    if (auto cached = cache.find(url); cached != cache.end()) {
        foundation::dispatchAsync(
            [image = cached->second, done = std::move(waiter.completion)] { done(image); });
        return;
    }
    auto [pending, isNew] = inFlight.try_emplace(url);
    pending->second.push_back(std::move(waiter));
    if (!isNew) {
        return;
    }
    // The client refuses addresses failing the gate itself, on a later turn.
    net::HttpRequest request;
    request.url = url;
    net::HttpClient::send(std::move(request),
                          [this, url](const net::HttpResponse& reply) { finish(url, reply); });
}

void ImageLoader::Impl::finish(const std::string& url, const net::HttpResponse& reply) {
    auto pending = inFlight.find(url);
    if (pending == inFlight.end()) {
        return;
    }
    std::vector<Waiter> waiters = std::move(pending->second);
    inFlight.erase(pending);
    if (waiters.empty()) {
        return;  // only cancelled prefetches asked for it
    }
    const ui::Image image = decode(reply);
    if (!image.isEmpty()) {
        cache[url] = image;
    }
    for (auto& waiter : waiters) {
        if (waiter.completion) {
            waiter.completion(image);
        }
    }
}

ui::Image ImageLoader::Impl::decode(const net::HttpResponse& reply) const {
    if (reply.transportError || reply.status < 200 || reply.status > 299) {
        return {};
    }
    if (!svgRegistered && looksLikeSVG(reply.body, reply)) {
        return {};
    }
    return ui::Image::fromData(reply.body);
}

void ImageLoader::Impl::forgetDeadViews() {
    std::erase_if(viewGenerations, [](const auto& entry) { return entry.first.expired(); });
}

ImageLoader::ImageLoader() : impl_(std::make_unique<Impl>()) {}

ImageLoader& ImageLoader::shared() {
    static ImageLoader loader;
    return loader;
}

void ImageLoader::loadImage(const std::string& url, const std::shared_ptr<ui::ImageView>& view,
                            const ui::Image& placeholder) {
    if (!view) {
        return;
    }
    impl_->forgetDeadViews();
    const std::uint64_t generation = impl_->nextGeneration++;
    impl_->viewGenerations[view] = generation;
    view->setLoadingAddress(url);
    view->setImage(placeholder);
    if (url.empty()) {
        return;
    }
    impl_->requested.push_back(url);
    std::weak_ptr<ui::ImageView> weakView = view;
    impl_->load(url,
                {[this, weakView, generation](const ui::Image& image) {
                     auto target = weakView.lock();
                     if (!target || image.isEmpty()) {
                         return;
                     }
                     auto current = impl_->viewGenerations.find(weakView);
                     if (current != impl_->viewGenerations.end() && current->second == generation) {
                         target->setImage(image);
                     }
                 },
                 false});
}

void ImageLoader::fetch(const std::string& url, std::function<void(const ui::Image&)> completion) {
    impl_->requested.push_back(url);
    impl_->load(url, {std::move(completion), false});
}

void ImageLoader::prefetch(const std::vector<std::string>& urls) {
    for (const auto& url : urls) {
        if (url.empty()) {
            continue;
        }
        impl_->requested.push_back(url);
        impl_->load(url, {nullptr, true});
    }
}

void ImageLoader::cancelPrefetching() {
    for (auto& [url, waiters] : impl_->inFlight) {
        std::erase_if(waiters, [](const Impl::Waiter& waiter) { return waiter.prefetch; });
    }
}

void ImageLoader::registerSVGDecoder() {
    impl_->svgRegistered = true;
}

bool ImageLoader::isSVGDecoderRegistered() const {
    return impl_->svgRegistered;
}

void ImageLoader::clearCache() {
    impl_->cache.clear();
}

void ImageLoader::reset() {
    impl_->cache.clear();
    impl_->inFlight.clear();
    impl_->viewGenerations.clear();
    impl_->requested.clear();
    impl_->svgRegistered = false;
}

const std::vector<std::string>& ImageLoader::requestedAddresses() const {
    return impl_->requested;
}

}  // namespace vlm::media
