/*
 * Connects a game to its room service on a background thread and hands what the server says to the
 * game on the game's own thread. Requests are built as wire messages on the main thread, posted to
 * the network thread, framed and written there, over TLS unless the server is on this machine.
 * Received frames are decoded into a queue guarded by a mutex, and poll() empties it, updates the
 * room, lobby and connection state and calls the listener. A request that returns true has thus
 * merely been handed over; its outcome comes through a later poll(). Losing the connection travels
 * through the same queue, so the game sees it in order with the messages before it.
 */
#include "platform/rooms/RoomClient.h"

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/Configuration.h"
#include "platform/core/Log.h"
#include "platform/core/NetworkTape.h"
#include "platform/rooms/FrameReader.h"
#include "platform/rooms/LocalServerLauncher.h"
#include "platform/rooms/LogText.h"
#include "platform/rooms/RoomLimits.h"
#include "platform/rooms/RoomTape.h"
#include "platform/rooms/WireFrame.h"

namespace tvm::rooms {

namespace {

// Cuts at the last colon, so an IPv6 host keeps its own: "[::1]:4000" gives host "::1" and port
// "4000", the brackets being dropped for the resolver. An empty host or an empty port is refused;
// whether the port is a number is not checked here.
bool splitAddress(const std::string& address, std::string& host, std::string& port) {
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == address.size()) return false;
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return true;
}

// Turns one call argument into its wire form, whose kind tells the receiver which type to restore.
wire::Value toWire(const CallArg& a) {
    wire::Value v;
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // The types are compared exactly, so a bool goes out as a bool and not as the integer
            // it would convert to.
            if constexpr (std::is_same_v<T, std::int32_t>) v.set_i(x);
            if constexpr (std::is_same_v<T, float>) v.set_f(x);
            if constexpr (std::is_same_v<T, std::string>) v.set_s(x);
            if constexpr (std::is_same_v<T, bool>) v.set_b(x);
        },
        a);
    return v;
}

// The reverse of toWire(): the kind that is set picks the type held by the CallArg.
CallArg fromWire(const wire::Value& v) {
    switch (v.v_case()) {
        case wire::Value::kI:
            return v.i();
        case wire::Value::kF:
            return v.f();
        case wire::Value::kS:
            return v.s();
        case wire::Value::kB:
            return v.b();
        case wire::Value::V_NOT_SET:
            break;
    }
    // A value with no kind set becomes integer 0 instead of being left out, so the arguments after
    // it keep their positions.
    return std::int32_t{0};
}

RoomPlayer fromWire(const wire::Player& p) { return RoomPlayer{p.actor(), p.nickname(), p.active()}; }

}  // namespace

bool isLocalAddress(const std::string& address) {
    std::string host, port;
    if (!splitAddress(address, host, port)) return false;
    if (host == "localhost") return true;
    asio::error_code ec;
    const auto a = asio::ip::make_address(host, ec);
    return !ec && a.is_loopback();
}

// ---- the network thread

class RoomClient::Network {
public:
    // What the network thread reports to poll(): either a server message or, when message is
    // empty, the end of a connection with its cause.
    struct Event {
        std::optional<wire::ServerMessage> message;
        std::string disconnectCause;  // set for a disconnection
    };

    // The work guard keeps io_.run() from returning while there is nothing to do, so the thread is
    // there for the first connect().
    Network() : guard_(io_.get_executor()), thread_([this] { io_.run(); }) {}

    // The join comes before the members are destroyed, so no handler can still be running on them.
    ~Network() {
        asio::post(io_, [this] { closeSocket(); });
        guard_.reset();
        io_.stop();
        thread_.join();
    }

    // Drops whatever connection or attempt exists and starts afresh. Clearing launched_ allows one
    // start of the embedded server for each call, and clearing redirect_ keeps an old room move
    // from being carried out on the new connection.
    void connect(RoomClient::Settings settings, wire::ClientMessage hello) {
        asio::post(io_, [this, settings = std::move(settings), hello = std::move(hello)]() mutable {
            closeSocket();
            settings_ = std::move(settings);
            hello_ = std::move(hello);
            launched_ = false;
            redirect_.reset();
            startConnect(settings_.address, std::chrono::steady_clock::now());
        });
    }

    // Counts the message at once, then leaves the rest to the network thread. Without a welcomed
    // connection the message is dropped, not kept for later, but it still counts in sent().
    void send(wire::ClientMessage m) {
        ++sent_;
        asio::post(io_, [this, m = std::move(m)] {
            // Remembered because a redirect may answer this request, and the new node then needs
            // the full options again (see handle()).
            if (m.has_join_or_create()) lastCreate_ = m;
            if (!socket_ || !welcomed_) return;
            write(encodeFrame(m));
        });
    }

