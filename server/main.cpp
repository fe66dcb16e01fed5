// tovin-room-server: the online room service (lobby, rooms, master, reconnection, calls by name).

#include <CLI/CLI.hpp>
#include <sys/resource.h>

#include <cstdio>
#include <iostream>
#include <thread>

#include "platform/core/Log.h"
#include "server/RoomServer.h"

// Turns the command line into settings, checks what the option parser cannot check by itself,
// raises the descriptor limit, then starts the server and blocks until it ends. Exit codes: 2 for
// a bad value found here, 1 when the server cannot start, 0 after a normal end; the parser's own
// errors and its help text return from inside CLI11_PARSE.
int main(int argc, char** argv) {
    tvm::rooms::ServerSettings settings;
    CLI::App app{"tovin-room-server: the room service of Tovin Vs Murak's online duel"};
    std::string listen = "127.0.0.1:5055";
    std::string logFile;
    // Collected apart from the settings, so that identities given on the command line replace the
    // built-in one instead of joining it.
    std::vector<std::string> appIds;
    app.add_option("--listen", listen, "Address and port to listen on, HOST:PORT (port 0: any free port)")
        ->capture_default_str();
    app.add_option("--threads", settings.threads, "Worker threads (default: one per core)")
        ->check(CLI::Range(1u, 256u));
    app.add_option("--app-id", appIds, "Application identity to accept (repeatable; default tovin-vs-murak)");
    app.add_option("--heartbeat-ms", settings.heartbeatMs, "How often clients send a heartbeat")
        ->capture_default_str()
        ->check(CLI::Range(50u, 60000u));
    app.add_option("--dead-after-ms", settings.deadAfterMs, "Silence after which a client counts as gone")
        ->capture_default_str()
        ->check(CLI::Range(100u, 600000u));
    app.add_option("--idle-exit-sec", settings.idleExitSec, "Exit after this long with no client (0: never)")
        ->capture_default_str()
        ->check(CLI::Range(0u, 86400u));
    app.add_option("--max-connections", settings.maxConnections, "Connections held at once")
        ->capture_default_str()
        ->check(CLI::Range(1u, 1000000u));
    app.add_option("--max-per-address", settings.maxPerAddress, "Connections held at once from one address")
        ->capture_default_str()
        ->check(CLI::Range(1u, 1000000u));
    app.add_option("--hello-timeout-ms", settings.helloTimeoutMs, "Time a new connection has to say hello")
        ->capture_default_str()
        ->check(CLI::Range(100u, 600000u));
    app.add_option("--frame-timeout-ms", settings.frameTimeoutMs, "Time a frame that started arriving has to end")
        ->capture_default_str()
        ->check(CLI::Range(100u, 600000u));
    // The option is in KiB while the setting is in bytes: the default of 256 * 1024 bytes shows as
    // 256 here and is multiplied back after parsing.
    std::uint32_t queuedKib = settings.maxQueuedBytes / 1024;
    app.add_option("--max-queued-kib", queuedKib, "Output waiting for one client before it is dropped, in KiB")
        ->capture_default_str()
        ->check(CLI::Range(16u, 1024u * 1024u));
    std::uint32_t sendBufferKib = settings.sendBufferBytes / 1024;
    app.add_option("--send-buffer-kib", sendBufferKib, "The system's send buffer of each connection, in KiB (0: its own choice)")
        ->capture_default_str()
        ->check(CLI::Range(0u, 64u * 1024u));
    app.add_option("--redis", settings.redis, "Redis HOST:PORT of a room registry shared with other nodes");
    app.add_option("--public-address", settings.publicAddress,
                   "HOST:PORT other nodes send redirected clients to (default: the listen address)");
    app.add_option("--node", settings.nodeName, "This node's name in the registry (default: its public address)");
    app.add_option("--cert", settings.certFile, "TLS certificate chain (PEM); with --key, clients must use TLS");
    app.add_option("--key", settings.keyFile, "TLS private key (PEM)");
    app.add_option("--log", logFile, "Also write the log to this file");
    // Set before parsing, so that --threads overrides it. hardware_concurrency() may return 0 when
    // the count is unknown, hence the floor of 1.
    settings.threads = std::max(1u, std::thread::hardware_concurrency());
    CLI11_PARSE(app, argc, argv);

    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        std::fprintf(stderr, "--listen: expected HOST:PORT, got \"%s\"\n", listen.c_str());
        return 2;
    }
    settings.listenHost = listen.substr(0, colon);
    try {
        const long port = std::stol(listen.substr(colon + 1));
        // Checked while still a long, since the cast to 16 bits would wrap: 65536 would become 0,
        // which means any free port. The throw shares the handler below with stol's own exceptions
        // for text that is no number or too large.
        if (port < 0 || port > 65535) throw std::out_of_range("port");
        settings.listenPort = static_cast<std::uint16_t>(port);
    } catch (const std::exception&) {
        std::fprintf(stderr, "--listen: the port must be a number from 0 to 65535, got \"%s\"\n", listen.c_str());
        return 2;
    }
    // Cannot overflow 32 bits: the largest value the option allows, 1024 * 1024 KiB, gives 2^30
    // bytes.
    settings.maxQueuedBytes = queuedKib * 1024;
    settings.sendBufferBytes = sendBufferKib * 1024;
    if (!appIds.empty()) settings.appIds = {appIds.begin(), appIds.end()};
    // True when exactly one of the two is given; both or neither pass.
    if (settings.certFile.empty() != settings.keyFile.empty()) {
        std::fprintf(stderr, "--cert and --key go together\n");
        return 2;
    }
    // Opened before the descriptor check, so that its warning can reach the file too.
    if (!logFile.empty() && !tvm::Log::setFile(logFile)) {
        std::fprintf(stderr, "--log: cannot write \"%s\"\n", logFile.c_str());
        return 2;
    }

    // Every connection is a descriptor: take all the system allows this process.
    rlimit files{};
    // Raises the soft limit to the hard one, which needs no privilege. A failure here is not
    // fatal, because the limit is read again below.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // The 64 leaves room for descriptors that are not client connections, such as listeners, epoll
    // sets and logs. With the default of 4096 connections, the warning appears below 4160. The
    // server starts regardless.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < settings.maxConnections + 64) {
        tvm::Log::warning("only " + std::to_string(files.rlim_cur) + " file descriptors for up to " +
                          std::to_string(settings.maxConnections) + " connections: past them, accepting waits");
    }

    // Built after the last change to settings, and destroyed before them, as locals go in reverse
    // order.
    tvm::rooms::RoomServer server(settings);
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Tests and the game's launcher read the chosen port from this line.
    std::printf("listening %s:%u\n", settings.listenHost.c_str(), server.port());
    // Output to a pipe is buffered in full, so without the flush a reader would not see the line
    // while wait() blocks.
    std::fflush(stdout);
    server.wait();
    return 0;
}
