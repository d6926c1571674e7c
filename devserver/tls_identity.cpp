/*
 * Makes a P-256 key and a self-signed X.509 certificate in memory with OpenSSL and returns both as
 * PEM text. Smart pointers own the OpenSSL objects, so when require() throws part-way, what was
 * already made is freed. Names, dates, public key and extensions are set before signing, because
 * the signature covers them.
 */
#include "devserver/tls_identity.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace vlm::devserver {
namespace {

template <class T, void (*Free)(T*)>
struct Freeing {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Freeing<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Freeing<X509, X509_free>>;
using Memory = std::unique_ptr<BIO, Freeing<BIO, BIO_free_all>>;
using Extension = std::unique_ptr<X509_EXTENSION, Freeing<X509_EXTENSION, X509_EXTENSION_free>>;

constexpr long kHour = 60 * 60;

void require(bool done, const char* what) {
    if (!done)
        throw std::runtime_error(std::string("devserver: cannot make the TLS identity: ") + what);
}

// The certificate is passed as both issuer and subject, as it signs itself. X509_add_ext stores a
// copy, so the local extension is still freed here; -1 appends it after the earlier ones.
void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    require(extension != nullptr && X509_add_ext(certificate, extension.get(), -1) == 1, value);
}

// BIO_get_mem_data points into the BIO's own buffer; the returned string copies it and so outlives
// the BIO.
std::string textOf(BIO* memory) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(memory, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

TlsIdentity TlsIdentity::selfSigned() {
    Key key(EVP_EC_gen("P-256"));
    require(key != nullptr, "key");
    Certificate certificate(X509_new());
    require(certificate != nullptr, "certificate");
    X509* cert = certificate.get();
    // Versions are encoded from zero: 2 means v3, which extensions require.
    require(X509_set_version(cert, 2) == 1, "version");
    require(ASN1_INTEGER_set(X509_get_serialNumber(cert), 1) == 1, "serial number");
    // Both offsets are seconds from now: -3600 here and 86400 below, so a clock slightly behind
    // still accepts the certificate.
    require(X509_gmtime_adj(X509_getm_notBefore(cert), -kHour) != nullptr, "validity");
    require(X509_gmtime_adj(X509_getm_notAfter(cert), 24 * kHour) != nullptr, "validity");
    // The name belongs to the certificate: it is edited in place and must not be freed here.
    X509_NAME* name = X509_get_subject_name(cert);
    require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                                       0) == 1,
            "name");
    require(X509_set_issuer_name(cert, name) == 1, "issuer");
    require(X509_set_pubkey(cert, key.get()) == 1, "public key");
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert, NID_ext_key_usage, "serverAuth");
    // A client connecting by address matches the IP entry; the DNS entry only covers the name
    // localhost.
    addExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // X509_sign returns the signature's size, or 0 on failure, hence > 0 instead of == 1.
    require(X509_sign(cert, key.get(), EVP_sha256()) > 0, "signature");

    Memory certificateText(BIO_new(BIO_s_mem()));
    Memory keyText(BIO_new(BIO_s_mem()));
    require(certificateText && PEM_write_bio_X509(certificateText.get(), cert) == 1,
            "certificate text");
    // With no cipher and no passphrase the key is written unencrypted.
    require(keyText && PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0,
                                                nullptr, nullptr) == 1,
            "key text");
    return {textOf(certificateText.get()), textOf(keyText.get())};
}

}  // namespace vlm::devserver
