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
    /// Connections held at once, in all and from one address; past either, a new one is refused
    /// with SERVER_FULL.
    std::uint32_t maxConnections = 4096;
    std::uint32_t maxPerAddress = 32;
    /// A connection that has not said hello this long after it opened is closed.
    std::uint32_t helloTimeoutMs = 5000;
    /// A frame that started arriving must be whole within this time, or the connection is closed.
    std::uint32_t frameTimeoutMs = 5000;
    /// Bytes waiting to go out to one client; a client that lets more pile up unread is dropped.
    /// Room lists are not counted: only the latest waits, in place of any older one.
    std::uint32_t maxQueuedBytes = 256 * 1024;
    /// The system's send buffer of each connection, in bytes (0: the system grows it as it likes,
    /// up to megabytes a connection, which a client that does not read fills first).
    std::uint32_t sendBufferBytes = 128 * 1024;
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
