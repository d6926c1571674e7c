#pragma once

#include <cstddef>

// What the HTTP client has taken in (private to the net layer; tests reach it directly).
namespace vlm::net::detail {

// Body bytes that every transfer has taken in on the main thread so far: what counts as
// progress against the 60 s without it. A test that moves the run loop's clock waits for
// this to move first; bytes the host has sent may not have reached the client yet.
std::size_t bodyBytesTakenInForTesting();

}  // namespace vlm::net::detail
