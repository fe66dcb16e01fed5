/*
 * Keeps this node's address, room names and room list in Redis, and reads back what the other
 * nodes wrote there. Two threads do the talking, each on its own connection: answer() sends the
 * questions queued by claim() and ownerOf(), while run() calls refresh() about once a second to
 * write the last published snapshot and fetch the rest. Other threads meet them in the state under
 * the two mutexes, neither of which is held during a round trip. connect() starts both threads,
 * and the destructor joins them before it uses or frees a connection.
 */
#include "server/RedisRoomRegistry.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/rooms/LogText.h"

namespace tvm::rooms {

namespace {

using Clock = std::chrono::steady_clock;
// Refreshes come about a second apart, so a node can miss one or two before the others take it for
// gone. Names live longer than the address: after a last refresh at second 0 the address lapses at
// 3, and from then on another node may claim the names, although they would not expire by
// themselves until 5.
constexpr int kNodeTtlSec = 3;
constexpr int kNameTtlSec = 5;
// Names or fields per command, so no single command holds Redis up for long.
constexpr std::size_t kBatch = 256;
const std::string kNodePrefix = "tvm:node:";

// Takes a name that is free, this node's already, or held by a node that is gone; answers ""
// when taken, else the address of the live node that holds it.
constexpr const char* kClaimScript = R"(
local h = redis.call('GET', KEYS[1])
if h and h ~= ARGV[1] then
  local a = redis.call('GET', ARGV[3] .. h)
  if a then return a end
end
redis.call('SET', KEYS[1], ARGV[1], 'EX', ARGV[2])
return '')";

// The same for many names at once: 1 for each name that is this node's now, 0 for each that a
// live node holds.
constexpr const char* kRefreshScript = R"(
local out = {}
for i, k in ipairs(KEYS) do
  local h = redis.call('GET', k)
  if h and h ~= ARGV[1] and redis.call('EXISTS', ARGV[3] .. h) == 1 then
    out[i] = 0
  else
    redis.call('SET', k, ARGV[1], 'EX', ARGV[2])
    out[i] = 1
  end
end
return out)";

// The address of the live node other than this one that holds a name, or "".
constexpr const char* kOwnerScript = R"(
local h = redis.call('GET', KEYS[1])
if not h or h == ARGV[1] then return '' end
return redis.call('GET', ARGV[2] .. h) or '')";

// Only a node's own claim is given back.
constexpr const char* kReleaseScript =
    "if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end return 0";

using Command = std::vector<std::string>;

// A hiredis reply copied into plain strings, so that nothing points into hiredis's memory. A
// single value lands in text, an array in items, and integers become decimal text, which is why
// refresh() compares an item with "0".
struct Reply {
    bool ok = false;  // a reply came and it is not an error
    bool nil = false;
    // Holds the error message when ok is false, so read it as an answer only after checking ok.
    std::string text;
    std::vector<std::string> items;
};

// Takes ownership: the reply is freed here, and the caller must not use r afterwards.
Reply toReply(redisReply* r) {
    Reply out;
    out.ok = r->type != REDIS_REPLY_ERROR;
    out.nil = r->type == REDIS_REPLY_NIL;
    if (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS || r->type == REDIS_REPLY_ERROR) {
        out.text.assign(r->str, r->len);
    } else if (r->type == REDIS_REPLY_INTEGER) {
        out.text = std::to_string(r->integer);
    } else if (r->type == REDIS_REPLY_ARRAY) {
        for (size_t i = 0; i < r->elements; ++i) {
            const redisReply* e = r->element[i];
            if (e->type == REDIS_REPLY_STRING) {
                out.items.emplace_back(e->str, e->len);
            } else if (e->type == REDIS_REPLY_INTEGER) {
                out.items.push_back(std::to_string(e->integer));
            } else {
                // An element that is neither string nor integer still gets its slot, because
                // callers match items to their questions by index. MGET on three names of which
                // the second is missing gives {"a", "", "b"}.
                out.items.emplace_back();
            }
        }
    }
    freeReplyObject(r);
    return out;
}

