#include "server/ServerConnection.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "platform/core/Log.h"
#include "platform/rooms/LogText.h"
#include "platform/rooms/RoomLimits.h"
#include "platform/rooms/WireFrame.h"
#include "server/CallCheck.h"
#include "server/ServerSettings.h"

namespace tvm::rooms {

namespace {

// One receive takes up to this much from the socket into a buffer shared by the worker's
// connections (a read is acted on before the next is made); only a partial frame stays behind in
// the connection's own buffer.
constexpr std::size_t kReadChunk = 16 * 1024;
thread_local std::uint8_t readScratch[kReadChunk];

// Each frame is parsed into an arena of the worker's, emptied once the frame is handled, so a
// relayed call costs no allocation for its parts. One frame fits the first block.
constexpr std::size_t kArenaBlock = 16 * 1024;
alignas(16) thread_local char arenaBlock[kArenaBlock];
thread_local google::protobuf::Arena frameArena(arenaBlock, kArenaBlock);

// Empties the arena on whichever return leaves onFrame(), so nothing allocated in it may be kept
// beyond that call.
struct ArenaEmptier {
    ArenaEmptier() = default;
    ArenaEmptier(const ArenaEmptier&) = delete;
    ArenaEmptier& operator=(const ArenaEmptier&) = delete;
    ~ArenaEmptier() { frameArena.Reset(); }
};

// Sizes are in bytes, and a call without a method name fails too. Only text arguments are
// measured; other kinds just count towards the number of arguments.
bool callWithinLimits(const wire::Call& call) {
    if (call.method().empty() || call.method().size() > RoomLimits::kMaxMethod) return false;
    if (call.args_size() > static_cast<int>(RoomLimits::kMaxArgs)) return false;
    return std::all_of(call.args().begin(), call.args().end(),
                       [](const wire::Value& v) { return !v.has_s() || v.s().size() <= RoomLimits::kMaxTextArg; });
}

}  // namespace

ServerConnection::ServerConnection(WorkerLoop& home, asio::ip::tcp::socket socket, RoomDirectory& directory,
                                   const ServerSettings& settings, std::uint64_t id, asio::ssl::context* tls)
    : home_(&home),
      socket_(std::move(socket)),
      directory_(directory),
      settings_(settings),
      id_(id),
      reader_(RoomLimits::kMaxFrame),
      openedAt_(Clock::now()),
      lastHeard_(openedAt_),
      lastRefill_(lastHeard_),
      messageTokens_(RoomLimits::kMessageBurst),
      byteTokens_(RoomLimits::kByteBurst) {
    if (tls != nullptr) {
        tls_ = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(socket_, *tls);
        tlsRead_.resize(kReadChunk);
        deadTimer_.emplace(socket_.get_executor());
        return;
    }
    // The worker's own loop watches a plain socket: out of asio's reactor, which would otherwise be
    // woken by every segment too.
    if (socket_.is_open()) {
        asio::error_code ignored;
        fd_ = socket_.release(ignored);
    }
}

ServerConnection::~ServerConnection() {
    // One that never started (turned away as the server stopped) still holds its socket.
    if (fd_ >= 0) ::close(fd_);
}

void ServerConnection::start() {
    session_.peer = shared_from_this();
    if (!tls_) {
        const int one = 1;
        if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (settings_.sendBufferBytes > 0) {
            const int bytes = static_cast<int>(settings_.sendBufferBytes);
            ::setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
        }
        // Its worker's loop checks its deadlines; it reads when the loop says there is something.
        if (!home_.load()->watch(fd_, id_, shared_from_this())) {
            close();
            return;
        }
        watched_ = true;
        watchRead_ = true;
        return;
    }
    asio::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    if (settings_.sendBufferBytes > 0) {
        socket_.set_option(asio::socket_base::send_buffer_size(static_cast<int>(settings_.sendBufferBytes)), ignored);
    }
    armDeadTimer();
    tls_->async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](const asio::error_code& ec) {
        if (ec) {
            Log::info("client " + std::to_string(self->id_) + ": TLS handshake failed: " + ec.message());
            self->close();
            return;
        }
        self->readTls();
    });
}

