/*
 * Runs one TCP connection, the announcing and the listening on a single network thread, and queues
 * what happens as LanEvents for the game to take. Calls that touch the sockets are posted to that
 * thread through Impl::run and waited for, so connection and socket state needs no lock; only the
 * event queue, under the mutex, and the atomic port are shared. While a tape plays, calls are
 * answered from it and the network is left alone; while one records, the answers and the events
 * taken are written to it.
 */
#include "platform/lan/LanTransport.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <array>
#include <asio.hpp>
#include <atomic>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/NetworkTape.h"
#include "platform/lan/LanTape.h"

namespace tvm {
namespace {

using asio::ip::tcp;
using asio::ip::udp;

// Belongs to the network thread. Pending handlers hold a shared_ptr to it, so the socket's buffers
// outlive dropConnection until the last handler has run.
struct Connection {
    Connection(asio::io_context& io, std::uint64_t connectionId) : socket(io), connectTimer(io), id(connectionId) {}
    tcp::socket socket;
    asio::steady_timer connectTimer;
    std::uint64_t id;
    bool connected = false;
    // Set while an async_write is under way; two at once could interleave their bytes on the
    // stream.
    bool writing = false;
    // Not read again until the game has taken some of what waits for it.
    bool held = false;
    std::array<std::uint8_t, 4096> buffer{};
    NetStreamDecoder decoder;
    // The front frame is the one being written. Appending to a deque leaves references to its
    // elements valid, so send may add frames during a write.
    std::deque<std::vector<std::uint8_t>> out;
    // Counts the frame being written too, until it has gone out whole.
    std::size_t outBytes = 0;
};

// A phone that vanishes without closing its connection (out of range, battery gone) is noticed by
// the kernel within about eight seconds: probes after three idle seconds, and unacknowledged data
// given up after eight. The other side needs nothing of ours for this; its own kernel answers.
void keepConnectionChecked(tcp::socket& s) {
    asio::error_code ignored;
    // Small messages leave at once instead of being gathered into larger packets.
    s.set_option(tcp::no_delay(true), ignored);
    s.set_option(asio::socket_base::keep_alive(true), ignored);
#if defined(TCP_KEEPIDLE) && defined(TCP_KEEPINTVL) && defined(TCP_KEEPCNT)
    const int fd = s.native_handle();
    // Three idle seconds plus five probes one second apart make the eight.
    const int idle = 3, interval = 1, count = 5;
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
#endif
#ifdef TCP_USER_TIMEOUT
    // Keepalive probes cover an idle line only; this limit covers data that was sent and never
    // acknowledged.
    const unsigned int userTimeoutMs = 8000;
    ::setsockopt(s.native_handle(), IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
#endif
}

}  // namespace

// Handlers capture a raw pointer to this, so it must outlive the network thread; the destructor
// joins the thread before the members go.
struct LanTransport::Impl {
    asio::io_context io;
    // Keeps io.run() from returning while no socket or timer has anything pending.
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    mutable std::mutex mutex;
    std::deque<LanEvent> events;
    // Message events waiting for the game, and the bytes of their bodies.
    std::size_t queuedMessages = 0;
    // push adds to both counts and takeFromNetwork subtracts, each under the mutex; they must
    // match the Message events in the queue or reading would stall or run past the limit.
    std::size_t queuedBytes = 0;
    std::optional<tcp::acceptor> acceptor;
    std::atomic<std::uint16_t> boundPort{0};
    std::shared_ptr<Connection> conn;
    // Shared by accepted and outgoing connections and never reused, so an event still queued from
    // an earlier connection can be told from the present one's.
    std::uint64_t nextId = 1;

    std::optional<udp::socket> announcer;
    asio::steady_timer timer{io};
    std::vector<udp::endpoint> targets;
    // Runs parallel to targets, one flag for each.
    std::vector<bool> targetFailed;
    std::vector<std::uint8_t> announcement;
    std::chrono::milliseconds interval{1000};