// Sends every command in one go, then reads their replies in order. False when the connection
// failed on the way (the context is then of no more use).
bool pipeline(redisContext* c, const std::vector<Command>& commands, std::vector<Reply>& replies) {
    // Cleared first so that no answers of an earlier pipeline remain. On a live connection an
    // empty command list succeeds without any traffic, as happens in refresh() when there is no
    // other node to ask.
    replies.clear();
    if (c == nullptr) return false;
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    for (const Command& command : commands) {
        argv.clear();
        lens.clear();
        for (const auto& a : command) {
            argv.push_back(a.data());
            lens.push_back(a.size());
        }
        // hiredis formats the command into its own output buffer here, so argv and lens can be
        // filled again for the next command.
        if (redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()) != REDIS_OK) return false;
    }
    replies.reserve(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* r = nullptr;
        // The first call writes out the buffered commands, and then each call yields the next
        // reply. An error reply from Redis is still a reply: it arrives with ok false and does not
        // fail the pipeline.
        if (redisGetReply(c, &r) != REDIS_OK || r == nullptr) return false;
        replies.push_back(toReply(static_cast<redisReply*>(r)));
    }
    return true;
}

std::string nameKey(const std::string& key, const std::string& name) { return "tvm:name:" + key + ":" + name; }
std::string roomsKey(const std::string& key, const std::string& node) { return "tvm:rooms:" + key + ":" + node; }

// The fields are separated by spaces in the order refresh() reads them back. A room with 3 places
// of 8, open, unlisted and with 2 active players becomes "3 8 1 0 2". Both sides have to change
// together.
std::string valueOf(const PublishedRoom& r) {
    std::ostringstream v;
    v << r.places << ' ' << r.maxPlayers << ' ' << (r.open ? 1 : 0) << ' ' << (r.listed ? 1 : 0) << ' ' << r.active;
    return v.str();
}

}  // namespace

RedisRoomRegistry::RedisRoomRegistry(std::string redis, std::string node, std::string address)
    : redis_(std::move(redis)), node_(std::move(node)), address_(std::move(address)) {
    // Splits at the last colon: "localhost:6380" gives host localhost and port 6380, and a bare
    // "localhost" gets port 6379.
    const auto colon = redis_.rfind(':');
    host_ = colon == std::string::npos ? redis_ : redis_.substr(0, colon);
    port_ = colon == std::string::npos ? 6379 : std::atoi(redis_.c_str() + colon + 1);
}

// A batch the thread has already taken is still answered before the join returns; what is left in
// the queue is dropped without calling done. The destructor calls this again, which joinable()
// allows for.
void RedisRoomRegistry::stopAnswering() {
    {
        std::lock_guard lock(requestMutex_);
        requestsStopping_ = true;
        requests_.clear();
    }
    requestWake_.notify_all();
    if (requestThread_.joinable()) requestThread_.join();
}

// Both threads are joined before the connections are touched, since no mutex guards those. The
// release script gives back a name only if this node still holds it, so a name that another node
// has taken over meanwhile stays with that node.
RedisRoomRegistry::~RedisRoomRegistry() {
    stopAnswering();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (background_.context != nullptr) {
        // Leaving for good: this node's keys go now, not when they expire.
        std::vector<Command> commands{{"DEL", kNodePrefix + node_}};
        std::set<std::string> keys;
        for (const PublishedRoom& r : mine_) {
            keys.insert(r.key);
            commands.push_back({"EVAL", kReleaseScript, "1", nameKey(r.key, r.name), node_});
        }
        for (const auto& key : keys) commands.push_back({"DEL", roomsKey(key, node_)});
        std::vector<Reply> replies;
        pipeline(background_.context, commands, replies);
        redisFree(background_.context);
    }
    if (request_.context != nullptr) redisFree(request_.context);
}

