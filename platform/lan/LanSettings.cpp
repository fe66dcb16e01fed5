/*
 * Fills a LanSettings from the configuration and lists the addresses announcements go to.
 * LanSettings::from starts with a default-built struct and hands each number's present value to
 * wholeSetting as the fallback, so an unusable number costs a log line and leaves that field at
 * its default. broadcastTargets asks the system for its interfaces on each call, so its answer
 * follows changes of network.
 */
#include "platform/lan/LanSettings.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Configuration.h"
#include "platform/core/Log.h"

namespace tvm {
namespace {

constexpr const char* kLoopbackBroadcast = "127.255.255.255";

// A whole number within [low, high] from the settings, or the fallback (with a log line).
double wholeSetting(const Configuration& c, const char* key, double fallback, double low, double high) {
    const double v = c.number(key, fallback);
    // NaN and infinity fail the first test, 47011.5 the second, a port of 70000 the last. The
    // integer casts in from() rely on these bounds for the value to fit.
    if (std::isfinite(v) && v == std::floor(v) && v >= low && v <= high) return v;
    Log::warning(std::string("The setting \"") + key + "\" must be a whole number from " +
                 std::to_string(std::int64_t(low)) + " to " + std::to_string(std::int64_t(high)) + "; using " +
                 std::to_string(std::int64_t(fallback)));
    return fallback;
}

}  // namespace

LanSettings LanSettings::from(const Configuration& c) {
    LanSettings s;
    s.port = std::uint16_t(wholeSetting(c, "lan.port", s.port, 1, 65535));
    s.broadcastPort = std::uint16_t(wholeSetting(c, "lan.broadcastPort", s.broadcastPort, 1, 65535));
    s.broadcastKey = std::int32_t(wholeSetting(c, "lan.broadcastKey", s.broadcastKey, -2147483648.0, 2147483647.0));
    s.broadcastVersion =
        std::int32_t(wholeSetting(c, "lan.broadcastVersion", s.broadcastVersion, -2147483648.0, 2147483647.0));
    s.broadcastSubVersion =
        std::int32_t(wholeSetting(c, "lan.broadcastSubVersion", s.broadcastSubVersion, -2147483648.0, 2147483647.0));
    const double ms = wholeSetting(c, "lan.broadcastIntervalMs", s.broadcastIntervalSec * 1000, 10, 60000);
    s.broadcastIntervalSec = ms / 1000;
    // The pointer is both default and destination: a keepaliveIntervalSec of 2 gives the fallback
    // 2000, and a setting of 500 stores 0.5.
    for (auto [key, sec] :
         {std::pair{"lan.connectTimeoutMs", &s.connectTimeoutSec}, std::pair{"lan.joinTimeoutMs", &s.joinTimeoutSec},
          std::pair{"lan.silenceTimeoutMs", &s.silenceTimeoutSec},
          std::pair{"lan.keepaliveIntervalMs", &s.keepaliveIntervalSec}})
        *sec = wholeSetting(c, key, *sec * 1000, 10, 600000) / 1000;
    s.broadcastData = c.text("lan.broadcastData", s.broadcastData);
    s.broadcastAddress = c.text("lan.broadcastAddress", s.broadcastAddress);
    return s;
}

std::vector<std::string> LanSettings::broadcastTargets() const {
    if (!broadcastAddress.empty()) return {broadcastAddress};
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* i = list; i; i = i->ifa_next) {
            // ifa_addr can be null, and ifa_broadaddr holds a broadcast address only when
            // IFF_BROADCAST is set.
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) ||
                !(i->ifa_flags & IFF_BROADCAST) || !i->ifa_broadaddr)
                continue;
            char text[INET_ADDRSTRLEN] = {};
            const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr);
            if (inet_ntop(AF_INET, &a->sin_addr, text, sizeof text)) out.emplace_back(text);
        }
        freeifaddrs(list);
    }
    // Added even when getifaddrs fails, so the list is never empty.
    out.emplace_back(kLoopbackBroadcast);
    // unique drops only neighbouring duplicates, hence the sort; a repeated address would be sent
    // each announcement twice.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace tvm