    // The cause is pushed only if there was a socket, so a second call in a row reports nothing
    // more.
    void disconnect() {
        asio::post(io_, [this] {
            if (!socket_) return;
            closeSocket();
            push({std::nullopt, "ClientDisconnect"});
        });
    }

    // Swaps under the lock, which keeps the network thread waiting only briefly. The caller's
    // queue must be empty, or its old contents would be queued again.
    void take(std::deque<Event>& out) {
        std::lock_guard lock(mutex_);
        out.swap(events_);
    }

    std::uint64_t sent() const { return sent_; }

private:
    void push(Event e) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(e));
    }

    // Opens one connection attempt. The time in started is passed along through retries, so the
    // timeout counts from the first try and not from the latest one.
    void startConnect(const std::string& address, std::chrono::steady_clock::time_point started) {
        std::string host, port;
        if (!splitAddress(address, host, port)) {
            Log::warning("room service: bad address \"" + address + "\"");
            push({std::nullopt, "ConnectFailed"});
            return;
        }
        // Handlers of asynchronous operations keep the number they were started with and give up
        // when attempt_ has moved on. Without it, a late result of an old socket would act on the
        // new one.
        const std::uint64_t attempt = ++attempt_;
        socket_ = std::make_unique<asio::ip::tcp::socket>(io_);
        reader_ = std::make_unique<FrameReader>(RoomLimits::kMaxFrame);
        welcomed_ = false;
        asio::error_code ec;
        // This lookup blocks, but on the network thread, so the game goes on meanwhile.
        auto endpoints = asio::ip::tcp::resolver(io_).resolve(host, port, ec);
        if (ec) {
            Log::warning("room service: cannot resolve " + address + ": " + ec.message());
            socket_.reset();
            push({std::nullopt, "ConnectFailed"});
            return;
        }
        asio::async_connect(*socket_, endpoints,
                            [this, attempt, address, started](const asio::error_code& cec, const asio::ip::tcp::endpoint&) {
                                if (attempt != attempt_) return;
                                if (cec) {
                                    onConnectFailed(address, started, cec);
                                    return;
                                }
                                asio::error_code ignored;
                                // Frames here are mostly small, and without this the system could
                                // hold them back to gather more data.
                                socket_->set_option(asio::ip::tcp::no_delay(true), ignored);
                                // Silence is measured from here; a time left from an earlier
                                // connection could make the first heartbeat check end this one.
                                lastHeard_ = std::chrono::steady_clock::now();
                                // Plain TCP is used only towards a loopback address with TLS not
                                // forced. The address is the one being dialled, so a redirect to
                                // another machine switches to TLS by itself.
                                if (settings_.useTls || !isLocalAddress(address)) {
                                    startTls(address, attempt);
                                    return;
                                }
                                begin(attempt);
                            });
    }

    // Runs once the link can carry data, after the TCP connect or the TLS handshake. The hello
    // goes first; other messages wait on welcomed_, which the server's welcome sets.
    void begin(std::uint64_t attempt) {
        write(encodeFrame(hello_));
        read();
        heartbeat(attempt);
    }

    // TLS with the server's certificate checked against the trusted roots and the host name.
    void startTls(const std::string& address, std::uint64_t attempt) {
        std::string host, port;
        splitAddress(address, host, port);
        try {
            tlsContext_ = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
            tlsContext_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                                     asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                                     asio::ssl::context::no_tlsv1_1);
            // With no CA file configured, the system's own trusted roots are used.
            if (settings_.caFile.empty()) {
                tlsContext_->set_default_verify_paths();
            } else {
                tlsContext_->load_verify_file(settings_.caFile);
            }
            // Set on the context before the stream is made from it, as a stream takes over the
            // context's settings when it is created.
            tlsContext_->set_verify_mode(asio::ssl::verify_peer);
        } catch (const std::exception& e) {
            Log::warning(std::string("room service: TLS set-up failed: ") + e.what());
            socket_.reset();
            push({std::nullopt, "ConnectFailed"});
            return;
        }
        // The stream holds a reference to *socket_, not the socket itself, so the socket must live
        // at least as long as the stream.
        tls_ = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(*socket_, *tlsContext_);
        tls_->set_verify_callback(asio::ssl::host_name_verification(host));
        asio::error_code ipEc;
        asio::ip::make_address(host, ipEc);
        // Tells the server which host is wanted, so that it can pick its certificate. An error
        // from make_address means the host is a name; the extension does not allow IP addresses,
        // so they are left out.
        if (ipEc) SSL_set_tlsext_host_name(tls_->native_handle(), host.c_str());
        tls_->async_handshake(asio::ssl::stream_base::client, [this, attempt, address](const asio::error_code& ec) {
            if (attempt != attempt_) return;
            if (ec) {
                Log::warning("room service: TLS with " + address + " failed: " + ec.message());
                closeSocket();
                push({std::nullopt, "ConnectFailed"});
                return;
            }
            begin(attempt);
        });
    }

    // Decides between starting the embedded server, trying again and giving up. A refused
    // connection on a loopback address means nothing listens there, and that is the one case in
    // which a server is started, at most once per connect().
    void onConnectFailed(const std::string& address, std::chrono::steady_clock::time_point started,
                         const asio::error_code& ec) {
        socket_.reset();
        const auto waited = std::chrono::steady_clock::now() - started;
        const bool local = isLocalAddress(address);
        if (local && !settings_.embeddedServer.empty() && ec == asio::error::connection_refused && !launched_) {
            launched_ = true;
            std::string port = address.substr(address.rfind(':') + 1);
            Log::info("room service: nothing answers at " + address + "; starting " + settings_.embeddedServer);
            if (!LocalServerLauncher::launch(settings_.embeddedServer, address)) {
                push({std::nullopt, "ConnectFailed"});
                return;
            }
        }
        // A server just started needs a moment before it listens, so the connect is repeated every
        // 100 ms until connectTimeoutMs has passed since the first try. With a timeout of 3000 ms
        // that is at most about 30 tries. If no server was started, the first failure is final.
        if (launched_ && waited < std::chrono::milliseconds(settings_.connectTimeoutMs)) {
            retry_ = std::make_unique<asio::steady_timer>(io_, std::chrono::milliseconds(100));
            // closeSocket() destroys the timer, which ends the wait with an error, so a new
            // connect() is not disturbed by an old retry.
            retry_->async_wait([this, address, started](const asio::error_code& tec) {
                if (!tec) startConnect(address, started);
            });
            return;
        }
        Log::warning("room service: cannot connect to " + address + ": " + ec.message());
        push({std::nullopt, "ConnectFailed"});
    }

    // Keeps one read under way: the handler takes in what came, deals with each whole frame and
    // then calls read() again.
    void read() {
        std::uint8_t* room = reader_->prepare(2048);
        auto onRead = [this, attempt = attempt_](const asio::error_code& ec, std::size_t n) {
            if (attempt != attempt_ || !socket_) return;
            if (ec) {
                lost("ConnectionLost", ec.message());
                return;
            }
            reader_->commit(n);
            lastHeard_ = std::chrono::steady_clock::now();
            std::string_view body;
            for (;;) {
                // One read may bring several frames or just part of one. The part stays in the
                // reader until the next read completes it.
                const auto status = reader_->next(body);
                if (status == FrameReader::Status::NeedMore) break;
                wire::ServerMessage m;
                // The body is a view into the reader's buffer, so it is decoded into m before the
                // reader is called again.
                if (status == FrameReader::Status::TooLong || !decodeBody(body, m)) {
                    lost("ConnectionLost", "malformed frame from the server");
                    return;
                }
                // On false the reader and socket may already belong to another connection, so
                // neither the loop nor a further read may go on.
                if (!handle(std::move(m))) return;
            }
            read();
        };
        if (tls_) {
            tls_->async_read_some(asio::buffer(room, 2048), onRead);
        } else {
            socket_->async_read_some(asio::buffer(room, 2048), onRead);
        }
    }

    // Handles what the network thread itself must act on; false when the connection was replaced.
    bool handle(wire::ServerMessage m) {
        // Nothing is left to do for it: its arrival has already renewed lastHeard_ in read().
        if (m.has_heartbeat()) return true;
        if (m.has_welcome()) {
            welcomed_ = true;
            // The floor of 50 ms keeps a zero from the server from making the timer spin, and the
            // silence limit is at least two beats. If the server sends 20 and 70, the values used
            // are 50 and 100.
            heartbeatMs_ = std::max<std::uint32_t>(m.welcome().heartbeat_ms(), 50);
            deadAfterMs_ = std::max<std::uint32_t>(m.welcome().dead_after_ms(), heartbeatMs_ * 2);
            heartbeat(attempt_);  // at the pace the server asks for, from now on
            if (redirect_) {
                // A room on another node: carry on there without telling the game it reconnected.
                const wire::Redirect r = *redirect_;
                // Used up here, so that a later welcome is passed to the game as usual. The copy
                // in r is what the follow-up request is built from.
                redirect_.reset();
                wire::ClientMessage next;
                // A rejoin carries its token over. Without a token, and when the room is the one
                // last asked for by join-or-create, that request is repeated in full, since the
                // new node may have to create the room with its options. Otherwise it is a plain
                // join with whatever token came.
                if (r.rejoin()) {
                    next.mutable_rejoin()->set_room(r.room());
                    next.mutable_rejoin()->set_token(r.token());
                } else if (r.token().empty() && lastCreate_ && lastCreate_->join_or_create().room() == r.room()) {
                    next = *lastCreate_;
                } else {
                    next.mutable_join_room()->set_room(r.room());
                    next.mutable_join_room()->set_token(r.token());
                }
                write(encodeFrame(next));
                // This welcome stays out of the queue. In poll() it would call
                // onConnectedToMaster() again and, with a rejoin pending, send a second rejoin.
                return true;
            }
        }
        if (m.has_redirect()) {
            Log::info("room service: room " + LogText::quoted(m.redirect().room()) + " is at " +
                      LogText::quoted(m.redirect().address()));
            redirect_ = m.redirect();
            const std::string address = m.redirect().address();
            // Closing directly rather than through lost() queues no disconnection, so the game
            // stays connected in its own view during the move.
            closeSocket();
            startConnect(address, std::chrono::steady_clock::now());
            return false;
        }
        if (m.has_error() && m.error().fatal()) {
            Log::warning("room service refused us: " + LogText::quoted(m.error().message()));
            // The error is queued before the disconnection, so the game learns the reason first.
            push({std::move(m), {}});
            lost("RefusedByServer", "refused");
            return false;
        }
        push({std::move(m), {}});
        return true;
    }

    // Checks for silence on each beat and, once welcomed, sends a sign of life. If the server asks
    // for 1000 ms beats and a 3000 ms limit, its silence is noticed on the first beat after 3000
    // ms, so up to about a second late.
    void heartbeat(std::uint64_t attempt) {
        // Replacing the timer cancels the wait of the old one. That keeps a single chain of beats
        // running when the welcome calls this again with a new pace.
        beat_ = std::make_unique<asio::steady_timer>(io_, std::chrono::milliseconds(heartbeatMs_));
        beat_->async_wait([this, attempt](const asio::error_code& ec) {
            if (ec || attempt != attempt_ || !socket_) return;
            // Any received data counts as a sign of life, not just heartbeats.
            if (std::chrono::steady_clock::now() - lastHeard_ > std::chrono::milliseconds(deadAfterMs_)) {
                lost("ServerTimeout", "the server went silent");
                return;
            }
            if (welcomed_) {
                wire::ClientMessage m;
                // This clock has an arbitrary start, so the number means something only when
                // compared on this machine.
                m.mutable_heartbeat()->set_sent_us(static_cast<std::uint64_t>(
                    std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count()));
                write(encodeFrame(m));
            }
            heartbeat(attempt);
        });
    }

    // Queues a frame and starts sending unless a write is under way. Two writes at once could mix
    // their bytes on the stream, so frames arriving meanwhile gather in out_ and go out together
    // afterwards.
    void write(std::string frame) {
        if (!socket_) return;
        out_ += frame;
        if (writing_) return;
        flush();
    }

    void flush() {
        if (out_.empty() || !socket_) return;
        writing_ = true;
        // The bytes being sent must stay put until the handler runs, hence a second buffer that
        // write() does not append to.
        inFlight_.swap(out_);
        // After the swap out_ holds the former inFlight_, which may still contain bytes of a
        // closed connection; they must not be sent on this one.
        out_.clear();
        auto onWritten = [this, attempt = attempt_](const asio::error_code& ec, std::size_t) {
            // A stale handler must leave writing_ and inFlight_ alone, because they may now serve
            // the next connection.
            if (attempt != attempt_) return;
            writing_ = false;
            inFlight_.clear();
            if (ec) {
                lost("ConnectionLost", ec.message());
                return;
            }
            flush();
        };
        if (tls_) {
            asio::async_write(*tls_, asio::buffer(inFlight_), onWritten);
        } else {
            asio::async_write(*socket_, asio::buffer(inFlight_), onWritten);
        }
    }

    // Ends the connection and reports it once: after the first call socket_ is empty, so a read
    // and a write failing together give one event.
    void lost(const std::string& cause, const std::string& why) {
        if (!socket_) return;
        Log::info("room service: connection ended (" + cause + ": " + why + ")");
        // Lost before the server welcomed us: to the game, the connection never came about.
        const std::string reported = welcomed_ || cause == "RefusedByServer" ? cause : "ConnectFailed";
        // This clears welcomed_, so the cause to report has to be worked out before it.
        closeSocket();
        push({std::nullopt, reported});
    }

    // Ends the current connection, if there is one, and resets the state belonging to it. It
    // queues no event; callers that want the game to know push one themselves. It can be called
    // with nothing open.
    void closeSocket() {
        // Makes the handlers still waiting stale at once, even if no new attempt follows.
        ++attempt_;
        if (socket_) {
            asio::error_code ignored;
            socket_->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            socket_->close(ignored);
        }
        // A TLS stream must outlive the operations it has under way: they end (aborted) before
        // anything posted after the close runs.
        asio::post(io_, [old = std::shared_ptr<asio::ssl::stream<asio::ip::tcp::socket&>>(std::move(tls_)),
                         oldSocket = std::shared_ptr<asio::ip::tcp::socket>(std::move(socket_)),
                         oldContext = std::shared_ptr<asio::ssl::context>(std::move(tlsContext_)), this]() mutable {
            // The second post holds the objects for one more round of the queue, behind the
            // aborted handlers. The members themselves are already empty when closeSocket()
            // returns, since they are moved out as the outer lambda is made.
            asio::post(io_, [old = std::move(old), oldSocket = std::move(oldSocket), oldContext = std::move(oldContext)] {});
        });
        beat_.reset();
        retry_.reset();
        out_.clear();
        writing_ = false;
        welcomed_ = false;
    }

    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> guard_;
    // The sockets, timers, buffers and flags from here on are used on the network thread, which is
    // why they need no lock. Code on the main thread has to post to io_ to reach them.
    std::unique_ptr<asio::ip::tcp::socket> socket_;
    std::unique_ptr<asio::ssl::context> tlsContext_;
    std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
    std::unique_ptr<FrameReader> reader_;
    std::unique_ptr<asio::steady_timer> beat_;
    std::unique_ptr<asio::steady_timer> retry_;
    RoomClient::Settings settings_;
    wire::ClientMessage hello_;
    // Kept after the request is sent, for the case that a redirect answers it.
    std::optional<wire::ClientMessage> lastCreate_;
    // Set between a redirect and the welcome of the node it leads to.
    std::optional<wire::Redirect> redirect_;
    std::string out_;
    std::string inFlight_;
    bool writing_ = false;
    bool welcomed_ = false;
    bool launched_ = false;
    std::uint64_t attempt_ = 0;
    // Defaults until a welcome brings the server's own values, which then also stay for later
    // connections until the next welcome.
    std::uint32_t heartbeatMs_ = RoomLimits::kHeartbeatMs;
    std::uint32_t deadAfterMs_ = RoomLimits::kDeadAfterMs;
    std::chrono::steady_clock::time_point lastHeard_;
    std::atomic<std::uint64_t> sent_{0};
    // Guards events_, the queue shared by both threads.
    std::mutex mutex_;
    std::deque<Event> events_;
    std::thread thread_;  // last: starts once everything above exists
};

