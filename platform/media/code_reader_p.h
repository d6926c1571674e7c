#pragma once

// Private to platform/: the reader on Qt pixels, for the capture session's worker.

#include <QImage>

#include <vector>

#include "platform/media/code_reader.h"

namespace vlm::media {

std::vector<MachineReadableCode> readCodes(const QImage& picture);

}  // namespace vlm::media
