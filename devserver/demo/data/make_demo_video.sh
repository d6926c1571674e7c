#!/usr/bin/env bash
# Makes the demo video (tanitim.webm: 2 s, 320x180, VP8, no sound) and the source that
# embeds it in the stand-in API (tanitim_webm.cpp). Needs ffmpeg and xxd; run from any
# folder. The outputs are committed, so the build itself needs neither tool.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "color=c=0x2E7D32:size=320x180:rate=12:duration=2" \
  -vf "drawbox=x='mod(t*160,320)-40':y=120:w=40:h=40:color=0xFDD835:t=fill,\
drawtext=fontfile=${font}:text='Ürün Tanıtımı':fontcolor=white:fontsize=26:x=(w-tw)/2:y=50" \
  -c:v libvpx -b:v 120k -pix_fmt yuv420p -an -fflags +bitexact -flags +bitexact \
  "${here}/tanitim.webm"
{
  echo "// Made by make_demo_video.sh from tanitim.webm; do not edit."
  echo "#include <cstddef>"
  echo "namespace vlm::devserver {"
  echo "extern const unsigned char kDemoVideoWebm[];"
  echo "extern const std::size_t kDemoVideoWebmSize;"
  echo "const unsigned char kDemoVideoWebm[] = {"
  xxd -i < "${here}/tanitim.webm"
  echo "};"
  echo "const std::size_t kDemoVideoWebmSize = sizeof(kDemoVideoWebm);"
  echo "}  // namespace vlm::devserver"
} > "${here}/tanitim_webm.cpp"
clang-format -i "${here}/tanitim_webm.cpp"