// ---- the main-thread side

RoomClient::Settings RoomClient::settingsFrom(const Configuration& config, std::string embeddedServer) {
    // Reads the settings from the configuration; a missing key keeps the default already in
    // Settings.
    Settings s;
    s.address = config.text("rooms.address", s.address);
    s.appId = config.text("rooms.appId", s.appId);
    s.region = config.text("rooms.region", s.region);
    s.caFile = config.text("rooms.caFile", "");
    const std::string tls = config.text("rooms.forceTls", "");
    // Just "1" and "true" in this spelling force TLS. Any other text leaves the choice to the
    // address, which still means TLS for a server that is not on this machine.
    s.useTls = tls == "1" || tls == "true";
    s.embeddedServer = std::move(embeddedServer);
    return s;
}

RoomClient::RoomClient() : net_(std::make_unique<Network>()) {}
// Defined here because destroying net_ needs the complete Network type, which the header does not
// have.
RoomClient::~RoomClient() = default;

void RoomClient::connect(const Settings& settings) {
    settings_ = settings;
    reconnect();
}

// Connects with the settings of the last connect(). Nickname and version are read afresh, so a
// change to them reaches the server with the next hello.
void RoomClient::reconnect() {
    // A replay reaches no server: what the server answered comes from the tape.
    if (tape_ && tape_->playing()) return;
    wire::ClientMessage hello;
    hello.mutable_hello()->set_app_id(settings_.appId);
    hello.mutable_hello()->set_game_version(version_);
    hello.mutable_hello()->set_nickname(nickname_);
    hello.mutable_hello()->set_region(settings_.region);
    net_->connect(settings_, std::move(hello));
}

