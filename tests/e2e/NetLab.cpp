/*
 * Drives a shell script through popen to build, alter and remove a set of network namespaces. The
 * constructor stops at the first obstacle and leaves the reason in whyNot_, whose emptiness is the
 * sign of success. Every later command carries the lab's name, so the calls act on this lab alone.
 */
#include "tests/e2e/NetLab.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tvm {

NetLab::NetLab(const std::vector<std::string>& hosts) : hosts_(hosts) {
    static int counter = 0;
    // Process id plus counter keeps labs apart, as in t4321x0 then t4321x1; set before any early
    // return because the destructor uses it.
    lab_ = "t" + std::to_string(::getpid()) + "x" + std::to_string(counter++);
    if (::geteuid() != 0) {
        whyNot_ = "network namespaces need root";
        return;
    }
    for (const char* program : {"ip", "nft", "vde_switch", "wirefilter"}) {
        if (!script(std::string("which-") + program)) {
            whyNot_ = std::string("'") + program + "' is not installed (scripts/setup.sh installs it)";
            return;
        }
    }
    // Some callers start programs without a search of PATH.
    std::string ip;
    script("path-ip", &ip);
    while (!ip.empty() && (ip.back() == '\n' || ip.back() == ' ')) ip.pop_back();
    ip_ = ip.empty() ? "ip" : ip;
    script("sweep");
    std::string names;
    for (const auto& h : hosts_) names += " " + h;
    std::string out;
    // The script's error output is merged into out, so whyNot_ can quote it.
    if (!script("up " + lab_ + names, &out)) whyNot_ = "network namespaces cannot be made here: " + out;
}

NetLab::~NetLab() { script("down " + lab_); }

// The which- and path- forms are answered by the shell itself. Arguments go unquoted, so host
// names must hold no spaces or shell characters.
bool NetLab::script(const std::string& args, std::string* out) const {
    std::string command;
    if (args.rfind("which-", 0) == 0)
        command = "command -v " + args.substr(6) + " >/dev/null 2>&1";
    else if (args.rfind("path-", 0) == 0)
        command = "command -v " + args.substr(5);
    else
        command = std::string("'") + TVM_NETLAB_SCRIPT + "' " + args + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return false;
    char buffer[512];
    std::string text;
    while (std::fgets(buffer, sizeof buffer, p)) text += buffer;
    const int status = ::pclose(p);
    if (out) *out = text;
    // Only exit code 0 gives status 0; a failed pclose gives -1, hence false.
    return status == 0;
}

std::string NetLab::address(const std::string& host) const {
    // Addresses follow list order: with srv, ana, ravi, ana gets 10.213.0.2. An unknown host gets
    // an empty string.
    for (std::size_t i = 0; i < hosts_.size(); ++i)
        if (hosts_[i] == host) return "10.213.0." + std::to_string(i + 1);
    return {};
}

std::string NetLab::prefix(const std::string& host) const { return ip_ + " netns exec tvm-" + lab_ + "-" + host; }

bool NetLab::delay(const std::string& host, int ms, int jitterMs) {
    return script("delay " + lab_ + " " + host + " " + std::to_string(ms) + " " + std::to_string(jitterMs));
}

bool NetLab::loss(const std::string& host, int percent) {
    return script("loss " + lab_ + " " + host + " " + std::to_string(percent));
}

bool NetLab::cut(const std::string& host, bool on) { return script("cut " + lab_ + " " + host + (on ? " on" : " off")); }

}  // namespace tvm
