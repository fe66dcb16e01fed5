/*
 * Shares room names and room summaries between server nodes through Redis, and keeps a local copy
 * of what the other nodes report. claim(), ownerOf() and release() talk to Redis at once, while
 * publish() only stores a summary in mine_; tick() writes mine_ out and reads the other nodes'
 * rooms into remote_, from which addRemoteRooms() answers without I/O. connect() comes first:
 * without a context each command yields a Reply that is not ok, and claim() then lets the room be
 * served here. One mutex guards the connection and the maps, and addressOf() and refresh() expect
 * it to be held.
 */
#include "server/RedisRoomRegistry.h"

#include <hiredis/hiredis.h>

#include <sstream>
#include <vector>

#include "platform/core/Log.h"

namespace tvm::rooms {

namespace {

// Both outlast the one-second refresh, so a late tick does not lose a key. The address goes before
// the names: if a node stops right after a refresh, its address is gone after 3 s and its names
// after 5 s, and in between claim() finds a holder without an address.
constexpr int kNodeTtlSec = 3;
constexpr int kNameTtlSec = 5;

struct Reply {
    bool ok = false;  // a reply came and it is not an error
    // A nil reply is also ok, so a GET of a missing key has both flags set and callers test both.
    bool nil = false;
    std::string text;
    std::vector<std::string> items;
};

// Sends one command and copies the answer out, so that no caller has to free a redisReply.
// Arguments go with their lengths, not through a format string: a room name with spaces or percent
// signs stays one argument.
Reply run(redisContext* c, const std::vector<std::string>& args) {
    Reply out;
    if (c == nullptr) return out;
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lens.push_back(a.size());
    }
    auto* r = static_cast<redisReply*>(redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()));
    if (r == nullptr) return out;
    out.ok = r->type != REDIS_REPLY_ERROR;
    out.nil = r->type == REDIS_REPLY_NIL;
    if (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS || r->type == REDIS_REPLY_ERROR) {
        out.text.assign(r->str, r->len);
    } else if (r->type == REDIS_REPLY_INTEGER) {
        out.text = std::to_string(r->integer);
    } else if (r->type == REDIS_REPLY_ARRAY) {
        for (size_t i = 0; i < r->elements; ++i) {
            const redisReply* e = r->element[i];
            // Elements of another type become empty strings instead of being skipped, which keeps
            // the field and value pairs of HGETALL in step.
            out.items.emplace_back(e->type == REDIS_REPLY_STRING ? std::string(e->str, e->len) : std::string());
        }
    }
    freeReplyObject(r);
    return out;
}

std::string nameKey(const std::string& key, const std::string& name) { return "tvm:name:" + key + ":" + name; }
std::string roomsKey(const std::string& key, const std::string& node) { return "tvm:rooms:" + key + ":" + node; }

}  // namespace

RedisRoomRegistry::RedisRoomRegistry(std::string redis, std::string node, std::string address)
    : redis_(std::move(redis)), node_(std::move(node)), address_(std::move(address)) {}

RedisRoomRegistry::~RedisRoomRegistry() {
    std::lock_guard lock(mutex_);
    if (context_ != nullptr) {
        run(context_, {"DEL", "tvm:node:" + node_});
        for (const auto& [key, rooms] : mine_) {
            run(context_, {"DEL", roomsKey(key, node_)});
            for (const auto& [name, value] : rooms) {
                // Only our own claim is given back.
                run(context_, {"EVAL", "if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end return 0",
                               "1", nameKey(key, name), node_});
            }
        }
        redisFree(context_);
    }
}

// The text after the last colon is the port: "cache:7000" gives host "cache" and port 7000, plain
// "cache" gives port 6379. The 2 s timeout covers the connection attempt and, through
// redisSetTimeout(), each later command, which runs while mutex_ is held.
bool RedisRoomRegistry::connect(std::string& error) {
    std::lock_guard lock(mutex_);
    const auto colon = redis_.rfind(':');
    const std::string host = colon == std::string::npos ? redis_ : redis_.substr(0, colon);
    const int port = colon == std::string::npos ? 6379 : std::atoi(redis_.c_str() + colon + 1);
    timeval timeout{2, 0};
    context_ = redisConnectWithTimeout(host.c_str(), port, timeout);
    if (context_ == nullptr || context_->err != 0) {
        error = "cannot reach Redis at " + redis_ + (context_ != nullptr ? std::string(": ") + context_->errstr : "");
        // On failure hiredis can return a context that carries the error text; it still has to be
        // freed. The null left behind makes run(), refresh() and the destructor do nothing.
        if (context_ != nullptr) redisFree(context_);
        context_ = nullptr;
        return false;
    }
    redisSetTimeout(context_, timeout);
    run(context_, {"SADD", "tvm:nodes", node_});
    run(context_, {"SET", "tvm:node:" + node_, address_, "EX", std::to_string(kNodeTtlSec)});
    Log::info("room registry on Redis " + redis_ + " as node " + node_);
    return true;
}

std::string RedisRoomRegistry::addressOf(const std::string& node) {
    const Reply r = run(context_, {"GET", "tvm:node:" + node});
    return r.ok && !r.nil ? r.text : std::string();
}

