/*
 * Runs a node's life from binding the port to an orderly shutdown. start() builds everything and
 * queues the first accept and tick before launching threads. The accepting thread then takes
 * connections one at a time, counts them against the limits in admit() and posts each admitted one
 * to a worker chosen in turn. The housekeeping thread ticks the room directory, forgets dead
 * connections and watches for idleness and signals. Both only request a stop: stop() joins these
 * threads, so it has to run on another, normally the one blocked in wait(). It silences the
 * producers first, then the workers, then frees what they used.
 */
#include "server/RoomServer.h"

#include <cerrno>
#include <csignal>

#include "platform/core/Log.h"
#include "platform/rooms/WireFrame.h"
#include "server/RedisRoomRegistry.h"
#include "server/ServerConnection.h"

namespace tvm::rooms {

RoomServer::RoomServer(ServerSettings settings)
    : settings_(std::move(settings)) {}

// Destroying a std::thread that is still joinable ends the process, so the threads are joined here
// if nobody called stop() before.
RoomServer::~RoomServer() { stop(); }

namespace {

// io_context::run() returns as soon as it has no work left. The guard counts as work, so the
// thread stays up until stop() resets the guard.
std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning(asio::io_context& io) {
    return std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(io.get_executor());
}

}  // namespace

bool RoomServer::start(std::string& error) {
    // Zero threads becomes one: accept() takes a remainder by the number of workers, which must
    // not be zero.
    const unsigned n = std::max(1u, settings_.threads);
    // Without a certificate tls_ stays null, and that alone makes both the worker loops and the
    // connections use plain sockets. It is loaded before the port is bound, so a bad file fails
    // the start early.
    if (!settings_.certFile.empty()) {
        try {
            tls_ = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
            tls_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                              asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                              asio::ssl::context::no_tlsv1_1);
            tls_->use_certificate_chain_file(settings_.certFile);
            tls_->use_private_key_file(settings_.keyFile, asio::ssl::context::pem);
        } catch (const std::exception& e) {
            error = "cannot use the TLS certificate or key: " + std::string(e.what());
            return false;
        }
    }
    // A worker's loop checks its connections' deadlines often enough to end the shortest within
    // a quarter of it.
    const std::uint32_t shortest = std::min({settings_.deadAfterMs, settings_.helloTimeoutMs, settings_.frameTimeoutMs});
    // With limits of 10000, 5000 and 8000 ms the shortest is 5000, so the check runs every 1250
    // ms. A limit of 60 ms would give 15, which is raised to 25 so that tiny settings do not keep
    // the loops busy.
    const std::chrono::milliseconds checkEvery(std::max<std::uint32_t>(shortest / 4, 25));
    try {
        for (unsigned i = 0; i < n; ++i) {
            auto w = std::make_unique<ClientWorker>();
            w->loop = std::make_unique<WorkerLoop>(w->io, tls_ == nullptr);
            w->loop->setCheckEvery(checkEvery);
            workers_.push_back(std::move(w));
        }
    } catch (const std::exception& e) {
        error = std::string(e.what());
        workers_.clear();
        return false;
    }
    accepting_ = std::make_unique<Worker>();
    accepting_->guard = keepRunning(accepting_->io);
    try {
        const auto address = asio::ip::make_address(settings_.listenHost);
        acceptor_ = std::make_unique<asio::ip::tcp::acceptor>(accepting_->io);
        const asio::ip::tcp::endpoint endpoint(address, settings_.listenPort);
        acceptor_->open(endpoint.protocol());
        // Lets a restarted server bind its port while connections of the previous run still linger
        // in TIME_WAIT.
        acceptor_->set_option(asio::ip::tcp::acceptor::reuse_address(true));
        acceptor_->bind(endpoint);
        acceptor_->listen(1024);
        // With listenPort 0 the system picks a free port, so the real one is read back; the
        // default public address below needs it.
        port_ = acceptor_->local_endpoint().port();
    } catch (const std::exception& e) {
        error = "cannot listen on " + settings_.listenHost + ":" + std::to_string(settings_.listenPort) + ": " + e.what();
        // The acceptor goes before the io_context it is registered with. Emptying workers_ also
        // makes a later stop() return at once, as there is nothing to join.
        acceptor_.reset();
        accepting_.reset();
        workers_.clear();
        return false;
    }
    if (settings_.publicAddress.empty()) settings_.publicAddress = settings_.listenHost + ":" + std::to_string(port_);
    if (settings_.nodeName.empty()) settings_.nodeName = settings_.publicAddress;
    directory_ = std::make_unique<RoomDirectory>(settings_.nodeName);
    if (!settings_.redis.empty()) {
        registry_ = std::make_unique<RedisRoomRegistry>(settings_.redis, settings_.nodeName, settings_.publicAddress);
        if (!registry_->connect(error)) {
            acceptor_.reset();
            accepting_.reset();
            workers_.clear();
            return false;
        }
        directory_->setRegistry(registry_.get());
    }
    // Counting starts now, so a server that nobody has joined yet still gets its full idle time.
    idleSince_ = std::chrono::steady_clock::now();
    housekeeping_ = std::make_unique<Worker>();
    housekeeping_->guard = keepRunning(housekeeping_->io);
    tickTimer_ = std::make_unique<asio::steady_timer>(housekeeping_->io);
    acceptTimer_ = std::make_unique<asio::steady_timer>(accepting_->io);
    // asio delivers the signal as an ordinary handler on the housekeeping thread, not in signal
    // context, so logging and taking a mutex are allowed there.
    signals_ = std::make_unique<asio::signal_set>(housekeeping_->io, SIGTERM, SIGINT);
    signals_->async_wait([this](const asio::error_code& ec, int) {
        if (!ec) {
            Log::info("termination signal: shutting down");
            requestStop();
        }
    });
    // Filled before the first accept and left alone until the workers are joined: connections keep
    // a pointer to this list and read it without a lock.
    for (auto& w : workers_) homes_.push_back(w->loop.get());
    accept();
    tick();
    for (auto& w : workers_) {
        w->thread = std::thread([loop = w->loop.get()] { loop->run(); });
    }
    accepting_->thread = std::thread([io = &accepting_->io] { io->run(); });
    housekeeping_->thread = std::thread([io = &housekeeping_->io] { io->run(); });
    Log::info("room server listening on " + settings_.listenHost + ":" + std::to_string(port_) + " with " +
              std::to_string(n) + " thread(s)");
    return true;
}