    std::optional<udp::socket> listener;
    // Larger than any UDP datagram, so none is cut short.
    std::vector<std::uint8_t> datagram = std::vector<std::uint8_t>(65536);
    udp::endpoint sender;

    std::thread thread;

    // Runs f on the network thread and waits for its result.
    template <class F>
    auto run(F f) -> decltype(f()) {
        // The task stays on this stack and is posted by reference, which works because get() waits
        // for it. Calling run from the network thread would wait for itself forever. An exception
        // thrown by f comes out of get() in the caller.
        std::packaged_task<decltype(f())()> task(std::move(f));
        auto result = task.get_future();
        asio::post(io, [&task] { task(); });
        return result.get();
    }

    void push(LanEvent e) {
        std::lock_guard lock(mutex);
        if (e.kind == LanEvent::Kind::Message) {
            ++queuedMessages;
            queuedBytes += e.message.body.size();
        }
        events.push_back(std::move(e));
    }
    // Asked before a message is decoded, without knowing its size, so the byte limit can be passed
    // by one message.
    bool roomForMessages() const {
        std::lock_guard lock(mutex);
        return queuedMessages < kMaxQueuedMessages && queuedBytes < kMaxQueuedBytes;
    }
    void log(std::string text) {
        LanEvent e;
        e.text = std::move(text);
        push(std::move(e));
    }
    void report(LanEvent::Kind kind, const Connection& c, std::string text = {}) {
        LanEvent e;
        e.kind = kind;
        e.connection = c.id;
        e.text = std::move(text);
        push(std::move(e));
    }

    // The current connection ended on its own (the peer left, or its stream broke).
    void lost(const std::shared_ptr<Connection>& c, const std::string& why) {
        // A handler of a replaced connection may still arrive; this test keeps it from ending the
        // new one and lets each connection's end be reported once.
        if (c != conn) return;
        report(c->connected ? LanEvent::Kind::Disconnected : LanEvent::Kind::ConnectFailed, *c, why);
        // Must come last: c may be a reference to conn itself, as when send calls lost, and is
        // then null after this.
        dropConnection();
    }
    // Ends the connection without an event, for the cases where the game asked for it. Closing the
    // socket completes the pending operations, whose handlers then find c != conn and do nothing.
    void dropConnection() {
        if (!conn) return;
        asio::error_code ignored;
        conn->socket.shutdown(tcp::socket::shutdown_both, ignored);
        conn->socket.close(ignored);
        conn->connectTimer.cancel();
        conn.reset();
    }

    void accept() {
        acceptor->async_accept([this](asio::error_code ec, tcp::socket s) {
            // Closing the acceptor ends the chain here; after other errors accepting goes on.
            if (ec == asio::error::operation_aborted || !acceptor || !acceptor->is_open()) return;
            if (!ec) {
                asio::error_code ignored;
                // An outgoing connection fills conn as well, so it too makes a newcomer be
                // refused.
                if (conn) {
                    const auto from = s.remote_endpoint(ignored);
                    log("A second client (" + from.address().to_string() +
                        ") was refused: the host plays with one client only");
                    s.close(ignored);
                } else {
                    conn = std::make_shared<Connection>(io, nextId++);
                    conn->socket = std::move(s);
                    keepConnectionChecked(conn->socket);
                    conn->connected = true;
                    // Queued before reading starts, so the game learns of the connection before
                    // its first message.
                    report(LanEvent::Kind::Accepted, *conn,
                           conn->socket.remote_endpoint(ignored).address().to_string());
                    read(conn);
                }
            }
            accept();
        });
    }

    // Hands the game the messages already received while it has room for them; false when the
    // stream broke (the connection is then gone).
    bool drain(const std::shared_ptr<Connection>& c) {
        NetMessage m;
        while (roomForMessages()) {
            const auto r = c->decoder.next(m);
            // True is also returned below when room runs out with messages perhaps still in the
            // decoder, so read has to ask for room again.
            if (r == NetStreamDecoder::Result::NeedMore) return true;
            if (r == NetStreamDecoder::Result::Malformed) {
                lost(c, "a message of an unknown type arrived; the stream cannot be trusted");
                return false;
            }
            LanEvent e;
            e.kind = LanEvent::Kind::Message;
            e.connection = c->id;
            e.message = std::move(m);
            push(std::move(e));
            m = NetMessage{};
        }
        return true;
    }

