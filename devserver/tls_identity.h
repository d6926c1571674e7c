#pragma once

#include <string>

namespace vlm::devserver {

// A certificate and its private key (PEM), made on the spot for a stand-in https host on
// loopback: nothing of it is kept on disk, and nothing trusts it unless a test says so.
struct TlsIdentity {
    std::string certificatePem;
    std::string privateKeyPem;

    // A fresh key and a certificate signed by it, for 127.0.0.1 and localhost, valid from an
    // hour ago for a day. Throws std::runtime_error when it cannot be made.
    static TlsIdentity selfSigned();
};

}  // namespace vlm::devserver