void RoomClient::disconnect() { net_->disconnect(); }

// Like the other requests, it goes by connected_ as of the last poll(). If the link has dropped
// since, the result is still true and the network thread discards the message.
bool RoomClient::joinLobby() {
    if (!connected_) return false;
    wire::ClientMessage m;
    m.mutable_join_lobby();
    net_->send(std::move(m));
    return true;
}

bool RoomClient::leaveLobby() {
    if (!connected_) return false;
    wire::ClientMessage m;
    m.mutable_leave_lobby();
    net_->send(std::move(m));
    return true;
}

bool RoomClient::joinOrCreateRoom(const std::string& name, const RoomOptions& options) {
    if (!connected_) return false;
    wire::ClientMessage m;
    auto* j = m.mutable_join_or_create();
    j->set_room(name);
    auto* o = j->mutable_options();
    o->set_listed(options.isVisible);
    o->set_open(options.isOpen);
    // Negative numbers become 0 before the cast; otherwise -1 would turn into 4294967295.
    o->set_max_players(static_cast<std::uint32_t>(std::max(options.maxPlayers, 0)));
    o->set_player_ttl_ms(static_cast<std::uint32_t>(std::max(options.playerTtlMs, 0)));
    o->set_empty_room_ttl_ms(static_cast<std::uint32_t>(std::max(options.emptyRoomTtlMs, 0)));
    o->set_lobby(options.lobby);
    for (const auto& u : options.expectedUsers) o->add_expected_users(u);
    net_->send(std::move(m));
    return true;
}

