// Bounded load on a room relay, on loopback only: N rooms x 2 clients, each client sending a small
// aiming call ("sendMouseVars", about 40 bytes) 60 times a second at a random phase to the other
// client of its room. After a warm-up it measures, for a fixed window: offered and delivered
// messages per second, loss, latency from send to arrival (p50, p99, p99.9, max), the relay's CPU
// (ms per thousand delivered messages, % of one core), its resident memory and memory per
// connection. Prints one JSON line.
//
//   room_loadgen --port P --rooms N [--seconds S] [--warmup S] [--rate R] [--threads T]
//                [--server-pid PID] [--raw]
// --raw drives a bare byte relay (fixed 44-byte messages, paired by connection order) instead of
// the room protocol, to measure the floor: one receive and one send per message.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <climits>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/rooms/FrameReader.h"
#include "platform/rooms/RoomLimits.h"
#include "platform/rooms/WireFrame.h"

using namespace tvm::rooms;
using Clock = std::chrono::steady_clock;

namespace {

// Four bytes of length, eight bytes of send time, and zeros up to the end; send() and read() must
// agree on this layout.
constexpr std::size_t kRawMessage = 44;

// Send and arrival times both come from this steady clock in one process, so their difference
// needs no clock matching.
std::int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

double cpuSeconds(int pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    // The process name stands in parentheses and may itself hold spaces or parentheses, so the
    // fields are counted from the last closing one.
    const auto close = s.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream in(s.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 0; i < 13 && in >> field; ++i) {
        // Counted from the state field as 0, fields 11 and 12 are the user and system time in
        // ticks; 250 ticks give 2.5 s.
        if (i == 11 || i == 12) ticks += std::stod(field);
    }
    return ticks / 100.0;  // USER_HZ
}

// Reads the resident size in kB; stod skips the blanks before the number and stops at the unit.
// Without such a line, as when the process is gone, the result is 0.
double rssKb(int pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
    }
    return 0;
}

// One connection. Pending reads hold a reference to it and write into its scratch, so it must keep
// its address; that is why Worker stores clients by unique_ptr.
struct Client {
    std::unique_ptr<asio::ip::tcp::socket> socket;
    FrameReader reader{RoomLimits::kMaxFrame};
    // Raw mode only: bytes received but not yet making up a whole message.
    std::string rawBuffer;
    // Microseconds after the worker's startUs_, not a clock time.
    std::int64_t nextSendUs = 0;
    std::int32_t seq = 0;
    bool joined = false;
    std::uint8_t scratch[8192];
};

// The state that crosses threads, hence the atomics. Both window bounds start at the largest
// value, so nothing counts until main sets them.
struct Shared {
    // Messages sent inside the window are counted, and so are their arrivals, even just after it.
    std::atomic<std::int64_t> windowStartUs{INT64_MAX}, windowEndUs{INT64_MAX};
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> sent{0}, received{0};
    std::atomic<int> joined{0};
};

// Holds a share of the rooms and runs all their sockets and one timer on a single thread, so its
// clients and latencies need no locks. The order is add(), connectAll(), run(), and latUs may be
// read once that thread is joined.
class Worker {
public:
    // Whole microseconds: a rate of 60 gives a period of 16666. The rate must be from 1 to
    // 1000000, which the option's range ensures.
    Worker(int port, bool raw, int rate, Shared& shared) : port_(port), raw_(raw), periodUs_(1000000 / rate), shared_(shared) {}

    void add(int room) { rooms_.push_back(room); }