void ServerConnection::readTls() {
    // Into the connection's own buffer: when the TLS layer already holds a decrypted record, it
    // writes it into the buffer now and runs the completion later, after other connections' reads.
    tls_->async_read_some(asio::buffer(tlsRead_),
                          [self = shared_from_this()](const asio::error_code& ec, std::size_t n) {
                              if (ec || self->closed_) {
                                  self->close();
                                  return;
                              }
                              self->receive(self->tlsRead_.data(), n);
                              if (!self->closed_ && !self->session_.waiting) self->readTls();
                          });
}

void ServerConnection::flushTls() {
    if (writeBusy_ || closed_) return;
    takeLatest();
    if (out_.empty()) {
        if (closeAfterWrite_) closeLater();
        return;
    }
    writeBusy_ = true;
    writing_.swap(out_);
    out_.clear();
    listInOut_ = 0;
    asio::async_write(*tls_, asio::buffer(writing_), [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
        self->writeBusy_ = false;
        self->writing_.clear();
        if (ec) {
            self->close();
            return;
        }
        self->flushTls();
    });
}

void ServerConnection::readable(std::uint32_t events) {
    if (closed_) return;
    if (!watchRead_) {
        // Hung up or failed while it reads nothing (its session waits on the registry): the
        // system reports that whatever is asked for, so it is acted on now.
        if ((events & (EPOLLHUP | EPOLLERR)) != 0) close();
        return;
    }
    readAvailable();
}

void ServerConnection::writable() {
    if (closed_) return;
    writeBusy_ = false;
    flush();
    if (!closed_ && !writeBusy_) watchFor(watchRead_, false);
}

void ServerConnection::watchFor(bool read, bool write) {
    if (!watched_ || (read == watchRead_ && write == watchWrite_)) return;
    watchRead_ = read;
    watchWrite_ = write;
    home_.load()->change(fd_, id_, read, write);
}