bool RoomClient::joinRoom(const std::string& name, const std::vector<std::string>& expectedUsers) {
    if (!connected_) return false;
    wire::ClientMessage m;
    m.mutable_join_room()->set_room(name);
    for (const auto& u : expectedUsers) m.mutable_join_room()->add_expected_users(u);
    net_->send(std::move(m));
    return true;
}

bool RoomClient::leaveRoom(bool becomeInactive) {
    if (!connected_ || !room_) return false;
    wire::ClientMessage m;
    m.mutable_leave_room()->set_inactive(becomeInactive);
    net_->send(std::move(m));
    return true;
}

// Returns to the last room with the token received on joining it; false if there is none. While a
// rejoin is pending, a further call returns true without sending another.
bool RoomClient::reconnectAndRejoin() {
    if (lastRoom_.empty() || lastToken_.empty()) return false;
    if (rejoinPending_) return true;
    rejoinPending_ = true;
    if (!connected_) {
        reconnect();  // the rejoin goes out once the server has welcomed us again (poll)
        return true;
    }
    wire::ClientMessage m;
    m.mutable_rejoin()->set_room(lastRoom_);
    m.mutable_rejoin()->set_token(lastToken_);
    net_->send(std::move(m));
    return true;
}

// The reference points into room_, so it must not be kept across a poll(), which may replace or
// clear the room. Outside a room it refers to a shared empty string.
const std::string& RoomClient::roomName() const {
    static const std::string none;
    return room_ ? room_->name : none;
}