    void connectAll() {
        // Seeded from the worker's first room, so a run with the same options draws the same
        // phases again.
        std::mt19937 rng(static_cast<unsigned>(rooms_.empty() ? 0 : rooms_.front()));
        for (int room : rooms_) {
            // The two clients of a room connect one right after the other, and main lets the
            // workers connect in turn; a raw relay that pairs by connection order depends on it.
            for (int k = 0; k < 2; ++k) {
                auto c = std::make_unique<Client>();
                c->socket = std::make_unique<asio::ip::tcp::socket>(io_);
                c->socket->connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_)});
                // Without this the system may hold back small messages to join them, and the wait
                // would show up as latency.
                c->socket->set_option(asio::ip::tcp::no_delay(true));
                c->nextSendUs = std::uniform_int_distribution<std::int64_t>(0, periodUs_)(rng);
                if (!raw_) {
                    wire::ClientMessage hello;
                    hello.mutable_hello()->set_app_id("tovin-vs-murak");
                    hello.mutable_hello()->set_game_version("bench");
                    hello.mutable_hello()->set_nickname("p" + std::to_string(room) + "_" + std::to_string(k));
                    wire::ClientMessage join;
                    join.mutable_join_or_create()->set_room("bench" + std::to_string(room));
                    join.mutable_join_or_create()->mutable_options()->set_max_players(2);
                    join.mutable_join_or_create()->mutable_options()->set_open(true);
                    // Both frames go out in one write, without waiting for an answer to the first;
                    // the client counts as joined only when read() sees the reply.
                    const std::string bytes = encodeFrame(hello) + encodeFrame(join);
                    asio::write(*c->socket, asio::buffer(bytes));
                } else {
                    // The raw relay sends no join reply, so being connected is enough.
                    c->joined = true;
                    shared_.joined++;
                }
                clients_.push_back(std::move(c));
            }
        }
        // This only queues the reads; their handlers run once run() drives io_.
        for (auto& c : clients_) read(*c);
    }

    // Blocks its thread until tick() sees the stop flag and the last handlers are done. All
    // workers get the same start, so the phases share one origin.
    void run(std::int64_t startUs) {
        startUs_ = startUs;
        tick();
        io_.run();
    }

    double cpu = 0;
    std::vector<std::uint32_t> latUs;

