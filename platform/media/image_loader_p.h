#pragma once

// Private to platform/ (and its tests): the bound of the image loader's cache.

#include <cstddef>

namespace vlm::media {

// The decoded images the loader keeps in memory take at most this many bytes (pixels and
// SVG sources); the least recently used go first.
inline constexpr std::size_t kMaxImageCacheBytes = 48 * 1024 * 1024;

}  // namespace vlm::media
