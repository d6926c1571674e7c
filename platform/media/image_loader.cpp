/*
 * Fetches pictures by address, decodes them and hands them to image views or callbacks, keeping
 * the results in a cache bounded by bytes. A request is answered from the cache if possible;
 * otherwise it joins the download under way for its address or starts one. The reply is decoded
 * once, cached if it gave a picture, and passed to the requests still waiting. No lock guards this
 * state, so requests and replies have to share one thread.
 */
#include "platform/media/image_loader.h"

#include <algorithm>
#include <list>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/foundation/run_loop.h"
#include "platform/media/image_loader_p.h"
#include "platform/net/http_client.h"
#include "platform/ui/image_decode.h"
#include "platform/ui/image_p.h"
#include "platform/ui/image_view.h"

#include <QImage>

namespace vlm::media {
namespace {

bool startsWith(const std::string& bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && bytes.compare(0, prefix.size(), prefix) == 0;
}

// An SVG document: text (no bitmap signature) with an <svg element near its start.
bool looksLikeSVG(const std::string& bytes, const net::HttpResponse& reply) {
    // The declared type wins over the bytes: "image/svg+xml" contains "svg" and settles it without
    // a look at the body.
    if (auto type = reply.header("Content-Type"); type && type->find("svg") != std::string::npos) {
        return true;
    }
    // Ruled out before the text search, since a bitmap's embedded metadata could contain "<svg"
    // too.
    if (startsWith(bytes, "\x89PNG") || startsWith(bytes, "\xff\xd8") ||
        startsWith(bytes, "GIF8")) {
        return false;
    }
    return bytes.substr(0, 4096).find("<svg") != std::string::npos;
}

// Bytes an image takes in the cache: its pixels, and an SVG's source.
std::size_t costOf(const ui::Image& image, const std::string& svgSource) {
    // For an SVG the pixels are only the small probe made by decode(), so without the source's
    // length a large document would count as almost nothing.
    const QImage& pixels = ui::qImageOf(image);
    return static_cast<std::size_t>(pixels.sizeInBytes()) + svgSource.size();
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
        std::optional<ui::Size> renderSize;  // SVG only
    };
    struct Decoded {
        ui::Image image;
        // An SVG is kept as its source and rendered for each waiter at the size it shows
        // (its declared size when none is asked); image then only tells that it parses.
        std::string svgSource;
        ui::Image imageFor(const Waiter& waiter) const {
            if (svgSource.empty()) {
                return image;
            }
            return waiter.renderSize ? ui::imageShownAt(svgSource, *waiter.renderSize)
                                     : ui::Image::fromData(svgSource);
        }
    };

    // Decoded images by address, the most recently used first, bounded by kMaxImageCacheBytes.
    struct CacheEntry {
        std::string url;
        Decoded decoded;
        std::size_t bytes = 0;
    };
    std::list<CacheEntry> recency;
    // Points into recency. List iterators survive splicing and the removal of other entries, so
    // both containers stay in step as long as entries are added and removed in pairs.
    std::unordered_map<std::string, std::list<CacheEntry>::iterator> cache;
    std::size_t cachedBytes = 0;

    const Decoded* cached(const std::string& url);
    void remember(const std::string& url, const Decoded& decoded);
    void clearCache();

    // An entry means a download is under way, even when its list of waiters has become empty.
    std::unordered_map<std::string, std::vector<Waiter>> inFlight;
    // Ordered by owner, not by address, so a key keeps its place after its view dies and a new
    // view at the same address is not mistaken for it.
    std::map<std::weak_ptr<ui::ImageView>, std::uint64_t, std::owner_less<>> viewGenerations;
    std::uint64_t nextGeneration = 1;
    std::vector<std::string> requested;
    bool svgRegistered = false;