private:
    // Keeps one read pending per client: the handler takes what came and asks for more. An error,
    // such as the closing of the socket at the stop, ends the chain.
    void read(Client& c) {
        c.socket->async_read_some(asio::buffer(c.scratch), [this, &c](const asio::error_code& ec, std::size_t n) {
            if (ec) return;
            // Taken once before decoding, so the time spent on earlier messages of the same piece
            // does not add to the latency of later ones.
            const std::int64_t now = nowUs();
            if (raw_) {
                c.rawBuffer.append(reinterpret_cast<const char*>(c.scratch), n);
                std::size_t off = 0;
                // A read may end in the middle of a message: of 100 bytes, two messages are taken
                // and 12 bytes wait for the next read.
                while (c.rawBuffer.size() - off >= kRawMessage) {
                    std::int64_t sentUs = 0;
                    std::memcpy(&sentUs, c.rawBuffer.data() + off + 4, sizeof sentUs);
                    arrived(now, sentUs);
                    off += kRawMessage;
                }
                c.rawBuffer.erase(0, off);
            } else {
                c.reader.append(c.scratch, n);
                std::string_view body;
                while (c.reader.next(body) == FrameReader::Status::Frame) {
                    wire::ServerMessage m;
                    if (!decodeBody(body, m)) continue;
                    // Only the first reply counts, so joined rises at most once per client.
                    if (m.has_room_joined() && !c.joined) {
                        c.joined = true;
                        shared_.joined++;
                    } else if (m.has_call() && m.call().args_size() >= 4) {
                        // Going through unsigned 32 bits undoes the signed transport: a low half
                        // of 3000000000 travels as -1294967296 and comes back whole. Widened while
                        // negative, it would spoil the high half.
                        const auto lo = static_cast<std::uint32_t>(m.call().args(2).i());
                        const auto hi = static_cast<std::uint32_t>(m.call().args(3).i());
                        arrived(now, static_cast<std::int64_t>((std::uint64_t{hi} << 32) | lo));
                    }
                }
            }
            read(c);
        });
    }

    // Judges a message by when it was sent, with the same bounds as send(), so that sent and
    // received speak of the same messages and their difference is the loss.
    void arrived(std::int64_t now, std::int64_t sentUs) {
        if (sentUs < shared_.windowStartUs || sentUs >= shared_.windowEndUs) return;
        shared_.received++;
        // Clamped at 0, since a negative difference would turn into a huge unsigned value.
        latUs.push_back(static_cast<std::uint32_t>(std::max<std::int64_t>(0, now - sentUs)));
    }

    void tick() {
        // One timer per thread, every half millisecond, sends for every client whose time has come.
        timer_.expires_after(std::chrono::microseconds(500));
        timer_.async_wait([this](const asio::error_code& ec) {
            if (ec) return;
            // Closing the sockets ends the pending reads, and leaving without a new tick() leaves
            // io_ without work, so run() returns and main can join the thread.
            if (shared_.stop) {
                for (auto& c : clients_) {
                    asio::error_code ignored;
                    c->socket->close(ignored);
                }
                return;
            }
            const std::int64_t now = nowUs();
            for (auto& c : clients_) {
                // Slots missed by a late tick are skipped, not made up in a burst. With a period
                // of 16666, a slot at 10000 and 45000 elapsed, the next slot becomes 59998 and one
                // message goes out.
                if (now - startUs_ < c->nextSendUs) continue;
                while (now - startUs_ >= c->nextSendUs) c->nextSendUs += periodUs_;
                send(*c, now);
            }
            tick();
        });
    }

    // The stamp is the tick's time, so waiting behind other clients of the same tick counts as
    // latency. The write blocks, so a relay that stops reading holds up this whole worker.
    void send(Client& c, std::int64_t now) {
        std::string bytes;
        if (raw_) {
            bytes.assign(kRawMessage, '\0');
            // The length comes first with its highest byte in front, 40 for the bytes after it;
            // the other three bytes stay 0.
            bytes[3] = static_cast<char>(kRawMessage - 4);
            std::memcpy(bytes.data() + 4, &now, sizeof now);
        } else {
            wire::ClientMessage m;
            auto* call = m.mutable_call();
            call->set_view_id(1);
            call->set_method("sendMouseVars");
            call->add_args()->set_f(512.5f);
            call->add_args()->set_f(300.25f);
            // An argument carries 32 bits, so the time goes as a low and a high half: 5000000000
            // becomes 705032704 and 1.
            call->add_args()->set_i(static_cast<std::int32_t>(static_cast<std::uint64_t>(now) & 0xffffffffu));
            call->add_args()->set_i(static_cast<std::int32_t>(static_cast<std::uint64_t>(now) >> 32));
            call->add_args()->set_i(c.seq++);
            bytes = encodeFrame(m);
        }
        // Counted before the write and whatever its outcome, so a failed write appears as loss.
        if (now >= shared_.windowStartUs && now < shared_.windowEndUs) shared_.sent++;
        asio::error_code ec;
        asio::write(*c.socket, asio::buffer(bytes), ec);
    }

    // Declared before the timer and the clients, so it is destroyed after them; both need it while
    // they live.
    asio::io_context io_{1};
    asio::steady_timer timer_{io_};
    int port_;
    bool raw_;
    std::int64_t periodUs_;
    std::int64_t startUs_ = 0;
    Shared& shared_;
    std::vector<int> rooms_;
    std::vector<std::unique_ptr<Client>> clients_;
};

}  // namespace