// Makes sure the link has a connection, trying at most once per pause; between attempts it returns
// false at once and costs no connection timeout. Call it only from the thread that uses the link,
// as Link has no lock.
bool RedisRoomRegistry::up(Link& link, const char* what) {
    if (link.context != nullptr) return true;
    const auto now = Clock::now();
    if (now < link.nextAttempt) return false;
    // Half a second, for connecting and, through redisSetTimeout() below, for later reads and
    // writes. A silent Redis therefore holds the thread up for a bounded time.
    timeval timeout{0, 500000};
    redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, timeout);
    if (c == nullptr || c->err != 0) {
        const std::string why = c != nullptr ? c->errstr : "out of memory";
        if (c != nullptr) redisFree(c);
        // Doubles from zero within bounds: 250, 500, 1000, 2000 and then 4000 ms for as long as
        // Redis stays away. Logging once per outage keeps these attempts from filling the log.
        link.pause = std::clamp(link.pause * 2, std::chrono::milliseconds(250), std::chrono::milliseconds(4000));
        link.nextAttempt = now + link.pause;
        if (!link.reported) {
            Log::warning("room registry: Redis at " + redis_ + " does not answer (" + what + "): " + why +
                         "; trying again with growing pauses");
            link.reported = true;
        }
        return false;
    }
    redisSetTimeout(c, timeout);
    link.context = c;
    link.pause = std::chrono::milliseconds(0);
    if (link.reported) {
        Log::info(std::string("room registry: Redis at ") + redis_ + " answers again (" + what + ")");
        link.reported = false;
    }
    return true;
}

// Drops a connection after a failed pipeline, because a hiredis context that has had an error
// cannot be used again. The message needs errstr, so the context is freed after logging. The next
// attempt waits 250 ms unless the caller moves nextAttempt forward, as answer() does.
void RedisRoomRegistry::lost(Link& link, const char* what) {
    if (link.context == nullptr) return;
    if (!link.reported) {
        Log::warning("room registry: lost Redis at " + redis_ + " (" + what + "): " + link.context->errstr +
                     "; rooms are claimed on this node alone until it is back");
        link.reported = true;
    }
    redisFree(link.context);
    link.context = nullptr;
    link.pause = std::chrono::milliseconds(250);
    link.nextAttempt = Clock::now() + link.pause;
}

// The node's address is written before any thread starts, so other nodes see this one as live
// before it claims a name. Nothing else uses the connections yet, which is why this thread may.
bool RedisRoomRegistry::connect(std::string& error) {
    if (!up(background_, "registry")) {
        error = "cannot reach Redis at " + redis_;
        return false;
    }
    std::vector<Reply> replies;
    if (!pipeline(background_.context, {{"SADD", "tvm:nodes", node_}, {"SET", kNodePrefix + node_, address_, "EX", std::to_string(kNodeTtlSec)}},
                  replies)) {
        error = "cannot use Redis at " + redis_ + ": " + background_.context->errstr;
        return false;
    }
    // The result does not matter here: answer() calls up() again for each batch.
    up(request_, "requests");
    Log::info("room registry on Redis " + redis_ + " as node " + LogText::quoted(node_));
    thread_ = std::thread([this] { run(); });
    requestThread_ = std::thread([this] { answer(); });
    return true;
}

// Once stopping has begun the question is dropped, and done is never called.
void RedisRoomRegistry::ask(Command command, std::function<void(bool ok, const std::string& answer)> done) {
    {
        std::lock_guard lock(requestMutex_);
        if (requestsStopping_) return;
        requests_.push_back({std::move(command), std::move(done)});
    }
    requestWake_.notify_one();
}

// Takes what waits, up to kBatch questions, and answers it with the mutex released, so ask() does
// not block while Redis is slow. With 300 questions waiting, 256 go in the first pipeline and the
// other 44 in the next, along with whatever has come since.
void RedisRoomRegistry::answer() {
    std::unique_lock lock(requestMutex_);
    for (;;) {
        requestWake_.wait(lock, [this] { return requestsStopping_ || !requests_.empty(); });
        if (requestsStopping_) return;
        // Everything that waits goes in one pipeline: one round trip however many connections ask.
        std::vector<Request> batch;
        while (!requests_.empty() && batch.size() < kBatch) {
            batch.push_back(std::move(requests_.front()));
            requests_.pop_front();
        }
        lock.unlock();
        std::vector<Command> commands;
        commands.reserve(batch.size());
        for (const Request& r : batch) commands.push_back(r.command);
        std::vector<Reply> replies;
        bool ok = false;
        // A connection that Redis closed since its last use fails once; then one fresh try at once.
        for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
            // Tells an old connection that may have gone stale from one made just now. If the
            // fresh one fails too, a second try at once would gain nothing. Commands may run twice
            // this way, and the scripts allow it: a name this node already holds counts as its own
            // when claimed again.
            const bool wasUp = request_.context != nullptr;
            if (!up(request_, "requests")) break;
            ok = pipeline(request_.context, commands, replies);
            if (!ok) {
                lost(request_, "requests");
                if (!wasUp) break;
                request_.nextAttempt = Clock::now();
            }
        }
        // Every question of the batch is answered, also when Redis failed; done then gets false
        // and an empty string. An error reply fails only its own question. The callbacks run on
        // this thread, so a slow one delays the rest.
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const bool answered = ok && replies[i].ok;
            batch[i].done(answered, answered ? replies[i].text : std::string());
        }
        lock.lock();
    }
}