    void load(const std::string& url, Waiter waiter);
    void finish(const std::string& url, const net::HttpResponse& reply);
    Decoded decode(const net::HttpResponse& reply) const;
    void loadInto(const std::string& url, const std::shared_ptr<ui::ImageView>& view,
                  const ui::Image& placeholder, std::optional<ui::Size> renderSize);
    void forgetDeadViews();
};

const ImageLoader::Impl::Decoded* ImageLoader::Impl::cached(const std::string& url) {
    const auto found = cache.find(url);
    if (found == cache.end()) {
        return nullptr;
    }
    // Moves the node without copying the picture. The returned pointer is good only until the
    // entry is evicted, replaced or cleared.
    recency.splice(recency.begin(), recency, found->second);
    return &found->second->decoded;
}

// The least recently used images go first; one image over the whole bound is not kept.
void ImageLoader::Impl::remember(const std::string& url, const Decoded& decoded) {
    // The old entry goes first, so that its bytes are not counted twice.
    if (const auto found = cache.find(url); found != cache.end()) {
        cachedBytes -= found->second->bytes;
        recency.erase(found->second);
        cache.erase(found);
    }
    const std::size_t bytes = costOf(decoded.image, decoded.svgSource);
    // Checked before evicting, so an oversized picture does not empty the cache for nothing.
    if (bytes > kMaxImageCacheBytes) {
        return;
    }
    // With a bound of 100, 90 cached and 20 coming in, the oldest entries go until at most 80
    // remain.
    while (!recency.empty() && cachedBytes + bytes > kMaxImageCacheBytes) {
        cachedBytes -= recency.back().bytes;
        // The map entry goes before the list node, because the address used for the lookup lives
        // in that node.
        cache.erase(recency.back().url);
        recency.pop_back();
    }
    recency.push_front({url, decoded, bytes});
    cache[url] = recency.begin();
    cachedBytes += bytes;
}

void ImageLoader::Impl::clearCache() {
    cache.clear();
    recency.clear();
    cachedBytes = 0;
}

void ImageLoader::Impl::load(const std::string& url, Waiter waiter) {
    if (const Decoded* decoded = cached(url)) {
        // A cached picture is also delivered through the run loop, so the completion does not run
        // inside the caller's own call. The picture is taken out now, as the entry may be evicted
        // by then.
        foundation::dispatchAsync(
            [image = decoded->imageFor(waiter), done = std::move(waiter.completion)] {
                if (done) {
                    done(image);
                }
            });
        return;
    }
    // Finds or creates the entry in one step; only the request that created it goes on to send.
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
    // Nothing is found when reset() dropped the downloads in the meantime.
    auto pending = inFlight.find(url);
    if (pending == inFlight.end()) {
        return;
    }
    // The waiters are taken out and the entry erased before any completion runs, so a completion
    // may ask for the same address again without disturbing the loop below.
    std::vector<Waiter> waiters = std::move(pending->second);
    inFlight.erase(pending);
    if (waiters.empty()) {
        return;  // only cancelled prefetches asked for it
    }
    const Decoded decoded = decode(reply);
    // Failures are not cached, so the next request for the address downloads again.
    if (!decoded.image.isEmpty()) {
        remember(url, decoded);
    }
    for (auto& waiter : waiters) {
        if (waiter.completion) {
            // Waiters hear of a failure too, as an empty image.
            waiter.completion(decoded.image.isEmpty() ? ui::Image() : decoded.imageFor(waiter));
        }
    }
}

ImageLoader::Impl::Decoded ImageLoader::Impl::decode(const net::HttpResponse& reply) const {
    if (reply.transportError || reply.status < 200 || reply.status > 299) {
        return {};
    }
    if (looksLikeSVG(reply.body, reply)) {
        if (!svgRegistered) {
            return {};
        }
        // The source is returned even when the probe comes out empty; finish() goes by the image
        // alone and then ignores it.
        return {ui::imageShownAt(reply.body, ui::Size{1, 1}), reply.body};
    }
    return {ui::Image::fromData(reply.body), {}};
}

void ImageLoader::Impl::forgetDeadViews() {
    std::erase_if(viewGenerations, [](const auto& entry) { return entry.first.expired(); });
}

ImageLoader::ImageLoader() : impl_(std::make_unique<Impl>()) {}

ImageLoader& ImageLoader::shared() {
    static ImageLoader loader;
    return loader;
}

void ImageLoader::Impl::loadInto(const std::string& url, const std::shared_ptr<ui::ImageView>& view,
                                 const ui::Image& placeholder, std::optional<ui::Size> renderSize) {
    if (!view) {
        return;
    }
    forgetDeadViews();
    // Taken even for an empty address, so that clearing a view also outdates the request it made
    // before.
    const std::uint64_t generation = nextGeneration++;
    viewGenerations[view] = generation;
    view->setLoadingAddress(url);
    view->setImage(placeholder);
    if (url.empty()) {
        return;
    }
    requested.push_back(url);
    // Held weakly, so a slow download does not keep a discarded view alive.
    std::weak_ptr<ui::ImageView> weakView = view;
    auto deliver = [this, weakView, generation](const ui::Image& image) {
        auto target = weakView.lock();
        // On failure the placeholder stays in place.
        if (!target || image.isEmpty()) {
            return;
        }
        auto current = viewGenerations.find(weakView);
        // If a view asks for A as generation 1 and then for B as generation 2, A's late reply
        // carries 1, finds 2 and is dropped.
        if (current != viewGenerations.end() && current->second == generation) {
            target->setImage(image);
        }
    };
    load(url, {std::move(deliver), false, renderSize});
}

void ImageLoader::loadImage(const std::string& url, const std::shared_ptr<ui::ImageView>& view,
                            const ui::Image& placeholder) {
    impl_->loadInto(url, view, placeholder, std::nullopt);
}

void ImageLoader::loadImage(const std::string& url, const std::shared_ptr<ui::ImageView>& view,
                            const ui::Image& placeholder, ui::Size renderSize) {
    impl_->loadInto(url, view, placeholder, renderSize);
}

void ImageLoader::fetch(const std::string& url, std::function<void(const ui::Image&)> completion) {
    impl_->requested.push_back(url);
    impl_->load(url, {std::move(completion), false, std::nullopt});
}

void ImageLoader::prefetch(const std::vector<std::string>& urls) {
    for (const auto& url : urls) {
        if (url.empty()) {
            continue;
        }
        impl_->requested.push_back(url);
        // Without a completion the waiter still counts, which makes finish() decode the reply and
        // put it in the cache.
        impl_->load(url, {nullptr, true, std::nullopt});
    }
}

void ImageLoader::cancelPrefetching() {
    for (auto& [url, waiters] : impl_->inFlight) {
        // Only the waiters go; the download carries on. A view asking for the address before the
        // reply arrives joins it, and the picture is then decoded as usual.
        std::erase_if(waiters, [](const Impl::Waiter& waiter) { return waiter.prefetch; });
    }
}

void ImageLoader::registerSVGDecoder() {
    // Read when a reply is decoded. SVGs that arrived earlier gave empty images and were not
    // cached, so asking again fetches them anew.
    impl_->svgRegistered = true;
}

bool ImageLoader::isSVGDecoderRegistered() const {
    return impl_->svgRegistered;
}

void ImageLoader::clearCache() {
    // Downloads under way are untouched and may fill the cache again.
    impl_->clearCache();
}

void ImageLoader::reset() {
    // nextGeneration is left running: a delivery already queued on the run loop could otherwise
    // match a number given out again after the reset.
    impl_->clearCache();
    impl_->inFlight.clear();
    impl_->viewGenerations.clear();
    impl_->requested.clear();
    impl_->svgRegistered = false;
}

const std::vector<std::string>& ImageLoader::requestedAddresses() const {
    return impl_->requested;
}

}  // namespace vlm::media
