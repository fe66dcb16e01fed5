#pragma once
// A network of hosts for one test, made with scripts/netlab.sh: each host a network namespace of
// its own on a bridge in a namespace of its own, with delay, loss and cuts set between a host and
// the rest. Made by the constructor and taken down by the destructor, also when the test fails;
// labs that an earlier run left behind (its process gone) are taken down first.

#include <string>
#include <vector>

namespace tvm {

class NetLab {
public:
    /// Makes a lab of these hosts (short lower-case names; the first gets 10.213.0.1, and so on).
    explicit NetLab(const std::vector<std::string>& hosts);
    ~NetLab();
    NetLab(const NetLab&) = delete;
    NetLab& operator=(const NetLab&) = delete;

    /// Whether the lab is up; whyNot() says what stopped it (no root, no namespaces, a program
    /// missing).
    bool made() const { return whyNot_.empty(); }
    const std::string& whyNot() const { return whyNot_; }
    /// A host's address, and the prefix that runs a program on that host.
    std::string address(const std::string& host) const;
    std::string prefix(const std::string& host) const;
    /// Faults on a host's link, each way; false when the script failed.
    bool delay(const std::string& host, int ms, int jitterMs);
    bool loss(const std::string& host, int percent);
    bool cut(const std::string& host, bool on);

private:
    bool script(const std::string& args, std::string* out = nullptr) const;

    std::string lab_;
    std::string ip_;
    std::vector<std::string> hosts_;
    std::string whyNot_;
};

}  // namespace tvm