    // One round of the read loop: pass on what is decoded, stop if the queue is full, otherwise
    // ask for up to 4096 bytes more. While held, unread data fills the kernel's buffer and TCP
    // slows the sender, so memory here stays bounded.
    void read(const std::shared_ptr<Connection>& c) {
        if (!drain(c)) return;
        if (!roomForMessages()) {
            c->held = true;  // resumed when the game has taken some
            return;
        }
        c->held = false;
        c->socket.async_read_some(asio::buffer(c->buffer), [this, c](asio::error_code ec, std::size_t n) {
            if (c != conn) return;
            if (ec) {
                lost(c, ec == asio::error::eof ? "the other side closed the connection" : ec.message());
                return;
            }
            c->decoder.feed(std::span<const std::uint8_t>(c->buffer.data(), n));
            read(c);
        });
    }

    // The game took messages: a connection held for want of room is read again.
    void resume() {
        // held means no read is pending; without that test a second async_read_some would share
        // the same buffer.
        if (conn && conn->held && conn->connected && roomForMessages()) read(conn);
    }

    void write(const std::shared_ptr<Connection>& c) {
        // Frames queued while still connecting stay in out until the connect handler calls write.
        if (c->writing || c->out.empty() || !c->connected) return;
        c->writing = true;
        asio::async_write(c->socket, asio::buffer(c->out.front()), [this, c](asio::error_code ec, std::size_t) {
            c->writing = false;
            if (c != conn) return;
            if (ec) {
                lost(c, ec.message());
                return;
            }
            c->outBytes -= c->out.front().size();
            c->out.pop_front();
            write(c);
        });
    }

    void announce() {
        if (!announcer) return;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            asio::error_code ec;
            announcer->send_to(asio::buffer(announcement), targets[i], 0, ec);
            // The flag silences only the log line; the target is still tried at each interval.
            if (ec && !targetFailed[i]) {
                targetFailed[i] = true;  // said once; a network that comes back later just works
                log("Cannot announce to " + targets[i].address().to_string() + ": " + ec.message());
            }
        }
        // Setting a new expiry cancels a wait still pending, so calling announce again never
        // leaves two timer chains running.
        timer.expires_after(interval);
        timer.async_wait([this](asio::error_code ec) {
            if (!ec) announce();
        });
    }

    void receive() {
        listener->async_receive_from(asio::buffer(datagram), sender, [this](asio::error_code ec, std::size_t n) {
            if (ec == asio::error::operation_aborted || !listener || !listener->is_open()) return;
            if (!ec) {
                LanEvent e;
                e.kind = LanEvent::Kind::Broadcast;
                e.address = sender.address().to_string();
                // The buffer and sender are reused by the next receive, so both are copied into
                // the event first.
                e.datagram.assign(datagram.begin(), datagram.begin() + std::ptrdiff_t(n));
                push(std::move(e));
            }
            receive();
        });
    }

