#pragma once

// The session ends on this device when the server refuses the token: a request that carried
// the stored token and met a 401 signs the user out as the sign-out does (the token and the
// user record go), without a sign-out request (the server no longer knows the token), and
// kSessionEnded is posted so that the sign-in screen shows. A refusal of a token that is no
// longer the stored one (another user signed in since) ends nothing.
namespace vlm::api {

inline constexpr const char* kSessionEnded = "sessionEnded";

// Starts the rule for every request of the process (once, at launch).
void endSessionsTheServerRefuses();

}  // namespace vlm::api
