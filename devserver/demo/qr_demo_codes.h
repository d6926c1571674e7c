#pragma once

// The texts of the demo QR sale's codes; their pictures are in devserver/demo/data/codes.
namespace vlm::devserver::demo_codes {

inline constexpr const char* kFarmerQr = "VLM-CIFTCI-2026-000123";
inline constexpr const char* kProductA = "8690123450015";           // EAN-13
inline constexpr const char* kProductB = "VLM-URUN-TARVELON-40WG";  // QR
inline constexpr const char* kProductC = "8690123450039";           // EAN-13, refused in a sale

}  // namespace vlm::devserver::demo_codes