    void closeAll() {
        asio::error_code ignored;
        if (acceptor) acceptor->close(ignored);
        acceptor.reset();
        boundPort = 0;
        dropConnection();
        timer.cancel();
        if (announcer) announcer->close(ignored);
        announcer.reset();
        if (listener) listener->close(ignored);
        listener.reset();
    }
};

LanTransport::LanTransport() : impl_(std::make_unique<Impl>()) {
    // An exception from a handler leaves io.run(), which may simply be entered again; it is queued
    // as a log event and the loop goes on. A normal return means the context was stopped, and the
    // thread ends.
    impl_->thread = std::thread([i = impl_.get()] {
        for (;;) {
            try {
                i->io.run();
                return;
            } catch (const std::exception& e) {
                i->log(std::string("The network thread recovered from a fault: ") + e.what());
            }
        }
    });
}

LanTransport::~LanTransport() {
    // The order matters: run needs a live loop, so everything is closed before the loop is
    // stopped, and the thread is joined before impl_ is freed.
    impl_->run([i = impl_.get()] { i->closeAll(); });
    impl_->work.reset();
    impl_->io.stop();
    impl_->thread.join();
}

bool LanTransport::playsTape() const { return tape_ && tape_->playing(); }

// Without a readable piece of this tag the tape is told it strayed and value is left as the caller
// set it, so connect then returns its initial 0.
bool LanTransport::playAnswer(char tag, std::string& error, std::uint64_t& value) {
    const auto piece = tape_->play(NetworkTape::Channel::LocalNetwork, tag);
    const auto a = piece ? LanTape::readAnswer(*piece) : std::nullopt;
    if (!a) {
        tape_->strayed(NetworkTape::Channel::LocalNetwork, std::string("no answer of the kind ") + tag);
        error = "the replay holds no answer";
        return false;
    }
    error = a->error;
    value = a->value;
    return a->ok;
}

void LanTransport::keepAnswer(char tag, bool ok, std::uint64_t value, const std::string& error) {
    // On success the error is recorded as empty, since the caller's string may still hold an older
    // text.
    if (tape_) tape_->record(NetworkTape::Channel::LocalNetwork, LanTape::answer(tag, {ok, value, ok ? "" : error}));
}

bool LanTransport::host(std::uint16_t port, std::string& error) {
    if (playsTape()) {
        std::uint64_t bound = 0;
        const bool ok = playAnswer(LanTape::kHost, error, bound);
        tapePort_ = ok ? std::uint16_t(bound) : tapePort_;
        return ok;
    }
    const bool hosting = impl_->run([i = impl_.get(), port, &error] {
        // Already hosting counts as success whatever port was asked for; hostPort tells the one in
        // use.
        if (i->acceptor) return true;
        asio::error_code ec;
        tcp::acceptor a(i->io);
        a.open(tcp::v4(), ec);
        // Lets the port be bound again while connections of an earlier run still linger in the
        // kernel. Each step is skipped once ec is set, so the first error is the one reported.
        if (!ec) a.set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) a.bind(tcp::endpoint(tcp::v4(), port), ec);
        if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        // Read back from the socket, because asking for port 0 makes the system choose one.
        i->boundPort = a.local_endpoint(ec).port();
        i->acceptor.emplace(std::move(a));
        i->accept();
        return true;
    });
    keepAnswer(LanTape::kHost, hosting, impl_->boundPort, error);
    return hosting;
}

std::uint16_t LanTransport::hostPort() const { return playsTape() ? tapePort_ : impl_->boundPort.load(); }

void LanTransport::stopHosting() {
    if (playsTape()) {
        tapePort_ = 0;
        return;
    }
    impl_->run([i = impl_.get()] {
        asio::error_code ignored;
        if (i->acceptor) i->acceptor->close(ignored);
        i->acceptor.reset();
        i->boundPort = 0;
        // The client goes too, and no Disconnected event is queued for it.
        i->dropConnection();
    });
}