void RedisRoomRegistry::claim(const std::string& key, const std::string& name, ClaimAnswer answer) {
    {
        // A release still waiting would give back the name taken again here.
        std::lock_guard lock(mutex_);
        std::erase_if(released_, [&](const auto& r) { return r.first == key && r.second == name; });
    }
    // Redis away: the name is this node's for now.
    ask({"EVAL", kClaimScript, "1", nameKey(key, name), node_, std::to_string(kNameTtlSec), kNodePrefix},
        [answer = std::move(answer)](bool ok, const std::string& owner) { answer(ok ? owner : std::string()); });
}

// An empty answer covers several cases alike: nobody holds the name, this node does, its holder is
// gone, or Redis could not be asked.
void RedisRoomRegistry::ownerOf(const std::string& key, const std::string& name, OwnerAnswer answer) {
    ask({"EVAL", kOwnerScript, "1", nameKey(key, name), node_, kNodePrefix},
        [answer = std::move(answer)](bool ok, const std::string& owner) { answer(ok ? owner : std::string()); });
}

// Only queued here; the next refresh() gives the name back and removes the room from this node's
// hash.
void RedisRoomRegistry::release(const std::string& key, const std::string& name) {
    std::lock_guard lock(mutex_);
    // Bounded while Redis is away: an old claim not given back lapses by itself within seconds.
    constexpr std::size_t kMostReleases = 65536;
    // The oldest half goes, 32768 entries, so that a full list is not shifted again on every later
    // release.
    if (released_.size() >= kMostReleases) released_.erase(released_.begin(), released_.begin() + kMostReleases / 2);
    released_.emplace_back(key, name);
}

// A true result uses up this second's turn, so the caller should follow it with publish(). The
// next turn counts from now, and late calls are not made up for by a burst.
bool RedisRoomRegistry::wantsRooms(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (now < nextPublish_) return false;
    nextPublish_ = now + std::chrono::seconds(1);
    return true;
}

// Replaces the whole snapshot: a room missing from it is no longer refreshed, and its name lapses
// unless release() gives it back sooner.
void RedisRoomRegistry::publish(std::vector<PublishedRoom> rooms) {
    {
        std::lock_guard lock(mutex_);
        mine_ = std::move(rooms);
        fresh_ = true;
    }
    wake_.notify_one();
}

void RedisRoomRegistry::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Wakes for a new snapshot, or after a second without one, so the node's keys are kept
        // alive even when nothing is published.
        wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_ || fresh_; });
        if (stopping_) break;
        // refresh() takes the mutex itself and spends its time on round trips, so it has to be
        // called unlocked.
        lock.unlock();
        const bool again = background_.context == nullptr;
        if (up(background_, "registry")) refresh(again);
        lock.lock();
        // What was last heard of the other nodes lapses as their own keys would have.
        if (background_.context == nullptr && Clock::now() - lastRefresh_ > std::chrono::seconds(kNodeTtlSec)) {
            for (auto& [key, rooms] : remote_) {
                // Marked as changed only if there was something to clear, so that lobbies get one
                // new list without the lost rooms and not one each second.
                if (!rooms.empty()) changed_.insert(key);
                rooms.clear();
            }
        }
    }
}