const std::vector<RoomPlayer>& RoomClient::playerList() const {
    static const std::vector<RoomPlayer> none;
    return room_ ? room_->players : none;
}

// The pointer goes into the player list and can become invalid as soon as poll() adds or removes a
// player.
const RoomPlayer* RoomClient::findPlayer(std::uint32_t actor) const {
    if (!room_) return nullptr;
    for (const auto& p : room_->players) {
        if (p.actor == actor) return &p;
    }
    return nullptr;
}

const RoomPlayer* RoomClient::masterClient() const { return room_ ? findPlayer(room_->master) : nullptr; }
// Compares actor numbers, so it works even when the master is not in the player list;
// masterClient() returns null in that case.
bool RoomClient::isMasterClient() const { return room_ && room_->master == room_->actor; }
const RoomPlayer* RoomClient::localPlayer() const { return room_ ? findPlayer(room_->actor) : nullptr; }

// Changes nothing locally: room_->master follows when the server's master-changed message is
// polled.
bool RoomClient::setMasterClient(std::uint32_t actor) {
    if (!connected_ || !room_) return false;
    wire::ClientMessage m;
    m.mutable_set_master()->set_actor(actor);
    net_->send(std::move(m));
    return true;
}

// Sends the call to the server and runs nothing here. The arguments keep their order, which is how
// the receiver matches them.
bool RoomClient::call(std::uint32_t viewId, const std::string& method, const std::vector<CallArg>& args) {
    if (!connected_ || !room_) return false;
    wire::ClientMessage m;
    auto* c = m.mutable_call();
    c->set_view_id(viewId);
    c->set_method(method);
    for (const auto& a : args) *c->add_args() = toWire(a);
    net_->send(std::move(m));
    return true;
}