// Picks workers in turn: with three of them 0, 1, 2, 0 and so on. The socket is tied to the
// target's io_context, but the handler runs on the accepting thread, so nextWorker_, nextId_ and
// acceptPause_ need no lock. Each path through the handler must queue the next accept, directly or
// through acceptLater(), unless the server is stopping.
void RoomServer::accept() {
    ClientWorker& target = *workers_[nextWorker_];
    nextWorker_ = (nextWorker_ + 1) % workers_.size();
    acceptor_->async_accept(target.io, [this, &target](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        // Once stopping, nothing more is taken: a connection stop() did not see would keep its
        // worker running for ever, and accepting on the closed acceptor would fail for ever.
        if (ec == asio::error::operation_aborted || stopping_.load()) return;
        const bool outOfResources = ec.category() == asio::error::get_system_category() &&
                                    (ec.value() == EMFILE || ec.value() == ENFILE || ec.value() == ENOBUFS ||
                                     ec.value() == ENOMEM);
        if (outOfResources) {
            // The connection waits in the backlog; retrying at once would only spin.
            if (acceptPause_.count() == 0) {
                Log::warning("cannot accept connections: " + ec.message() + "; trying again from time to time");
            }
            acceptLater();
            return;
        }
        // Other errors concern one connection, such as a client that left before it was taken, so
        // accepting goes straight on.
        if (ec) {
            accept();
            return;
        }
        if (acceptPause_.count() != 0) {
            Log::info("accepting connections again");
            acceptPause_ = std::chrono::milliseconds(0);
        }
        asio::error_code addressEc;
        const auto address = socket.remote_endpoint(addressEc).address();
        std::string why;
        if (addressEc || !admit(address, why)) {
            // Refused at the door, with a word that says why; nothing else is read or kept.
            wire::ServerMessage m;
            m.mutable_error()->set_code(wire::SERVER_FULL);
            m.mutable_error()->set_message(why);
            m.mutable_error()->set_request(wire::HELLO);
            m.mutable_error()->set_fatal(true);
            const std::string frame = encodeFrame(m);
            asio::error_code ignored;
            // Non-blocking, so a client that does not read cannot hold up the accepting thread.
            socket.non_blocking(true, ignored);
            socket.write_some(asio::buffer(frame), ignored);
            socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
            socket.close(ignored);
            accept();
            return;
        }
        const std::uint64_t id = nextId_++;
        auto conn =
            std::make_shared<ServerConnection>(*target.loop, std::move(socket), *directory_, settings_, id, tls_.get());
        conn->setWorkers(&homes_);
        // A shared_ptr runs its deleter even when the pointer is null. The place taken by admit()
        // is thus given back exactly once, when the last holder lets go, whichever way the
        // connection ends.
        conn->holdWhileOpen(std::shared_ptr<void>(nullptr, [this, address](void*) { release(address); }));
        {
            std::lock_guard lock(clientsMutex_);
            // stop() sets stopping_ under this same mutex, so a connection is either listed in
            // time for its sweep or dropped here, which also frees its place.
            if (stopping_.load()) return;
            clients_[id] = conn;
        }
        // Started on its own worker's thread, where its work runs until it moves to its room's.
        target.loop->post([conn] { conn->start(); });
        accept();
    });
}

