#pragma once

#include <cstddef>
#include <string>

namespace vlm::bench {

// A reply of keyed objects of about `bytes`: {"status":200,"data":{"p0":{"k0":..,..},..}}, a
// big object of objects with many keys each (within the JSON layer's member limit).
std::string keyedObjectsReply(std::size_t bytes);

// A reply of records of about `bytes`: {"status":200,"data":[{"id":..,"name":..},..]}, an
// array of small objects.
std::string recordsReply(std::size_t bytes);

}  // namespace vlm::bench
