#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/image_view.h"

namespace vlm::media {

// The image loader and its cache: loads addresses (bitmaps, and SVG once the SVG decoder
// is registered) into image views, prefetches, and keeps decoded images in memory. Every
// address passes the address gate first. Delivery is on the main loop, never inside the
// call.
class ImageLoader {
  public:
    static ImageLoader& shared();

    // Sets the image view's image when the address loads (the placeholder until then).
    // A later call for the same view replaces the earlier one; a failed load leaves the
    // view with the placeholder (empty when none).
    void loadImage(const std::string& url, const std::shared_ptr<ui::ImageView>& view,
                   const ui::Image& placeholder = {});
    // The same, asking the SVG decoder to render an SVG picture at renderSize (bitmaps keep
    // their own size).
    void loadImage(const std::string& url, const std::shared_ptr<ui::ImageView>& view,
                   const ui::Image& placeholder, ui::Size renderSize);
    // Loads an address and hands the image (empty on failure) to completion.
    void fetch(const std::string& url, std::function<void(const ui::Image&)> completion);
    void prefetch(const std::vector<std::string>& urls);
    void cancelPrefetching();
    // SVG images decode only after this (the weather icons register it).
    void registerSVGDecoder();
    bool isSVGDecoderRegistered() const;

    void clearCache();
    // Back to a fresh loader: no cache, no pending deliveries, no SVG decoder, no recorded
    // addresses (tests).
    void reset();
    // Addresses requested so far (tests).
    const std::vector<std::string>& requestedAddresses() const;

  private:
    ImageLoader();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vlm::media