// Returns the new connection's id at once; the outcome follows as a Connected or ConnectFailed
// event with that id. An existing connection is dropped first, without an event.
std::uint64_t LanTransport::connect(const std::string& address, std::uint16_t port, double timeoutSec) {
    if (playsTape()) {
        std::string ignored;
        std::uint64_t id = 0;
        playAnswer(LanTape::kConnect, ignored, id);
        return id;
    }
    const std::uint64_t id = impl_->run([i = impl_.get(), address, port, timeoutSec] {
        i->dropConnection();
        auto c = std::make_shared<Connection>(i->io, i->nextId++);
        // Set before the address is parsed, because lost ignores a connection that is not the
        // current one; a bad address is thus reported as ConnectFailed like other failures.
        i->conn = c;
        asio::error_code ec;
        const auto ip = asio::ip::make_address(address, ec);
        if (ec) {
            i->lost(c, "\"" + address + "\" is not an address");
            return c->id;
        }
        // An address that never answers must not hold the client for the kernel's two minutes.
        c->connectTimer.expires_after(std::chrono::milliseconds(long(timeoutSec * 1000)));
        c->connectTimer.async_wait([i, c, timeoutSec](asio::error_code e) {
            // An expiry already queued when the connection succeeds cannot be cancelled any more,
            // hence the test of connected.
            if (e || c != i->conn || c->connected) return;
            i->lost(c, "no answer within " + std::to_string(int(timeoutSec)) + " s");
        });
        c->socket.async_connect(tcp::endpoint(ip, port), [i, c](asio::error_code e) {
            // After a timeout lost has closed the socket, and the aborted connect ends up here to
            // be ignored.
            if (c != i->conn) return;
            c->connectTimer.cancel();
            if (e) {
                i->lost(c, e.message());
                return;
            }
            keepConnectionChecked(c->socket);
            c->connected = true;
            // Reported before reading, so it precedes any message; write then sends what the game
            // queued while connecting.
            i->report(LanEvent::Kind::Connected, *c);
            i->read(c);
            i->write(c);
        });
        return c->id;
    });
    // Recorded as a success even if the attempt fails, since the failure reaches the tape as an
    // event.
    keepAnswer(LanTape::kConnect, true, id, {});
    return id;
}

void LanTransport::closeConnection() {
    if (playsTape()) return;
    impl_->run([i = impl_.get()] { i->dropConnection(); });
}

// True means the frame was queued, not that it arrived. Frames pile up while the other side reads
// too slowly; one that would pass kMaxOutgoingBytes ends the connection through lost, so the game
// also gets an event.
bool LanTransport::send(std::vector<std::uint8_t> frame) {
    // A replay sends nothing; a peer's going away is among the events it plays.
    if (playsTape()) return true;
    return impl_->run([i = impl_.get(), &frame] {
        if (!i->conn) return false;
        if (i->conn->outBytes + frame.size() > kMaxOutgoingBytes) {
            i->lost(i->conn, "the other side has stopped reading");
            return false;
        }
        i->conn->outBytes += frame.size();
        i->conn->out.push_back(std::move(frame));
        i->write(i->conn);
        return true;
    });
}