void RoomServer::acceptLater() {
    // From 0 the pauses run 50, 100, 200, 400, 800 and then 1000 ms, where they stay until a
    // connection is accepted and the pause returns to 0.
    acceptPause_ = std::min(std::max(acceptPause_ * 2, std::chrono::milliseconds(50)), std::chrono::milliseconds(1000));
    acceptTimer_->expires_after(acceptPause_);
    acceptTimer_->async_wait([this](const asio::error_code& ec) {
        if (!ec && !stopping_.load()) accept();
    });
}

bool RoomServer::admit(const asio::ip::address& address, std::string& why) {
    std::lock_guard lock(countMutex_);
    // Looking up a new address inserts a zero count. Both counts are checked and raised under one
    // lock, so the limits hold exactly.
    std::uint32_t& fromHere = perAddress_[address];
    if (open_ >= settings_.maxConnections) {
        why = "the server is full";
    } else if (fromHere >= settings_.maxPerAddress) {
        why = "too many connections from one address";
    } else {
        ++open_;
        ++fromHere;
        return true;
    }
    // Removes the entry just inserted for an address with nothing open, or refused addresses would
    // pile up in the map.
    if (fromHere == 0) perAddress_.erase(address);
    // One line now and then, not one per refusal: refusals come in floods.
    const auto now = std::chrono::steady_clock::now();
    // If 500 refusals follow a logged line within 10 s, the next one after that logs 501 and
    // starts again from 0.
    ++refusedSinceLog_;
    if (now - lastFullLog_ >= std::chrono::seconds(10)) {
        Log::warning("connection from " + address.to_string() + " refused: " + why + " (" +
                     std::to_string(refusedSinceLog_) + " refused since the last such line)");
        lastFullLog_ = now;
        refusedSinceLog_ = 0;
    }
    return false;
}

// Runs on whichever thread drops the connection's last hold, hence the lock. An address leaves the
// map when its count reaches zero.
void RoomServer::release(const asio::ip::address& address) {
    std::lock_guard lock(countMutex_);
    if (open_ > 0) --open_;
    auto it = perAddress_.find(address);
    if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
}

