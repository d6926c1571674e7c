#pragma once

#include <string>

#include "platform/json/json.h"

namespace vlm::bench {

// The web engine's renderer processes started by this process (descendants started as
// renderers or forked by a zygote).
int rendererProcessCount();

// The resident memory of this process at its peak (VmHWM), and of the renderers now, in kB.
long peakResidentKb();
long rendererResidentKb();

// A product-detail reply of sections content sections of every kind (headlines,
// paragraphs, lists, a table), with two documents and two media.
json::Json productDetailReply(int sections, const std::string& root);

}  // namespace vlm::bench