std::uint64_t RoomClient::framesSent() const { return net_->sent(); }

// Brings the game up to date with the network, and is meant to be called regularly from the main
// thread. State is changed before the matching callback, so a listener that asks the client sees
// the new state. The events sit in a local queue, so callbacks may send requests or reconnect
// while the loop runs.
void RoomClient::poll(RoomListener& listener) {
    std::deque<Network::Event> events;
    if (tape_ && tape_->playing()) {
        // In a replay the events come from the tape and then take the same path as live ones; a
        // piece that cannot be read is reported to the tape and skipped.
        while (const auto piece = tape_->play(NetworkTape::Channel::Rooms, RoomTape::kEvent)) {
            if (auto p = RoomTape::read(*piece))
                events.push_back({std::move(p->message), std::move(p->disconnectCause)});
            else
                tape_->strayed(NetworkTape::Channel::Rooms, "a damaged event");
        }
    } else {
        // Live events are recorded before they are handled and in the order they came, so a replay
        // can repeat them exactly.
        net_->take(events);
        if (tape_)
            for (const auto& e : events)
                tape_->record(NetworkTape::Channel::Rooms,
                              e.message ? RoomTape::message(*e.message) : RoomTape::disconnected(e.disconnectCause));
    }
    for (auto& e : events) {
        if (!e.message) {
            // Taken before connected_ is cleared, because the choice of whether to tell the
            // listener depends on it.
            const bool wasConnected = connected_;
            connected_ = false;
            inLobby_ = false;
            pendingRooms_.clear();
            // Marks that no list is in progress, so that stray later pages are ignored until a
            // page 0 comes.
            listPages_ = ~0u;
            if (room_) {
                // The name outlives the room so that reconnectAndRejoin() can use it, together
                // with the token saved on joining.
                lastRoom_ = room_->name;
                room_.reset();
            }
            // Ends the pending rejoin, or the next reconnectAndRejoin() would return early without
            // trying.
            if (e.disconnectCause == "ConnectFailed" && rejoinPending_) rejoinPending_ = false;
            // Failures to connect are told even though the game was never connected. Calling
            // disconnect() before the welcome, however, stays silent.
            if (wasConnected || e.disconnectCause == "ConnectFailed" || e.disconnectCause == "RefusedByServer") {
                listener.onDisconnected(e.disconnectCause);
            }
            continue;
        }
        wire::ServerMessage& m = *e.message;
        switch (m.kind_case()) {
            case wire::ServerMessage::kWelcome:
                connected_ = true;
                // Second half of reconnectAndRejoin(). It goes out before the callback, so it
                // precedes anything the listener sends from there.
                if (rejoinPending_) {
                    wire::ClientMessage r;
                    r.mutable_rejoin()->set_room(lastRoom_);
                    r.mutable_rejoin()->set_token(lastToken_);
                    net_->send(std::move(r));
                }
                listener.onConnectedToMaster();
                break;
            case wire::ServerMessage::kLobbyJoined:
                inLobby_ = true;
                listener.onJoinedLobby();
                break;
            case wire::ServerMessage::kLobbyLeft:
                inLobby_ = false;
                listener.onLeftLobby();
                break;
            case wire::ServerMessage::kRoomList: {
                // A list comes in pages; the game hears of it once it is whole. A page 0 starts
                // over, so the pages of a list the server replaced midway are dropped.
                const auto& page = m.room_list();
                if (page.page() == 0) {
                    listPages_ = 0;
                    pendingRooms_.clear();
                    // The total is the server's claim, so the room reserved in advance is capped
                    // at 65536 entries; a longer list still grows as its pages come.
                    pendingRooms_.reserve(std::min<std::uint32_t>(page.total(), 1u << 16));
                } else if (page.page() != listPages_) {
                    break;
                }
                for (const auto& r : page.rooms()) {
                    pendingRooms_.push_back({r.name(), static_cast<int>(r.players()), static_cast<int>(r.max_players()), r.open()});
                }
                // For a list of three pages, page 0 sets listPages_ to 1 and page 1 sets it to 2;
                // page 2 has more() false and falls through to the delivery. A page 2 arriving
                // while 1 is expected was dropped above.
                if (page.more()) {
                    listPages_ = page.page() + 1;
                    break;
                }
                listPages_ = ~0u;
                playersInRooms_ = static_cast<int>(page.players_in_rooms());
                // Moved to a local first, so the finished list does not depend on members while
                // the listener runs.
                const std::vector<RoomInfo> rooms = std::move(pendingRooms_);
                pendingRooms_.clear();
                listener.onRoomListUpdate(rooms);
                break;
            }
            case wire::ServerMessage::kRoomJoined: {
                const auto& j = m.room_joined();
                // Built whole and then put in place, so nothing of a previous room remains.
                // Creating, joining and rejoining all end here.
                Room room;
                room.name = j.room();
                room.master = j.master();
                room.actor = j.actor();
                for (const auto& p : j.players()) room.players.push_back(fromWire(p));
                room_ = std::move(room);
                lastRoom_ = j.room();
                // Each join brings the token for the next rejoin, replacing the one before.
                lastToken_ = j.token();
                rejoinPending_ = false;
                // Zero is taken as "not given" and leaves the last known count.
                if (j.players_in_rooms() > 0) playersInRooms_ = static_cast<int>(j.players_in_rooms());
                if (j.created()) listener.onCreatedRoom();
                listener.onJoinedRoom();
                break;
            }
            case wire::ServerMessage::kRoomLeft:
                // The saved name and token are left alone, so a player who left as inactive can
                // still ask to rejoin.
                room_.reset();
                listener.onLeftRoom();
                break;
            case wire::ServerMessage::kPlayerEntered: {
                // Room messages that arrive while the client is in no room are ignored, here and
                // in the cases below.
                if (!room_) break;
                const RoomPlayer p = fromWire(m.player_entered().player());
                bool known = false;
                for (auto& q : room_->players) {
                    if (q.actor == p.actor) {
                        // A returning player takes over the existing entry, which avoids
                        // duplicates and keeps the place in the list.
                        q = p;
                        known = true;
                    }
                }
                if (!known) room_->players.push_back(p);
                listener.onPlayerEnteredRoom(p);
                break;
            }
            case wire::ServerMessage::kPlayerLeft: {
                if (!room_) break;
                // A copy, because the entry in the list may be erased before the listener is told.
                RoomPlayer p = fromWire(m.player_left().player());
                p.active = false;
                if (m.player_left().kept()) {
                    // A kept place stays in the list, marked inactive, so entry order holds on a rejoin.
                    for (auto& q : room_->players) {
                        if (q.actor == p.actor) q.active = false;
                    }
                } else {
                    std::erase_if(room_->players, [&](const RoomPlayer& q) { return q.actor == p.actor; });
                }
                listener.onPlayerLeftRoom(p);
                break;
            }
            case wire::ServerMessage::kMasterChanged:
                if (!room_) break;
                room_->master = m.master_changed().master();
                // The new number is stored in any case, but the listener is called only if that
                // player is in the list.
                if (const RoomPlayer* master = masterClient()) listener.onMasterClientSwitched(*master);
                break;
            case wire::ServerMessage::kCall: {
                if (!room_) break;
                const auto& c = m.call();
                std::vector<CallArg> args;
                args.reserve(static_cast<std::size_t>(c.args_size()));
                for (const auto& a : c.args()) args.push_back(fromWire(a));
                const RoomPlayer* sender = findPlayer(c.sender());
                // A call whose sender is no longer in the list is still delivered, with a player
                // made up of just the actor number, an empty nickname and active set.
                listener.onCall(sender ? *sender : RoomPlayer{c.sender(), {}, true}, c.view_id(), c.method(), args);
                break;
            }
            case wire::ServerMessage::kError: {
                const auto& err = m.error();
                // The request that failed selects the callback; errors tied to neither creating
                // nor joining go to onError().
                if (err.request() == wire::CREATE) {
                    listener.onCreateRoomFailed(err.code(), err.message());
                } else if (err.request() == wire::JOIN || err.request() == wire::REJOIN) {
                    if (err.request() == wire::REJOIN) {
                        rejoinPending_ = false;
                        const auto code = err.code();
                        // With other codes the name and token are kept, so the game can try the
                        // rejoin again.
                        if (code == wire::ROOM_MISSING || code == wire::PLACE_EXPIRED || code == wire::BAD_TOKEN) {
                            // The place is gone for good (a server that restarted has no rooms).
                            lastRoom_.clear();
                            lastToken_.clear();
                        }
                    }
                    listener.onJoinRoomFailed(err.code(), err.message());
                } else {
                    listener.onError(err.code(), err.message());
                }
                break;
            }
            // Heartbeats and redirects are used up on the network thread. A message with no kind
            // set is ignored.
            case wire::ServerMessage::kHeartbeat:
            case wire::ServerMessage::kRedirect:
            case wire::ServerMessage::KIND_NOT_SET:
                break;
        }
    }
}

}  // namespace tvm::rooms