// One whole round in four pipelines, each built from the answers of the one before. It works on
// copies taken under the mutex and stores its results at the end. If a pipeline fails, the round
// stops there and the previous remote_ and elsewhere_ stay in place.
void RedisRoomRegistry::refresh(bool again) {
    std::vector<PublishedRoom> rooms;
    std::vector<std::pair<std::string, std::string>> released;
    std::set<std::string> keys;
    {
        std::lock_guard lock(mutex_);
        rooms = mine_;
        fresh_ = false;
        // Taken out for good, even if the pipeline below fails: nothing refreshes these names any
        // more, so they expire within 5 s.
        released.swap(released_);
        keys = keys_;
    }
    // Keys without a room here are included too, if a lobby has asked for them, so their other
    // nodes' rooms are fetched and an old hash of this node is deleted.
    for (const PublishedRoom& r : rooms) keys.insert(r.key);
    if (again) Log::info("room registry: registering this node's " + std::to_string(rooms.size()) + " room(s) again");

    // 1. This node is alive; names it gave back go; the names of its rooms are its own again.
    std::vector<Command> commands;
    commands.push_back({"SADD", "tvm:nodes", node_});
    commands.push_back({"SET", kNodePrefix + node_, address_, "EX", std::to_string(kNodeTtlSec)});
    // Releases go before the claims below. A name that is in both lists is thus given back first
    // and then taken again for the room that exists.
    for (const auto& [key, name] : released) {
        commands.push_back({"EVAL", kReleaseScript, "1", nameKey(key, name), node_});
        commands.push_back({"HDEL", roomsKey(key, node_), name});
    }
    // Commands before this index have no bearing on the claims; replies[firstClaim] answers the
    // first batch of names.
    const std::size_t firstClaim = commands.size();
    for (std::size_t i = 0; i < rooms.size(); i += kBatch) {
        const std::size_t end = std::min(rooms.size(), i + kBatch);
        Command c{"EVAL", kRefreshScript, std::to_string(end - i)};
        for (std::size_t k = i; k < end; ++k) c.push_back(nameKey(rooms[k].key, rooms[k].name));
        c.insert(c.end(), {node_, std::to_string(kNameTtlSec), kNodePrefix});
        commands.push_back(std::move(c));
    }
    std::vector<Reply> replies;
    if (!pipeline(background_.context, commands, replies)) {
        lost(background_, "registry");
        return;
    }
    std::map<std::string, std::set<std::string>> elsewhere;
    std::vector<const PublishedRoom*> held;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const Reply& r = replies[firstClaim + i / kBatch];
        // Room 300 is found in the second claim reply (300 / 256 = 1) at item 44. Only a clear "0"
        // counts as lost: after an error or a short answer the room stays this node's, so a hiccup
        // does not take it off the lists.
        const bool ours = !r.ok || i % kBatch >= r.items.size() || r.items[i % kBatch] != "0";
        if (ours) {
            held.push_back(&rooms[i]);
        } else {
            elsewhere[rooms[i].key].insert(rooms[i].name);
        }
    }

    // 2. This node's rooms, replaced in one transaction so that no reader sees the hash half
    // written; then the list of nodes.
    commands.clear();
    std::map<std::string, std::vector<const PublishedRoom*>> byKey;
    for (const PublishedRoom* r : held) byKey[r->key].push_back(r);
    for (const auto& key : keys) {
        const std::string hash = roomsKey(key, node_);
        commands.push_back({"MULTI"});
        // Deleting first removes rooms that have gone since the last round. With no rooms left no
        // HSET follows, and the hash simply stays away.
        commands.push_back({"DEL", hash});
        const auto& list = byKey[key];
        for (std::size_t i = 0; i < list.size(); i += kBatch) {
            Command c{"HSET", hash};
            for (std::size_t k = i; k < std::min(list.size(), i + kBatch); ++k) {
                c.push_back(list[k]->name);
                c.push_back(valueOf(*list[k]));
            }
            commands.push_back(std::move(c));
        }
        commands.push_back({"EXPIRE", hash, std::to_string(kNodeTtlSec)});
        commands.push_back({"EXEC"});
    }
    commands.push_back({"SMEMBERS", "tvm:nodes"});
    if (!pipeline(background_.context, commands, replies)) {
        lost(background_, "registry");
        return;
    }
    // SMEMBERS was queued last, so its answer is the last reply however many transactions came
    // before it. This node is taken out because its own rooms come straight from the directory.
    std::vector<std::string> nodes = replies.back().items;
    std::erase(nodes, node_);

    // 3. The other nodes' rooms, and who holds each name: a room is listed only from its holder.
    commands.clear();
    std::vector<std::pair<std::string, std::string>> fetched;  // key, node
    for (const auto& key : keys) {
        for (const auto& node : nodes) {
            commands.push_back({"HGETALL", roomsKey(key, node)});
            fetched.emplace_back(key, node);
        }
    }
    if (!pipeline(background_.context, commands, replies)) {
        lost(background_, "registry");
        return;
    }
    struct Candidate {
        std::string key, node;
        RemoteRoom room;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < fetched.size(); ++i) {
        const auto& items = replies[i].items;
        // HGETALL returns names and values in turn, so items 0 and 1 are the first room, 2 and 3
        // the second. The value is what valueOf() wrote.
        for (std::size_t k = 0; k + 1 < items.size(); k += 2) {
            Candidate c{fetched[i].first, fetched[i].second, {}};
            c.room.name = items[k];
            std::istringstream in(items[k + 1]);
            int open = 0, listed = 0;
            in >> c.room.places >> c.room.maxPlayers >> open >> listed >> c.room.active;
            c.room.open = open != 0;
            c.room.listed = listed != 0;
            candidates.push_back(std::move(c));
        }
    }
    commands.clear();
    for (std::size_t i = 0; i < candidates.size(); i += kBatch) {
        Command c{"MGET"};
        for (std::size_t k = i; k < std::min(candidates.size(), i + kBatch); ++k) {
            c.push_back(nameKey(candidates[k].key, candidates[k].room.name));
        }
        commands.push_back(std::move(c));
    }
    if (!pipeline(background_.context, commands, replies)) {
        lost(background_, "registry");
        return;
    }
    std::map<std::string, std::vector<RemoteRoom>> found;
    // Gives each key a list, if only an empty one. Otherwise a key whose last remote room has gone
    // would not be compared below and would keep its old rooms.
    for (const auto& key : keys) found[key];
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Reply& r = replies[i / kBatch];
        const std::size_t k = i % kBatch;
        // The name must belong to the node whose hash listed the room. If nodes A and B both list
        // "den" and the name key says B, A's entry is dropped; a missing name key, read as an
        // empty item, drops both.
        if (k >= r.items.size() || r.items[k] != candidates[i].node) continue;
        found[candidates[i].key].push_back(std::move(candidates[i].room));
    }

    std::lock_guard lock(mutex_);
    // Reached only after all four pipelines succeeded, so run() measures the age of complete data.
    lastRefresh_ = Clock::now();
    for (auto& [key, list] : found) {
        auto& known = remote_[key];
        // The comparison includes the order of the rooms, so the same rooms in another order also
        // count as a change.
        if (known != list) {
            known = std::move(list);
            changed_.insert(key);
        }
    }
    for (const auto& key : keys) {
        // A name that has come back to this node changes the set as well and brings on a new list,
        // but only names newly lost are logged.
        auto& now = elsewhere[key];
        auto& before = elsewhere_[key];
        if (now != before) {
            for (const auto& name : now) {
                if (!before.contains(name)) {
                    Log::warning("room registry: another node holds the name of room " + LogText::quoted(name) +
                                 " now; it is no longer listed from here");
                }
            }
            before = std::move(now);
            changed_.insert(key);
        }
    }
}