// SET NX decides between nodes that ask at the same moment. It also fails for a name this node
// already holds, which the comparison with node_ turns into success. False comes back only with
// the address of another node in owner.
bool RedisRoomRegistry::claim(const std::string& key, const std::string& name, std::string& owner) {
    std::lock_guard lock(mutex_);
    const Reply set = run(context_, {"SET", nameKey(key, name), node_, "NX", "EX", std::to_string(kNameTtlSec)});
    if (set.ok && !set.nil) {
        // A placeholder until the first publish(). Its fourth number is 0, so other nodes that
        // read it do not list the room.
        mine_[key][name] = "0 0 0 0 0";
        return true;
    }
    const Reply get = run(context_, {"GET", nameKey(key, name)});
    if (!get.ok || get.nil || get.text == node_) return true;  // Redis away or the claim lapsed: stay local
    owner = addressOf(get.text);
    return owner.empty();  // the holder is dead: its claim expires soon; serve the room here meanwhile
}

// Looks without claiming. A holder whose address has expired counts as no owner, so clients are
// not redirected to a dead node.
bool RedisRoomRegistry::ownerOf(const std::string& key, const std::string& name, std::string& owner) {
    std::lock_guard lock(mutex_);
    const Reply get = run(context_, {"GET", nameKey(key, name)});
    if (!get.ok || get.nil || get.text == node_) return false;
    owner = addressOf(get.text);
    return !owner.empty();
}

void RedisRoomRegistry::release(const std::string& key, const std::string& name) {
    std::lock_guard lock(mutex_);
    // Must go from mine_ too, or the next refresh would write the room back.
    mine_[key].erase(name);
    // Redis runs the script as one step, so the claim cannot lapse and pass to another node
    // between the comparison and the delete.
    run(context_, {"EVAL", "if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end return 0",
                   "1", nameKey(key, name), node_});
    run(context_, {"HDEL", roomsKey(key, node_), name});
}

void RedisRoomRegistry::publish(const std::string& key, const std::string& name, std::uint32_t places,
                                std::uint32_t maxPlayers, bool open, bool listed, std::uint32_t active) {
    std::lock_guard lock(mutex_);
    std::ostringstream v;
    // refresh() parses the same order on the other nodes: 3 places of 8, open, listed and 2 active
    // is "3 8 1 1 2".
    v << places << ' ' << maxPlayers << ' ' << (open ? 1 : 0) << ' ' << (listed ? 1 : 0) << ' ' << active;
    mine_[key][name] = v.str();
}

void RedisRoomRegistry::tick(std::chrono::steady_clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (now < nextRefresh_) return;
    nextRefresh_ = now + std::chrono::seconds(1);
    refresh();
}

void RedisRoomRegistry::refresh() {
    if (context_ == nullptr) return;
    run(context_, {"SET", "tvm:node:" + node_, address_, "EX", std::to_string(kNodeTtlSec)});
    for (const auto& [key, rooms] : mine_) {
        const std::string hash = roomsKey(key, node_);
        // The hash is rebuilt from mine_ each time, so rooms that are no longer there leave it.
        run(context_, {"DEL", hash});
        for (const auto& [name, value] : rooms) {
            run(context_, {"HSET", hash, name, value});
            run(context_, {"EXPIRE", nameKey(key, name), std::to_string(kNameTtlSec)});
        }
        run(context_, {"EXPIRE", hash, std::to_string(kNodeTtlSec)});
    }
    const Reply nodes = run(context_, {"SMEMBERS", "tvm:nodes"});
    std::set<std::string> keys;
    for (const auto& [key, rooms] : mine_) keys.insert(key);
    // Keys without rooms here are fetched as well, once addRemoteRooms() has made an entry for
    // them.
    for (const auto& [key, list] : remote_) keys.insert(key);
    for (const auto& key : keys) {
        std::vector<RemoteRoom> found;
        for (const auto& node : nodes.items) {
            // The directory lists this node's rooms itself; reading them back would show them
            // twice.
            if (node == node_) continue;
            const Reply all = run(context_, {"HGETALL", roomsKey(key, node)});
            for (std::size_t i = 0; i + 1 < all.items.size(); i += 2) {
                RemoteRoom room;
                room.name = all.items[i];
                std::istringstream in(all.items[i + 1]);
                int open = 0, listed = 0;
                in >> room.places >> room.maxPlayers >> open >> listed >> room.active;
                room.open = open != 0;
                room.listed = listed != 0;
                found.push_back(room);
            }
        }
        auto& known = remote_[key];
        // The comparison includes the order of the rooms. If Redis gives no answer, found is empty
        // and rooms known before disappear, which also counts as a change.
        if (known != found) {
            known = std::move(found);
            changed_.insert(key);
        }
    }
}

void RedisRoomRegistry::addRemoteRooms(const std::string& key, wire::RoomList& list, int& playersInRooms) {
    std::lock_guard lock(mutex_);
    auto it = remote_.find(key);
    if (it == remote_.end()) {
        remote_[key];  // fetched from the next refresh on
        return;
    }
    for (const RemoteRoom& r : it->second) {
        // Players in unlisted rooms still count towards the total, as they do for local rooms.
        playersInRooms += static_cast<int>(r.active);
        if (!r.listed) continue;
        auto* info = list.add_rooms();
        info->set_name(r.name);
        info->set_players(r.places);
        info->set_max_players(r.maxPlayers);
        info->set_open(r.open);
    }
}

// Asking clears the mark, so one change is reported once.
bool RedisRoomRegistry::remoteChanged(const std::string& key) {
    std::lock_guard lock(mutex_);
    return changed_.erase(key) > 0;
}

}  // namespace tvm::rooms
