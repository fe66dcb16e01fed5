#pragma once
// A self-signed certificate for 127.0.0.1 with its key, made in a scratch folder by the OpenSSL
// library itself, so the TLS tests need no program beyond the test.

#include <string>

namespace tvm::rooms::test {

class TestCertificate {
public:
    /// Makes a fresh key and a certificate whose common name is name, valid for two days for the
    /// address (127.0.0.1 unless given), as PEM files in a new folder under /tmp. made() tells
    /// whether it worked; error() says why not.
    explicit TestCertificate(const std::string& name, const std::string& address = "127.0.0.1");
    /// Removes the folder and both files.
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    bool made() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    /// The certificate's PEM file (also what a client trusts to accept it).
    const std::string& cert() const { return cert_; }
    /// The private key's PEM file.
    const std::string& key() const { return key_; }

private:
    std::string dir_, cert_, key_, error_;
};

}  // namespace tvm::rooms::test