bool LanTransport::startAnnouncing(const std::vector<std::string>& addresses, std::uint16_t port,
                                   std::vector<std::uint8_t> datagram, double intervalSec, std::string& error) {
    std::uint64_t ignored = 0;
    if (playsTape()) return playAnswer(LanTape::kAnnounce, error, ignored);
    const bool announcing = impl_->run([i = impl_.get(), &addresses, port, &datagram, intervalSec, &error] {
        asio::error_code ec;
        // Addresses and socket are prepared in locals, so a failure leaves an announcement already
        // running as it was.
        std::vector<udp::endpoint> to;
        for (const auto& a : addresses) {
            const auto ip = asio::ip::make_address_v4(a, ec);
            if (ec) {
                error = "\"" + a + "\" is not an address";
                return false;
            }
            to.emplace_back(ip, port);
        }
        udp::socket s(i->io);
        s.open(udp::v4(), ec);
        // Without this option the system refuses to send to a broadcast address.
        if (!ec) s.set_option(asio::socket_base::broadcast(true), ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        i->timer.cancel();
        if (i->announcer) i->announcer->close(ec);
        i->announcer.emplace(std::move(s));
        i->targets = std::move(to);
        i->targetFailed.assign(i->targets.size(), false);
        i->announcement = std::move(datagram);
        // An interval of 1.0 gives 1000 ms; anything under 10 ms is raised to 10, so the timer
        // cannot spin.
        i->interval = std::chrono::milliseconds(std::max<long>(10, long(intervalSec * 1000)));
        // The first announcement goes out now, not one interval later.
        i->announce();
        return true;
    });
    keepAnswer(LanTape::kAnnounce, announcing, 0, error);
    return announcing;
}

void LanTransport::stopAnnouncing() {
    if (playsTape()) return;
    impl_->run([i = impl_.get()] {
        asio::error_code ignored;
        i->timer.cancel();
        if (i->announcer) i->announcer->close(ignored);
        i->announcer.reset();
    });
}

bool LanTransport::startListening(std::uint16_t port, std::string& error) {
    std::uint64_t ignored = 0;
    if (playsTape()) return playAnswer(LanTape::kListen, error, ignored);
    const bool listening = impl_->run([i = impl_.get(), port, &error] {
        // As with host, a listener already open is kept and its port is not compared.
        if (i->listener) return true;
        asio::error_code ec;
        udp::socket s(i->io);
        s.open(udp::v4(), ec);
        // Several listeners of one machine share the port; each hears every broadcast.
        if (!ec) s.set_option(udp::socket::reuse_address(true), ec);
        if (!ec) s.bind(udp::endpoint(udp::v4(), port), ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        i->listener.emplace(std::move(s));
        i->receive();
        return true;
    });
    keepAnswer(LanTape::kListen, listening, 0, error);
    return listening;
}

void LanTransport::stopListening() {
    if (playsTape()) return;
    impl_->run([i = impl_.get()] {
        asio::error_code ignored;
        // Closing ends the pending receive with operation_aborted, which stops the chain in
        // receive.
        if (i->listener) i->listener->close(ignored);
        i->listener.reset();
    });
}

std::vector<LanEvent> LanTransport::takeEvents(std::size_t maxMessages) {
    std::vector<LanEvent> out;
    if (playsTape()) {
        // maxMessages is not applied here: the loop runs until the tape gives no more. A damaged
        // piece is reported and skipped, and those after it are still read.
        while (const auto piece = tape_->play(NetworkTape::Channel::LocalNetwork, LanTape::kEvent)) {
            if (auto e = LanTape::readEvent(*piece))
                out.push_back(std::move(*e));
            else
                tape_->strayed(NetworkTape::Channel::LocalNetwork, "a damaged event");
        }
        return out;
    }
    if (tape_) {
        out = takeFromNetwork(maxMessages);
        // Recorded when taken, not when they arrive, so the tape holds them in the order and
        // batches the game saw.
        for (const LanEvent& e : out) tape_->record(NetworkTape::Channel::LocalNetwork, LanTape::event(e));
        return out;
    }
    return takeFromNetwork(maxMessages);
}

std::vector<LanEvent> LanTransport::takeFromNetwork(std::size_t maxMessages) {
    std::vector<LanEvent> out;
    {
        std::lock_guard lock(impl_->mutex);
        std::size_t messages = 0;
        while (!impl_->events.empty()) {
            LanEvent& e = impl_->events.front();
            if (e.kind == LanEvent::Kind::Message) {
                // Stopping at the message, not skipping it, keeps the order: with a limit of 1, a
                // queue of Accepted, Message, Message, Disconnected gives the first two now and
                // the rest next time.
                if (messages == maxMessages) break;
                ++messages;
                --impl_->queuedMessages;
                // The size must be read before the event is moved out below.
                impl_->queuedBytes -= e.message.body.size();
            }
            out.push_back(std::move(e));
            impl_->events.pop_front();
        }
        // Other events do not count against the limits, so without a message taken there is no new
        // room and nothing to resume.
        if (messages == 0) return out;
    }
    // Posted to the network thread, so it runs after any read in progress there has set held, and
    // a connection held in that moment is not forgotten.
    asio::post(impl_->io, [i = impl_.get()] { i->resume(); });
    return out;
}

std::size_t LanTransport::queuedMessages() const {
    if (playsTape()) return 0;
    std::lock_guard lock(impl_->mutex);
    return impl_->queuedMessages;
}

}  // namespace tvm