// Connects all clients, waits for the joins, warms up, measures the window, then stops the threads
// and prints. Returns 1 when connecting fails and 3 when some client never joined, though the JSON
// line is still printed then.
int main(int argc, char** argv) {
    CLI::App app{"room_loadgen: bounded relay load on loopback"};
    int port = 0, rooms = 50, rate = 60, threads = 4, serverPid = 0;
    double seconds = 10, warmup = 3;
    bool raw = false;
    std::string label = "ours";
    app.add_option("--port", port, "Relay port on 127.0.0.1")->required()->check(CLI::Range(1, 65535));
    app.add_option("--rooms", rooms, "Rooms of two clients")->check(CLI::Range(1, 20000));
    app.add_option("--rate", rate, "Messages per second per client")->check(CLI::Range(1, 1000));
    app.add_option("--seconds", seconds, "Measured window")->check(CLI::Range(1.0, 120.0));
    app.add_option("--warmup", warmup, "Warm-up before measuring")->check(CLI::Range(0.0, 60.0));
    app.add_option("--threads", threads, "Load generator threads")->check(CLI::Range(1, 64));
    app.add_option("--server-pid", serverPid, "The relay's process, for its CPU and memory");
    app.add_option("--label", label, "Name printed as the target");
    app.add_flag("--raw", raw, "Drive a bare byte relay instead of the room protocol");
    CLI11_PARSE(app, argc, argv);

    Shared shared;
    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0; t < threads; ++t) workers.push_back(std::make_unique<Worker>(port, raw, rate, shared));
    // Rooms are dealt out in turn: with 4 threads, room 5 goes to worker 1. Both clients of a room
    // thus share a thread.
    for (int r = 0; r < rooms; ++r) workers[static_cast<std::size_t>(r % threads)]->add(r);
    // Read before the first connection, as the base from which memory per connection is worked
    // out.
    const double idleRss = serverPid ? rssKb(serverPid) : 0;
    try {
        for (auto& w : workers) w->connectAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot connect to the relay on port %d: %s\n", port, e.what());
        return 1;
    }
    const std::int64_t start = nowUs();
    std::vector<std::thread> running;
    for (auto& w : workers) running.emplace_back([&w, start] { w->run(start); });
    // Waits at most 30 seconds and then measures anyway.
    const auto joinDeadline = Clock::now() + std::chrono::seconds(30);
    while (shared.joined < 2 * rooms && Clock::now() < joinDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double connectedRss = serverPid ? rssKb(serverPid) : 0;
    std::this_thread::sleep_for(std::chrono::duration<double>(warmup));
    // Read after the warm-up, so the cost of connecting and joining stays out of the CPU figures.
    const double cpu0 = serverPid ? cpuSeconds(serverPid) : 0;
    const double self0 = cpuSeconds(getpid());
    const auto t0 = Clock::now();
    shared.windowStartUs = nowUs();
    shared.windowEndUs = shared.windowStartUs + static_cast<std::int64_t>(seconds * 1e6);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // The sleep may last longer than asked, so CPU shares are taken over the real time; message
    // rates use the asked seconds, as the stamps bound the window exactly.
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu1 = serverPid ? cpuSeconds(serverPid) : 0;
    const double self1 = cpuSeconds(getpid());
    // Let the window's last messages arrive, then stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The clients still send at this point, so this is the memory under load.
    const double loadRss = serverPid ? rssKb(serverPid) : 0;
    shared.stop = true;
    for (auto& t : running) t.join();

    std::vector<std::uint32_t> lat;
    for (auto& w : workers) lat.insert(lat.end(), w->latUs.begin(), w->latUs.end());
    std::sort(lat.begin(), lat.end());
    // Takes the value at size * p of the sorted list, in ms: of 1000 values, p99 is the one at
    // index 990. The cap keeps the index inside the list, and no values give 0.
    auto q = [&](double p) {
        if (lat.empty()) return 0.0;
        return lat[std::min(lat.size() - 1, static_cast<std::size_t>(static_cast<double>(lat.size()) * p))] / 1000.0;
    };
    const double sent = static_cast<double>(shared.sent), got = static_cast<double>(shared.received);
    const double serverCpu = cpu1 - cpu0;
    std::printf(
        "{\"target\":\"%s\",\"rooms\":%d,\"clients\":%d,\"rate\":%d,\"window_s\":%.2f,\"offered_msgs_s\":%.0f,"
        "\"delivered_msgs_s\":%.0f,\"loss_pct\":%.3f,\"lat_ms_p50\":%.3f,\"lat_ms_p99\":%.3f,\"lat_ms_p999\":%.3f,"
        "\"lat_ms_max\":%.3f,\"server_cpu_pct\":%.1f,\"server_cpu_ms_per_1k_msgs\":%.2f,\"server_rss_mb\":%.1f,"
        "\"server_kb_per_connection\":%.2f,\"loadgen_cpu_pct\":%.1f,\"joined\":%d}\n",
        label.c_str(), rooms, 2 * rooms, rate, wall, sent / seconds, got / seconds,
        100.0 * (1.0 - got / std::max(1.0, sent)), q(0.5), q(0.99), q(0.999), lat.empty() ? 0.0 : lat.back() / 1000.0,
        100.0 * serverCpu / wall, got > 0 ? 1000.0 * serverCpu / (got / 1000.0) : 0.0, loadRss / 1024.0,
        (connectedRss - idleRss) / std::max(1, 2 * rooms), 100.0 * (self1 - self0) / wall, shared.joined.load());
    return shared.joined < 2 * rooms ? 3 : 0;
}
