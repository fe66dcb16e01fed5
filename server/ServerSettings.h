#pragma once
// How a room server node runs, from its command line.

#include <cstdint>
#include <set>
#include <string>

namespace tvm::rooms {

struct ServerSettings {
    std::string listenHost = "127.0.0.1";
    std::uint16_t listenPort = 0;  // 0: any free port (reported in the log and on stdout)
    unsigned threads = 1;
    /// Application identities this server accepts; anything else is refused at the hello.
    std::set<std::string, std::less<>> appIds{"tovin-vs-murak"};
    std::uint32_t heartbeatMs = 1000;
    /// A client silent this long is counted as gone (its place is kept for the room's time-to-live).
    std::uint32_t deadAfterMs = 6000;
    /// Exit after this many seconds with no client (0: never).
    std::uint32_t idleExitSec = 0;
    /// The address other nodes and redirected clients reach this node at (default: listen address).
    std::string publicAddress;
    /// Redis of the shared room registry, host:port (empty: this node alone).
    std::string redis;
    std::string nodeName;
    std::string certFile;
    std::string keyFile;
};

}  // namespace tvm::rooms