void ServerConnection::readAvailable() {
    // The loop reported the socket readable: one read takes what came, and a read that fills the
    // buffer is followed by another, so no read is made that finds nothing.
    const auto now = home_.load()->now();
    for (;;) {
        const ssize_t n = ::recv(fd_, readScratch, kReadChunk, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        if (n <= 0) {
            close();
            return;
        }
        receiveAt(readScratch, static_cast<std::size_t>(n), now);
        if (closed_ || session_.waiting || static_cast<std::size_t>(n) < kReadChunk) break;
    }
    if (!closed_) readOn();
}

void ServerConnection::readOn() {
    // A session waiting on the registry reads on once its answer has come (goOn).
    if (session_.waiting) {
        watchFor(false, watchWrite_);
        return;
    }
    // Between reads nothing of the socket is waiting, so this is where it can change workers.
    if (WorkerLoop* home = roomHome(); home != nullptr && home != home_.load() && !writeBusy_ && !closeAfterWrite_) {
        moveTo(*home);
        return;
    }
    watchFor(true, watchWrite_);
}

WorkerLoop* ServerConnection::roomHome() const {
    if (workers_ == nullptr || workers_->size() < 2 || tls_ || !session_.room) return nullptr;
    // A room's name and key never change, so every player of it picks the same worker.
    const std::size_t h =
        std::hash<std::string>{}(session_.room->name) * 31 + std::hash<std::string>{}(session_.room->key);
    return (*workers_)[h % workers_->size()];
}

void ServerConnection::moveTo(WorkerLoop& target) {
    // This worker's pass may still hold events for the socket: once let go, they name nothing.
    home_.load()->unwatch(fd_, id_);
    watched_ = false;
    {
        std::lock_guard lock(inboxMutex_);
        moving_.store(true);
        home_.store(&target);
    }
    target.post([self = shared_from_this()] { self->arrive(); });
}

void ServerConnection::arrive() {
    {
        std::lock_guard lock(inboxMutex_);
        moving_.store(false);
    }
    if (closed_) return;
    watchRead_ = true;
    watchWrite_ = false;
    if (!home_.load()->watch(fd_, id_, shared_from_this())) {
        close();
        return;
    }
    watched_ = true;
    takeInbox();
    // What arrived during the move is reported by the new worker's loop, as is anything later.
    if (!closed_) readOn();
}

void ServerConnection::receive(const std::uint8_t* data, std::size_t n) { receiveAt(data, n, Clock::now()); }

void ServerConnection::receiveAt(const std::uint8_t* data, std::size_t n, Clock::time_point now) {
    if (!session_.peer && !closed_) session_.peer = shared_from_this();
    lastHeard_ = now;
    if (closed_ || closeAfterWrite_ || !withinRate(n)) return;
    // Whole frames are taken straight from what arrived; the connection's own buffer only ever
    // holds the start of a frame that has not fully arrived.
    const std::uint8_t* p = data;
    std::size_t left = n;
    bool whole = false;  // a frame ended in this read
    if (reader_.buffered() == 0) {
        while (left >= 4 && !closed_ && !closeAfterWrite_ && !session_.waiting) {
            const std::uint32_t len =
                (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
            if (len > RoomLimits::kMaxFrame) {
                refuse(wire::BAD_FRAME, "frame over the limit");
                return;
            }
            if (left - 4 < len) break;
            whole = true;
            onFrame(std::string_view(reinterpret_cast<const char*>(p + 4), len));
            p += 4 + len;
            left -= 4 + len;
        }
    }
    if (closed_ || closeAfterWrite_) return;
    if (left > 0) reader_.append(p, left);
    whole = takeBuffered() || whole;
    if (reader_.buffered() == 0 || session_.waiting) {
        // What waits behind a registry answer is not a frame that is slow to arrive.
        partialSince_.reset();
    } else if (whole || !partialSince_) {
        partialSince_ = lastHeard_;
    }
}

bool ServerConnection::takeBuffered() {
    bool whole = false;
    std::string_view body;
    while (!closed_ && !closeAfterWrite_ && !session_.waiting) {
        const auto status = reader_.next(body);
        if (status == FrameReader::Status::NeedMore) break;
        if (status == FrameReader::Status::TooLong) {
            refuse(wire::BAD_FRAME, "frame over the limit");
            break;
        }
        whole = true;
        onFrame(body);
    }
    return whole;
}

void ServerConnection::goOn() {
    if (closed_ || session_.waiting) return;
    takeBuffered();
    if (closed_ || session_.waiting) return;
    partialSince_.reset();
    if (reader_.buffered() > 0) partialSince_ = home_.load()->now();
    if (tls_) {
        readTls();
    } else {
        readOn();
    }
}

// Refills both buckets by the time passed, never above the burst, then charges the bytes. At a
// rate of 100 a second and a burst of 200, half a second returns 50, and a bucket at 180 stops at
// 200. Messages are charged one by one in onFrame(). Going below zero ends the connection.
bool ServerConnection::withinRate(std::size_t bytes) {
    const auto now = lastHeard_;
    const double dt = std::chrono::duration<double>(now - lastRefill_).count();
    lastRefill_ = now;
    messageTokens_ = std::min(RoomLimits::kMessageBurst, messageTokens_ + dt * RoomLimits::kMessagesPerSec);
    byteTokens_ = std::min(RoomLimits::kByteBurst, byteTokens_ + dt * RoomLimits::kBytesPerSec);
    byteTokens_ -= static_cast<double>(bytes);
    if (byteTokens_ < 0) {
        refuse(wire::RATE_LIMIT, "too many bytes per second");
        return false;
    }
    return true;
}

void ServerConnection::onFrame(std::string_view body) {
    messageTokens_ -= 1;
    if (messageTokens_ < 0) {
        refuse(wire::RATE_LIMIT, "too many messages per second");
        return;
    }
    // A call as the game writes it, the frame holding nothing else, is checked on its bytes and
    // goes on as they came; anything else is parsed whole.
    if (std::string_view bytes; welcomed_ && CallCheck::wholeCall(body, bytes)) {
        const CallCheck check = CallCheck::of(bytes);
        if (!check.wellFormed) {
            refuse(wire::BAD_FRAME, "malformed message");
        } else if (!check.withinLimits()) {
            callError(wire::TOO_LONG, "call over the limits");
        } else {
            relay(bytes);
        }
        return;
    }
    const ArenaEmptier emptier;
    auto& m = *google::protobuf::Arena::CreateMessage<wire::ClientMessage>(&frameArena);
    if (!decodeBody(body, m)) {
        refuse(wire::BAD_FRAME, "malformed message");
        return;
    }
    if (!welcomed_) {
        if (!m.has_hello()) {
            refuse(wire::NOT_WELCOME, "the first message must be a hello");
            return;
        }
        const auto& h = m.hello();
        if (h.app_id().size() > RoomLimits::kMaxAppId || !settings_.appIds.contains(h.app_id())) {
            refuse(wire::UNKNOWN_APP, "unknown application identity");
            return;
        }
        if (h.nickname().size() > RoomLimits::kMaxNickname || h.game_version().size() > RoomLimits::kMaxVersion) {
            refuse(wire::TOO_LONG, "nickname or version too long");
            return;
        }
        welcomed_ = true;
        session_.key = h.app_id() + '/' + h.game_version();
        session_.nickname = h.nickname();
        wire::ServerMessage w;
        auto* welcome = w.mutable_welcome();
        welcome->set_node(directory_.nodeName());
        welcome->set_heartbeat_ms(settings_.heartbeatMs);
        welcome->set_dead_after_ms(settings_.deadAfterMs);
        queue(encodeFrame(w));
        return;
    }
    switch (m.kind_case()) {
        case wire::ClientMessage::kCall: {
            if (!callWithinLimits(m.call())) {
                callError(wire::TOO_LONG, "call over the limits");
                return;
            }
            // A frame with more in it than the call: the call goes on as parsed.
            relay(m.call().SerializeAsString());
            return;
        }
        case wire::ClientMessage::kHeartbeat: {
            wire::ServerMessage beat;
            beat.mutable_heartbeat()->set_sent_us(m.heartbeat().sent_us());
            queue(encodeFrame(beat));
            return;
        }
        case wire::ClientMessage::kJoinLobby:
            directory_.joinLobby(session_);
            return;
        case wire::ClientMessage::kLeaveLobby:
            directory_.leaveLobby(session_);
            return;
        case wire::ClientMessage::kJoinOrCreate:
            directory_.joinOrCreate(session_, m.join_or_create());
            return;
        case wire::ClientMessage::kJoinRoom:
            directory_.joinRoom(session_, m.join_room());
            return;
        case wire::ClientMessage::kRejoin:
            directory_.rejoin(session_, m.rejoin());
            return;
        case wire::ClientMessage::kLeaveRoom:
            directory_.leaveRoom(session_, m.leave_room().inactive());
            return;
        case wire::ClientMessage::kSetMaster:
            directory_.setMaster(session_, m.set_master().actor());
            return;
        case wire::ClientMessage::kHello:
        case wire::ClientMessage::KIND_NOT_SET:
            return;  // a second hello or an unknown kind is dropped
    }
}

void ServerConnection::relay(std::string_view call) {
    switch (directory_.relay(session_, call)) {
        case RoomDirectory::Relay::Relayed:
            return;
        case RoomDirectory::Relay::TooLong:
            callError(wire::TOO_LONG, "call over the limits");
            return;
        case RoomDirectory::Relay::NotAPlayer:
            callError(wire::NOT_A_PLAYER, "calls are relayed only from an active player of a room");
            return;
    }
}

bool ServerConnection::atHome() const { return !moving_.load() && home_.load()->runningHere(); }

// May be called from any thread. A frame that went straight out while others wait in the inbox
// would overtake them, so it then joins the inbox too.
void ServerConnection::send(std::shared_ptr<const std::string> frame) {
    // Straight out when on its own thread with nothing in the inbox before it.
    if (atHome() && !inboxFull_.load()) {
        queue(*frame);
        return;
    }
    deliver(std::move(frame), Then::Nothing);
}

void ServerConnection::sendCopy(std::string_view frame) {
    if (atHome() && !inboxFull_.load()) {
        queue(frame);
        return;
    }
    deliver(std::make_shared<const std::string>(frame), Then::Nothing);
}

void ServerConnection::callError(wire::ErrorCode code, const char* message) {
    wire::ServerMessage e;
    e.mutable_error()->set_code(code);
    e.mutable_error()->set_message(message);
    e.mutable_error()->set_request(wire::CALL);
    queue(encodeFrame(e));
}

void ServerConnection::sendLatest(std::shared_ptr<const std::string> frames) {
    if (atHome() && !inboxFull_.load()) {
        setLatest(std::move(frames));
        return;
    }
    std::lock_guard lock(inboxMutex_);
    inboxLatest_ = std::move(frames);  // an older list still in the inbox is never sent
    postInboxLocked();
}

void ServerConnection::resume(std::function<void(Session&)> then) {
    std::lock_guard lock(inboxMutex_);
    inboxResumes_.push_back(std::move(then));
    postInboxLocked();
}

void ServerConnection::postInboxLocked() {
    inboxFull_.store(true);
    if (inboxPosted_) return;
    inboxPosted_ = true;
    home_.load()->post([self = shared_from_this()] { self->takeInbox(); });
}

void ServerConnection::deliver(std::shared_ptr<const std::string> frame, Then then) {
    std::lock_guard lock(inboxMutex_);
    if (frame && !inboxOverflow_) {
        // The inbox is bounded like the output: a client that cannot keep up is dropped.
        inboxBytes_ += frame->size();
        if (inboxBytes_ > settings_.maxQueuedBytes) {
            inboxOverflow_ = true;
            inbox_.clear();
            then = Then::Close;
        } else {
            inbox_.push_back(std::move(frame));
        }
    }
    inboxThen_ = std::max(inboxThen_, then);
    postInboxLocked();
}

void ServerConnection::takeInbox() {
    std::vector<std::shared_ptr<const std::string>> frames;
    std::shared_ptr<const std::string> latest;
    std::vector<std::function<void(Session&)>> resumes;
    Then then = Then::Nothing;
    bool overflowed = false;
    std::size_t bytes = 0;
    {
        std::lock_guard lock(inboxMutex_);
        if (moving_.load()) {
            inboxPosted_ = false;  // arrive() takes it
            return;
        }
        if (!home_.load()->runningHere()) {
            home_.load()->post([self = shared_from_this()] { self->takeInbox(); });  // it moved: follow
            return;
        }
        frames.swap(inbox_);
        latest = std::move(inboxLatest_);
        inboxLatest_.reset();
        resumes.swap(inboxResumes_);
        bytes = std::exchange(inboxBytes_, 0);
        overflowed = std::exchange(inboxOverflow_, false);
        then = std::exchange(inboxThen_, Then::Nothing);
        inboxPosted_ = false;
        inboxFull_.store(false);
    }
    if (overflowed) overflow(bytes);
    for (const auto& frame : frames) queue(*frame);
    if (latest) setLatest(std::move(latest));
    for (auto& resumed : resumes) {
        if (closed_) break;
        session_.waiting = false;
        resumed(session_);
    }
    if (!resumes.empty() && then == Then::Nothing) goOn();
    if (then == Then::Close) {
        close();
    } else if (then == Then::CloseSoon) {
        closeSoonHere();
    }
}

void ServerConnection::closeFromAnyThread() { deliver(nullptr, Then::Close); }

void ServerConnection::queue(std::string_view frame) {
    if (closed_ || overflowed_) return;
    const std::size_t waiting = out_.size() - listInOut_ + frame.size();
    if (waiting > settings_.maxQueuedBytes) {
        overflow(waiting);
        return;
    }
    out_ += frame;
    flush();
}

void ServerConnection::setLatest(std::shared_ptr<const std::string> frames) {
    if (closed_ || overflowed_) return;
    latest_ = std::move(frames);
    flush();
}

void ServerConnection::takeLatest() {
    // Only into an empty out_, so the pages of one list go out together and at most one list is
    // on its way while the next waits.
    if (!out_.empty() || !latest_) return;
    out_ = *latest_;
    listInOut_ = out_.size();
    latest_.reset();
}

void ServerConnection::overflow(std::size_t waiting) {
    if (overflowed_ || closed_) return;
    overflowed_ = true;
    Log::warning("client " + std::to_string(id_) + " dropped: it leaves " + std::to_string(waiting / 1024) +
                 " KiB unread (the limit is " + std::to_string(settings_.maxQueuedBytes / 1024) + " KiB)");
    std::string().swap(out_);
    listInOut_ = 0;
    latest_.reset();
    closeLater();
}

void ServerConnection::timeOut(const std::string& what) {
    Log::info("client " + std::to_string(id_) + " closed: " + what);
    wire::ServerMessage e;
    e.mutable_error()->set_code(wire::TIMED_OUT);
    e.mutable_error()->set_message(what);
    e.mutable_error()->set_fatal(true);
    queue(encodeFrame(e));
    // At once, whether or not the client reads: a peer that holds a connection open must not
    // hold it longer by not reading either.
    closeLater();
}

void ServerConnection::flush() {
    if (tls_) {
        flushTls();
        return;
    }
    if (writeBusy_ || closed_) return;
    takeLatest();
    if (out_.empty()) {
        if (closeAfterWrite_) closeLater();
        return;
    }
    // Try to write at once; only what the socket does not take waits for writability.
    ssize_t sent = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
    if (sent < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            closeLater();
            return;
        }
        sent = 0;
    }
    const auto n = static_cast<std::size_t>(sent);
    out_.erase(0, n);
    listInOut_ -= std::min(listInOut_, n);
    if (out_.empty()) {
        takeLatest();
        if (!out_.empty()) {
            flush();
            return;
        }
        if (out_.capacity() > 4096) std::string().swap(out_);
        if (closeAfterWrite_) closeLater();
        return;
    }
    writeBusy_ = true;
    watchFor(watchRead_, true);
}

// Ends the connection with a reason. The error is queued before closeSoon(), which waits for the
// output to drain; close() here would drop whatever was unsent.
void ServerConnection::refuse(wire::ErrorCode code, const std::string& message) {
    Log::warning("client " + std::to_string(id_) + " refused: " + message);
    wire::ServerMessage e;
    e.mutable_error()->set_code(code);
    e.mutable_error()->set_message(message);
    e.mutable_error()->set_fatal(true);
    queue(encodeFrame(e));
    closeSoon();
}

void ServerConnection::closeSoon() {
    if (atHome() && !inboxFull_.load()) {
        closeSoonHere();
        return;
    }
    deliver(nullptr, Then::CloseSoon);
}

// With nothing left to send, flush() asks for the close at once; otherwise the write that empties
// out_ does. Once the flag is set, receive() ignores further input and the connection no longer
// moves.
void ServerConnection::closeSoonHere() {
    closeAfterWrite_ = true;
    flush();
}

void ServerConnection::closeLater() {
    // Never close inside a directory call that is sending to us: the directory's lock is held there.
    deliver(nullptr, Then::Close);
}

void ServerConnection::close() {
    if (closed_) return;
    closed_ = true;
    asio::error_code ignored;
    if (deadTimer_) deadTimer_->cancel();
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    if (watched_) home_.load()->unwatch(fd_, id_);
    watched_ = false;
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        fd_ = -1;
    }
    if (welcomed_) directory_.dropped(session_);
    session_.peer.reset();  // breaks the cycle through the session
    slot_.reset();
    std::string().swap(out_);
    latest_.reset();
}

