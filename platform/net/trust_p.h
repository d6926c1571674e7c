#pragma once

#include <string>

// Whom the HTTP client's TLS connections trust (private to the net layer; tests reach it
// directly). By default the system's certificate authorities, as the platform gives them.
namespace vlm::net::detail {

// Tests: the client's connections trust this one certificate (PEM) and nothing else, so a
// stand-in https host on loopback can be reached while any other is refused; an empty text
// restores the platform's trust. Never called by the application.
void setTrustedCertificateForTesting(const std::string& certificatePem);

}  // namespace vlm::net::detail