// Queued again only from its own handler, so ticks never overlap; a slow one just delays the next.
void RoomServer::tick() {
    tickTimer_->expires_after(std::chrono::milliseconds(100));
    tickTimer_->async_wait([this](const asio::error_code& ec) {
        // A tick already due when stop() cancels the timer still runs: it must not start another,
        // or the worker never runs out of work and stop() never returns.
        if (ec || stopping_.load()) return;
        const auto now = std::chrono::steady_clock::now();
        directory_->tick(now);
        bool idle = false;
        {
            std::lock_guard lock(clientsMutex_);
            std::erase_if(clients_, [](const auto& entry) { return entry.second.expired(); });
            // Only clients push the idle time forward, while rooms merely block the exit. With 60
            // s set, if the last client goes at 0 s and the last room at 70 s, the next tick shuts
            // down.
            if (!clients_.empty()) idleSince_ = now;
            idle = settings_.idleExitSec > 0 && clients_.empty() && directory_->roomCount() == 0 &&
                   now - idleSince_ >= std::chrono::seconds(settings_.idleExitSec);
        }
        if (idle) {
            Log::info("no clients for " + std::to_string(settings_.idleExitSec) + " s: shutting down");
            requestStop();
            return;
        }
        tick();
    });
}

std::size_t RoomServer::clientCount() {
    std::lock_guard lock(clientsMutex_);
    std::size_t n = 0;
    // Entries of connections already gone stay until the next tick removes them, so they are
    // skipped here.
    for (const auto& [id, weak] : clients_) n += weak.expired() ? 0 : 1;
    return n;
}

void RoomServer::wait() {
    {
        std::unique_lock lock(stopMutex_);
        // The condition covers spurious wakeups and a request made before wait() was called.
        stopCondition_.wait(lock, [this] { return stopRequested_; });
    }
    stop();
}

void RoomServer::requestStop() {
    {
        std::lock_guard lock(stopMutex_);
        stopRequested_ = true;
    }
    stopCondition_.notify_all();
}

void RoomServer::stop() {
    {
        std::lock_guard lock(stopMutex_);
        // A repeated call, such as the destructor's after wait(), does nothing.
        if (stopped_flag_ || workers_.empty()) return;
        stopped_flag_ = true;
    }
    {
        std::lock_guard lock(clientsMutex_);
        stopping_.store(true);
    }
    if (accepting_) {
        // The acceptor and its timer belong to the accepting thread, so they are closed there.
        // Once it is joined, no connection can be added to clients_.
        asio::post(accepting_->io, [this] {
            asio::error_code ignored;
            if (acceptor_) acceptor_->close(ignored);
            if (acceptTimer_) acceptTimer_->cancel();
        });
        accepting_->guard.reset();
        if (accepting_->thread.joinable()) accepting_->thread.join();
    }
    if (housekeeping_) {
        asio::post(housekeeping_->io, [this] {
            asio::error_code ignored;
            if (tickTimer_) tickTimer_->cancel();
            if (signals_) signals_->cancel(ignored);
        });
        housekeeping_->guard.reset();
        if (housekeeping_->thread.joinable()) housekeeping_->thread.join();
    }
    {
        std::lock_guard lock(clientsMutex_);
        for (const auto& [id, weak] : clients_) {
            if (auto conn = weak.lock()) conn->closeFromAnyThread();
        }
    }
    // All loops are told to finish before the first join, so they wind down side by side.
    for (auto& w : workers_) w->loop->finish();
    for (auto& w : workers_) {
        if (w->thread.joinable()) w->thread.join();
    }
    // The registry hands its answers to the workers' contexts: none may come once they are gone.
    if (registry_) registry_->stopAnswering();
    // Timers, signals and the acceptor are destroyed before the io_contexts they refer to.
    signals_.reset();
    tickTimer_.reset();
    acceptTimer_.reset();
    housekeeping_.reset();
    acceptor_.reset();
    accepting_.reset();
    {
        // A connection caught moving between workers as they ended never reached its new one:
        // with every worker gone, it is closed here.
        std::lock_guard lock(clientsMutex_);
        for (const auto& [id, weak] : clients_) {
            if (auto conn = weak.lock()) conn->close();
        }
        clients_.clear();
    }
    // Last, since connections hold pointers to these loops and sockets on their contexts.
    workers_.clear();
    homes_.clear();
    Log::info("room server stopped");
}

}  // namespace tvm::rooms