void ServerConnection::armDeadTimer() {
    // Often enough to end the shortest of its deadlines within a quarter of it.
    std::uint32_t every = settings_.deadAfterMs;
    if (!welcomed_) every = std::min(every, settings_.helloTimeoutMs);
    every = std::min(every, settings_.frameTimeoutMs);
    deadTimer_->expires_after(std::chrono::milliseconds(std::max<std::uint32_t>(every / 4, 25)));
    deadTimer_->async_wait([self = shared_from_this()](const asio::error_code& ec) {
        if (ec || !self->atHome() || self->closed_) return;
        if (self->deadlinesKept(Clock::now())) self->armDeadTimer();
    });
}

void ServerConnection::checkDeadlines(Clock::time_point now) {
    if (!closed_) deadlinesKept(now);
}

bool ServerConnection::deadlinesKept(Clock::time_point now) {
    if (now - lastHeard_ > std::chrono::milliseconds(settings_.deadAfterMs)) {
        Log::info("client " + std::to_string(id_) + " silent too long: dropped");
        close();
        return false;
    }
    if (closeAfterWrite_ || overflowed_) {
        // A refusal that the client has left unread for a whole period: closed without it.
        if (closingSeen_) {
            close();
            return false;
        }
        closingSeen_ = true;
    }
    if (!welcomed_ && now - openedAt_ > std::chrono::milliseconds(settings_.helloTimeoutMs)) {
        timeOut("no hello within " + std::to_string(settings_.helloTimeoutMs) + " ms");
        return false;
    }
    if (partialSince_ && now - *partialSince_ > std::chrono::milliseconds(settings_.frameTimeoutMs)) {
        timeOut("a frame not finished within " + std::to_string(settings_.frameTimeoutMs) + " ms");
        return false;
    }
    return true;
}

}  // namespace tvm::rooms