// The first call for a key may add nothing, as it merely registers the key for fetching;
// remoteChanged() reports the rooms once they are in. Unlisted rooms count towards the players but
// are not added to the list.
void RedisRoomRegistry::addRemoteRooms(const std::string& key, wire::RoomList& list, int& playersInRooms) {
    std::lock_guard lock(mutex_);
    keys_.insert(key);  // fetched from the next refresh on
    auto it = remote_.find(key);
    if (it == remote_.end()) return;
    for (const RemoteRoom& r : it->second) {
        playersInRooms += static_cast<int>(r.active);
        if (!r.listed) continue;
        auto* info = list.add_rooms();
        info->set_name(r.name);
        info->set_players(r.places);
        info->set_max_players(r.maxPlayers);
        info->set_open(r.open);
    }
}

// Reading the mark clears it, so each change is reported to one caller once.
bool RedisRoomRegistry::remoteChanged(const std::string& key) {
    std::lock_guard lock(mutex_);
    return changed_.erase(key) > 0;
}

// Returns a copy, because refresh() may replace the set as soon as the mutex is released.
std::set<std::string> RedisRoomRegistry::heldElsewhere(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = elsewhere_.find(key);
    return it == elsewhere_.end() ? std::set<std::string>{} : it->second;
}

}  // namespace tvm::rooms
