/*
 * Builds a self-signed TLS certificate in memory and writes it and its key as PEM files to a
 * scratch folder. The constructor works in steps, each needing the one before: folder, key,
 * certificate fields, extensions, signature, files. The first failure leaves its reason in error_
 * and ends the work, and the destructor removes the folder whichever step was reached.
 */
#include "tests/rooms/TestCertificate.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace tvm::rooms::test {
namespace {

// The freeing function is part of the type, so these pointers store no deleter of their own.
template <auto Free>
struct Deleter {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

std::string lastOpensslError(const char* what) {
    char text[256] = "no detail";
    // Takes the oldest entry off OpenSSL's error queue; an empty queue leaves "no detail".
    if (const unsigned long code = ERR_get_error()) ERR_error_string_n(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

bool writePem(const std::string& path, const auto& write) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    const bool ok = write(f) == 1;
    // The file is closed even when writing failed, and a failed close counts as failure because
    // buffered data may be lost there.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

TestCertificate::TestCertificate(const std::string& name, const std::string& address) {
    char pattern[] = "/tmp/tvm-tls-XXXXXX";
    if (!::mkdtemp(pattern)) {
        error_ = "no scratch folder for the certificate";
        return;
    }
    // mkdtemp has replaced the X's in place, so pattern now holds the real folder name.
    dir_ = pattern;
    cert_ = dir_ + "/" + name + ".pem";
    key_ = dir_ + "/" + name + ".key";

    // An elliptic-curve key: quick to make, and what a server of ours would be given today.
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) {
        error_ = lastOpensslError("making the key");
        return;
    }
    CertPtr cert(X509_new());
    X509_NAME* subject = cert ? X509_get_subject_name(cert.get()) : nullptr;
    // Version 2 means X.509 v3, which extensions require. The start lies a minute back to tolerate
    // small clock differences, and using the subject as issuer makes the certificate self-issued.
    const bool filled =
        subject && X509_set_version(cert.get(), 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1) == 1 &&
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60) && X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 86400) &&
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(name.c_str()), -1,
                                   -1, 0) == 1 &&
        X509_set_issuer_name(cert.get(), subject) == 1 && X509_set_pubkey(cert.get(), key.get()) == 1;
    if (!filled) {
        error_ = lastOpensslError("filling in the certificate");
        return;
    }
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // Clients that connect by IP address match it against this entry rather than the common name.
    const std::string altName = "IP:" + address;
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, altName.c_str()},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
        // X509_add_ext stores a copy, so ext still frees its own object.
        if (!ext || X509_add_ext(cert.get(), ext.get(), -1) != 1) {
            error_ = lastOpensslError("adding an extension");
            return;
        }
    }
    // The signature covers the fields and extensions, so it comes after all of them; the result is
    // its size, or 0 on failure.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
        error_ = lastOpensslError("signing the certificate");
        return;
    }
    // No cipher or passphrase is given, so the key is stored unencrypted and can be loaded without
    // a prompt.
    if (!writePem(key_, [&](std::FILE* f) {
            return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        }) ||
        !writePem(cert_, [&](std::FILE* f) { return PEM_write_X509(f, cert.get()); }))
        error_ = "could not write the certificate's files in " + dir_;
}

TestCertificate::~TestCertificate() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

}  // namespace tvm::rooms::test
