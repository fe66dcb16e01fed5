/*
 * Runs one node's rooms and lobbies: sessions create, join and leave rooms, calls are relayed
 * between players, and those affected are told by frames through their Peer. mutex_ guards the
 * apps and changes to places, and is taken before a room's own mutex; setMaster() and relay() need
 * the room's mutex alone. With a registry, a room unknown here is asked about through askOwner(),
 * and the request runs again with asked set when the answer arrives. tick() must be called
 * regularly: it expires places, closes empty rooms, sends changed lists and publishes the rooms.
 */
#include "server/RoomDirectory.h"

#include <google/protobuf/io/coded_stream.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/core/Log.h"
#include "platform/rooms/FrameReader.h"
#include "platform/rooms/LogText.h"
#include "platform/rooms/RoomLimits.h"
#include "platform/rooms/WireFrame.h"
#include "server/RoomRegistry.h"

namespace tvm::rooms {

namespace {

std::chrono::milliseconds ttl(std::uint32_t ms) { return std::chrono::milliseconds(std::min(ms, RoomLimits::kMaxTtlMs)); }

// What other players may see of a place. The token stays out, since whoever presents it can take
// the place over in rejoin().
wire::Player playerOf(const Place& p) {
    wire::Player out;
    out.set_actor(p.actor);
    out.set_nickname(p.nickname);
    out.set_active(p.active);
    return out;
}

// A peer that is already gone is skipped; tick() finds such places and marks them away.
void sendTo(const std::weak_ptr<Peer>& weak, const std::shared_ptr<const std::string>& frame) {
    if (auto peer = weak.lock()) peer->send(frame);
}

}  // namespace

// Makes the secret that rejoin() accepts for a place: 16 raw bytes, not text, from four draws of
// 32 bits.
std::string newPlaceToken() {
    std::random_device device;  // the system's entropy source
    std::string token(16, '\0');
    for (std::size_t i = 0; i < token.size(); i += 4) {
        const auto r = device();
        // Lowest byte first: a draw of 0x04030201 gives the bytes 01 02 03 04.
        for (std::size_t k = 0; k < 4; ++k) token[i + k] = static_cast<char>((r >> (8 * k)) & 0xff);
    }
    return token;
}

// Call with the room's mutex held. Places kept for absent players are not counted, so the result
// can be lower than places.size().
int Room::activeCount() const {
    return static_cast<int>(std::count_if(places.begin(), places.end(), [](const Place& p) { return p.active; }));
}

RoomDirectory::RoomDirectory(std::string nodeName) : node_(std::move(nodeName)) {}

void RoomDirectory::error(Session& s, wire::ErrorCode code, std::string_view message, wire::Request request) {
    wire::ServerMessage m;
    auto* e = m.mutable_error();
    e->set_code(code);
    e->set_message(std::string(message));
    e->set_request(request);
    s.peer->send(sharedFrame(m));
}

// Needs the room's mutex. The frame is encoded once and shared by all receivers. An except of 0
// leaves nobody out, as 0 is used for "no actor".
void RoomDirectory::broadcastLocked(Room& room, const std::shared_ptr<const std::string>& frame,
                                    std::uint32_t except) {
    for (const Place& p : room.places) {
        if (p.active && p.actor != except) sendTo(p.peer, frame);
    }
}

// Splits the list into frames that each keep to the frame limit and returns them joined, so that a
// peer can queue or replace them as one. An empty list still gives one page, which tells the
// client that there are no rooms. The total and the player count are repeated on each page.
std::string roomListPages(const std::vector<wire::RoomInfo>& rooms, std::uint32_t playersInRooms) {
    using google::protobuf::io::CodedOutputStream;
    // Room of a page for its own fields and the frame's envelope, so a full page stays in the limit.
    constexpr std::size_t kPageBudget = RoomLimits::kMaxFrame - 48;
    std::string frames;
    wire::ServerMessage m;
    auto* page = m.mutable_room_list();
    page->set_players_in_rooms(playersInRooms);
    page->set_total(static_cast<std::uint32_t>(rooms.size()));
    std::size_t used = 0;
    std::uint32_t number = 0;
    for (const wire::RoomInfo& room : rooms) {
        const std::size_t size = room.ByteSizeLong();
        // What the entry takes up in the page: one tag byte, its length as a varint, and the room
        // itself. A room of 200 bytes costs 1 + 2 + 200 = 203.
        const std::size_t cost = 1 + CodedOutputStream::VarintSize32(static_cast<std::uint32_t>(size)) + size;
        // The second condition keeps an empty page from being sent when a single room is over the
        // budget. With three rooms of 40% of the budget each, two go on page 0 and the third on
        // page 1.
        if (used + cost > kPageBudget && page->rooms_size() > 0) {
            page->set_more(true);
            frames += encodeFrame(m);
            // Clears only the rooms; the counts set above stay for the next page.
            page->clear_rooms();
            page->set_page(++number);
            used = 0;
        }
        *page->add_rooms() = room;
        used += cost;
    }
    // Earlier pages left this true, so the last page has to reset it.
    page->set_more(false);
    frames += encodeFrame(m);
    return frames;
}

// Needs mutex_, and no room's mutex may be held by the caller, since each room is locked here in
// turn.
std::shared_ptr<const std::string> RoomDirectory::roomListLocked(const App& app, const std::string& key) {
    std::vector<wire::RoomInfo> rooms;
    rooms.reserve(app.rooms.size());
    int inRooms = 0;
    const std::set<std::string> elsewhere = registry_ != nullptr ? registry_->heldElsewhere(key) : std::set<std::string>{};
    for (const auto& [name, room] : app.rooms) {
        std::lock_guard lock(room->mutex);
        // Counted before the filter below, so players in unlisted rooms are part of the total
        // although their rooms are not shown.
        inRooms += room->activeCount();
        if (!room->options.listed() || elsewhere.contains(name)) continue;
        auto& info = rooms.emplace_back();
        info.set_name(room->name);
        info.set_players(static_cast<std::uint32_t>(room->places.size()));
        info.set_max_players(room->options.max_players());
        info.set_open(room->options.open());
    }
    if (registry_ != nullptr) {
        wire::RoomList remote;
        // Adds the other nodes' active players to inRooms as well, so the count has to be read
        // after this call.
        registry_->addRemoteRooms(key, remote, inRooms);
        for (auto& r : *remote.mutable_rooms()) rooms.push_back(std::move(r));
    }
    return std::make_shared<const std::string>(roomListPages(rooms, static_cast<std::uint32_t>(inRooms)));
}

// Remembers the room for the limit in mayTakePlaceLocked(). Entering the same room again adds no
// second entry.
void RoomDirectory::holdLocked(Session& s, const std::shared_ptr<Room>& room) {
    const bool known = std::any_of(s.held.begin(), s.held.end(), [&](const std::weak_ptr<Room>& w) { return w.lock() == room; });
    if (!known) s.held.push_back(room);
}

void RoomDirectory::sendRoomList(App& app, const std::string& key, Clock::time_point now) {
    const auto frames = roomListLocked(app, key);
    // A list of many pages goes out at most once a second: each costs every lobby client its size.
    constexpr std::size_t kLongList = 8 * RoomLimits::kMaxFrame;
    // A short list may go out again at the very next tick. For a long one tick() leaves listDirty
    // set until nextList has come, so changes in between are gathered into one list.
    app.nextList = now + (frames->size() > kLongList ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(0));
    for (auto it = app.lobby.begin(); it != app.lobby.end();) {
        if (auto peer = it->second.lock()) {
            // Replaces a list still waiting for this peer. Lobby entries whose peer is gone are
            // removed on the way.
            peer->sendLatest(frames);
            ++it;
        } else {
            it = app.lobby.erase(it);
        }
    }
    app.listDirty = false;
}

// Decides whether the session may have a stake in one more room, and sends the refusal itself.
// Needs mutex_ but no room's mutex, as it locks each held room. Pass nullptr for a room that is
// yet to be made.
bool RoomDirectory::mayTakePlaceLocked(Session& s, const Room* room, wire::Request request) {
    const std::uint64_t me = s.peer->id();
    std::size_t count = 0;
    bool already = false;
    std::erase_if(s.held, [&](const std::weak_ptr<Room>& weak) {
        const auto held = weak.lock();
        if (!held) return true;
        std::lock_guard lock(held->mutex);
        // A stake is a place, also one kept while the player is away, or having created a room
        // that still exists. Leaving a room therefore does not free the count by itself; rooms
        // without a stake are dropped from held here.
        const bool stake = !held->removed && (held->creator == me || std::any_of(held->places.begin(), held->places.end(),
                                                                               [&](const Place& p) { return p.holder == me; }));
        if (stake) {
            ++count;
            already = already || held.get() == room;
        }
        return !stake;
    });
    // Coming back to a room that already counts is allowed even at the limit, because it adds no
    // stake.
    if (already || count < RoomLimits::kMaxPlacesPerPlayer) return true;
    error(s, wire::TOO_MANY_PLACES,
          "one player holds at most " + std::to_string(RoomLimits::kMaxPlacesPerPlayer) + " places at once", request);
    return false;
}

// The confirmation is sent before the list, so the client learns that it is in the lobby first.
// The full list goes out at once, which is why tick() need not remember changes for an empty
// lobby.
void RoomDirectory::joinLobby(Session& s) {
    std::lock_guard lock(mutex_);
    App& app = apps_[s.key];
    app.lobby[s.peer->id()] = s.peer;
    s.inLobby = true;
    wire::ServerMessage joined;
    joined.mutable_lobby_joined();
    s.peer->send(sharedFrame(joined));
    s.peer->sendLatest(roomListLocked(app, s.key));
}

void RoomDirectory::leaveLobby(Session& s) {
    std::lock_guard lock(mutex_);
    // Looked up with find() so that leaving does not create an app entry. A session that was not
    // in the lobby gets no answer.
    if (auto it = apps_.find(s.key); it != apps_.end()) it->second.lobby.erase(s.peer->id());
    if (s.inLobby) {
        s.inLobby = false;
        wire::ServerMessage left;
        left.mutable_lobby_left();
        s.peer->send(sharedFrame(left));
    }
}

// Tells the client which address to go to and what to ask for there. The token is empty when no
// place is to be taken back.
void RoomDirectory::redirect(Session& s, const std::string& owner, const std::string& room, const std::string& token,
                             bool rejoin) {
    wire::ServerMessage m;
    auto* r = m.mutable_redirect();
    r->set_address(owner);
    r->set_room(room);
    r->set_token(token);
    r->set_rejoin(rejoin);
    s.peer->send(sharedFrame(m));
}

// Sends the question and returns; then runs later on the peer's own thread with its session.
// Callers hold mutex_ here, so the answer must not run inside the registry call: then may take
// that mutex again.
void RoomDirectory::askOwner(Session& s, const std::string& name, bool claim,
                             std::function<void(RoomDirectory&, Session&, const std::string& owner)> then) {
    s.waiting = true;
    // Holds the peer weakly, so a waiting question does not keep a closed connection alive. If the
    // peer is gone when the answer comes, the answer is dropped.
    auto answered = [this, weak = std::weak_ptr<Peer>(s.peer), then = std::move(then)](std::string owner) {
        if (auto peer = weak.lock()) {
            peer->resume([this, then, owner = std::move(owner)](Session& session) { then(*this, session, owner); });
        }
    };
    if (claim) {
        registry_->claim(s.key, name, std::move(answered));
    } else {
        registry_->ownerOf(s.key, name, std::move(answered));
    }
}

// Shared by joinRoom() and rejoin() for a room this node does not have. again is called with asked
// true, so the second round ends in the room or in an error and does not ask once more.
template <class Request>
void RoomDirectory::lookElsewhere(Session& s, const Request& request, bool rejoin,
                                  void (RoomDirectory::*again)(Session&, const Request&, bool)) {
    // The request is copied because the caller's object may be gone by the time the answer
    // arrives.
    askOwner(s, request.room(), false, [request = Request(request), rejoin, again](RoomDirectory& d, Session& session, const std::string& owner) {
        if (!owner.empty() && owner != d.node_) {
            redirect(session, owner, request.room(), request.token(), rejoin);
        } else {
            // Held nowhere else: here after all (made meanwhile), or missing.
            (d.*again)(session, request, true);
        }
    });
}

void RoomDirectory::joinOrCreate(Session& s, const wire::JoinOrCreate& request) { create(s, request, false); }

// Runs once, or twice when the name has to be claimed: first with asked false, which sends the
// claim, then with asked true after the answer. The second run looks the name up afresh, since
// another connection may have made the room in the meantime.
void RoomDirectory::create(Session& s, const wire::JoinOrCreate& request, bool asked) {
    const std::string& name = request.room();
    if (name.empty() || name.size() > RoomLimits::kMaxRoomName) {
        error(s, wire::TOO_LONG, "room name must have 1 to 64 bytes", wire::CREATE);
        return;
    }
    std::unique_lock lock(mutex_);
    App& app = apps_[s.key];
    auto it = app.rooms.find(name);
    // Checked before the session leaves its current room, so a refusal here leaves the player
    // where it was.
    if (it == app.rooms.end() && !mayTakePlaceLocked(s, nullptr, wire::CREATE)) return;
    // Leaving changes places but removes no room from the map, so the iterator found above stays
    // valid.
    if (s.room) leaveLocked(s, true);
    if (it == app.rooms.end() && registry_ != nullptr && !asked) {
        // A new name is claimed across nodes first; this connection waits for the answer.
        askOwner(s, name, true, [request = wire::JoinOrCreate(request)](RoomDirectory& d, Session& session, const std::string& owner) {
            // An empty owner means that the name is this node's now, or that Redis could not be
            // asked; in both cases the room is made here.
            if (owner.empty()) {
                d.create(session, request, true);
            } else {
                redirect(session, owner, request.room(), "", false);
            }
        });
        return;
    }
    if (it != app.rooms.end()) {
        // Made on this node by another connection meanwhile, or already there.
        wire::JoinRoom join;
        join.set_room(name);
        // joinRoom() locks mutex_ itself, so it has to be released first. Passing asked on spares
        // a second question to the registry.
        lock.unlock();
        joinRoom(s, join, asked);
        return;
    }
    auto room = std::make_shared<Room>();
    room->key = s.key;
    room->name = name;
    room->options = request.options();
    auto maxPlayers = room->options.max_players();
    // Zero asks for no particular limit and gets the largest allowed; larger requests are cut to
    // it. From here on max_players is never 0, which the check for a full room in joinRoom()
    // relies on.
    room->options.set_max_players(maxPlayers == 0 ? RoomLimits::kMaxPlayers : std::min(maxPlayers, RoomLimits::kMaxPlayers));
    room->options.set_player_ttl_ms(std::min(room->options.player_ttl_ms(), RoomLimits::kMaxTtlMs));
    room->options.set_empty_room_ttl_ms(std::min(room->options.empty_room_ttl_ms(), RoomLimits::kMaxTtlMs));
    // The creator keeps a stake in the room through this number, even after its place is gone.
    room->creator = s.peer->id();
    app.rooms.emplace(name, room);
    app.listDirty = true;
    Log::info("room created: " + LogText::quoted(name) + " by " + LogText::quoted(s.nickname) + " (client " +
              std::to_string(s.peer->id()) + ")");
    enter(s, room, true, newPlaceToken());
}

void RoomDirectory::joinRoom(Session& s, const wire::JoinRoom& request) { joinRoom(s, request, false); }

// A room's refusals come before anything changes: the session leaves its old room only once the
// new one has been found open, with a free place, and within the limit on places.
void RoomDirectory::joinRoom(Session& s, const wire::JoinRoom& request, bool asked) {
    if (!request.token().empty()) {
        // A redirect from another node carries the place's secret: take the place back.
        wire::Rejoin r;
        r.set_room(request.room());
        r.set_token(request.token());
        rejoin(s, r, asked);
        return;
    }
    std::lock_guard lock(mutex_);
    App& app = apps_[s.key];
    auto it = app.rooms.find(request.room());
    if (it == app.rooms.end()) {
        if (registry_ != nullptr && !asked) {
            lookElsewhere(s, request, false, &RoomDirectory::joinRoom);
            return;
        }
        error(s, wire::ROOM_MISSING, "room does not exist", wire::JOIN);
        return;
    }
    auto room = it->second;
    {
        // Locked only for the checks, because the calls that follow lock rooms themselves. The
        // result still holds afterwards: entering a room needs mutex_, which is held throughout.
        std::lock_guard roomLock(room->mutex);
        if (!room->options.open()) {
            error(s, wire::ROOM_CLOSED, "room is closed", wire::JOIN);
            return;
        }
        if (room->places.size() >= room->options.max_players()) {
            error(s, wire::ROOM_FULL, "room is full", wire::JOIN);
            return;
        }
    }
    if (!mayTakePlaceLocked(s, room.get(), wire::JOIN)) return;
    if (s.room) leaveLocked(s, true);
    enter(s, room, false, newPlaceToken());
}

// Adds a new place and announces it. Needs mutex_, but not the room's mutex, which is taken here.
// Limits are the caller's business, and so is leaving the previous room.
void RoomDirectory::enter(Session& s, const std::shared_ptr<Room>& room, bool created, const std::string& token) {
    App& app = apps_[s.key];
    std::lock_guard roomLock(room->mutex);
    Place place;
    // Numbers go up and are not handed out again, so a late message about a player who left cannot
    // be mistaken for one about a newcomer.
    place.actor = room->nextActor++;
    place.nickname = s.nickname;
    place.active = true;
    place.token = token;
    place.peer = s.peer;
    place.holder = s.peer->id();
    room->places.push_back(place);
    // Covers a new room, and one in which everybody was away when this player came.
    if (room->master == 0) room->master = place.actor;
    s.room = room;
    holdLocked(s, room);
    s.actor = place.actor;
    app.listDirty = true;

    wire::ServerMessage joined;
    auto* j = joined.mutable_room_joined();
    j->set_room(room->name);
    j->set_created(created);
    j->set_actor(place.actor);
    // The list includes the new place and those kept for absent players, marked inactive.
    for (const Place& p : room->places) *j->add_players() = playerOf(p);
    j->set_master(room->master);
    j->set_token(token);
    *j->mutable_options() = room->options;
    s.peer->send(sharedFrame(joined));

    wire::ServerMessage entered;
    *entered.mutable_player_entered()->mutable_player() = playerOf(place);
    // The others hear of the newcomer while the room is still locked. relay() takes the same
    // mutex, so a call by the new player cannot reach them before this frame.
    broadcastLocked(*room, sharedFrame(entered), place.actor);
}

void RoomDirectory::rejoin(Session& s, const wire::Rejoin& request) { rejoin(s, request, false); }

// Gives a place back to whoever presents its token, on any connection. The place keeps its actor
// number, so the other players see the same player return. If the old connection still seems
// alive, it is closed and loses the place.
void RoomDirectory::rejoin(Session& s, const wire::Rejoin& request, bool asked) {
    std::lock_guard lock(mutex_);
    App& app = apps_[s.key];
    auto it = app.rooms.find(request.room());
    if (it == app.rooms.end()) {
        if (registry_ != nullptr && !asked) {
            lookElsewhere(s, request, true, &RoomDirectory::rejoin);
            return;
        }
        error(s, wire::ROOM_MISSING, "room does not exist", wire::REJOIN);
        return;
    }
    auto room = it->second;
    // An empty token matches nothing, whatever a place may hold.
    const auto holds = [&](const Place& p) { return !request.token().empty() && p.token == request.token(); };
    std::uint32_t actor = 0;
    {
        std::lock_guard roomLock(room->mutex);
        auto place = std::find_if(room->places.begin(), room->places.end(), holds);
        if (place == room->places.end()) {
            // Expired tokens are remembered so that a player who is late gets a different answer
            // from one whose token was never valid here.
            const bool expired = !request.token().empty() && std::find(room->expiredTokens.begin(), room->expiredTokens.end(),
                                                                       request.token()) != room->expiredTokens.end();
            if (expired) {
                error(s, wire::PLACE_EXPIRED, "the place was kept for its time-to-live, which has ended", wire::REJOIN);
            } else {
                error(s, wire::BAD_TOKEN, "no place in this room holds that token", wire::REJOIN);
            }
            return;
        }
        // Only the number is kept: leaveLocked() below may erase from this same vector, which
        // would leave an iterator or reference dangling.
        actor = place->actor;
    }
    if (!mayTakePlaceLocked(s, room.get(), wire::REJOIN)) return;
    // Whatever place this connection holds now, in this room or another, it leaves for the one
    // it takes back: one connection is never active in two places.
    if (s.room && !(s.room == room && s.actor == actor)) leaveLocked(s, true);
    std::lock_guard roomLock(room->mutex);
    // Searched again for that reason. It must still be there, as mutex_ has been held since the
    // first search and leaveLocked() was not called for this actor.
    auto place = std::find_if(room->places.begin(), room->places.end(), holds);
    if (place->active) {
        // The old connection has not been found dead yet: the holder of the secret takes over.
        if (auto old = place->peer.lock(); old && old != s.peer) old->closeSoon();
    }
    place->active = true;
    // From here the place belongs to the new peer. When the old connection drops, leaveLocked()
    // compares peers, finds no match and leaves the place alone.
    place->peer = s.peer;
    place->holder = s.peer->id();
    place->nickname = s.nickname;
    s.room = room;
    s.actor = place->actor;
    holdLocked(s, room);
    // The returning player becomes master only if no active player is; otherwise the present
    // master stays.
    if (room->master == 0 || std::none_of(room->places.begin(), room->places.end(), [&](const Place& p) {
            return p.active && p.actor == room->master;
        })) {
        room->master = place->actor;
    }
    app.listDirty = true;

    wire::ServerMessage joined;
    auto* j = joined.mutable_room_joined();
    j->set_room(room->name);
    j->set_created(false);
    j->set_actor(place->actor);
    for (const Place& p : room->places) *j->add_players() = playerOf(p);
    j->set_master(room->master);
    j->set_token(place->token);
    *j->mutable_options() = room->options;
    s.peer->send(sharedFrame(joined));

    wire::ServerMessage entered;
    *entered.mutable_player_entered()->mutable_player() = playerOf(*place);
    broadcastLocked(*room, sharedFrame(entered), place->actor);
    wire::ServerMessage master;
    master.mutable_master_changed()->set_master(room->master);
    // Sent to the whole room even when the master is the same as before.
    broadcastLocked(*room, sharedFrame(master), 0);
}

void RoomDirectory::leaveRoom(Session& s, bool inactive) {
    std::lock_guard lock(mutex_);
    if (!s.room) {
        error(s, wire::NOT_IN_ROOM, "not in a room", wire::OTHER);
        return;
    }
    leaveLocked(s, inactive);
    wire::ServerMessage left;
    left.mutable_room_left();
    s.peer->send(sharedFrame(left));
}

// Takes the session out of its room, if it has one. inactive asks for the place to be kept, which
// also needs a player time-to-live above zero. Needs mutex_ and locks the room itself.
void RoomDirectory::leaveLocked(Session& s, bool inactive) {
    auto room = std::move(s.room);
    s.room.reset();
    if (!room) return;
    std::lock_guard roomLock(room->mutex);
    // Both the actor and the peer must match. A session whose place was taken over by another
    // connection finds nothing here, so the new holder is not thrown out.
    auto place = std::find_if(room->places.begin(), room->places.end(),
                              [&](const Place& p) { return p.actor == s.actor && p.peer.lock() == s.peer; });
    if (place != room->places.end()) markAwayLocked(*room, *place, inactive && room->options.player_ttl_ms() > 0);
    s.actor = 0;
    if (auto app = apps_.find(room->key); app != apps_.end()) app->second.listDirty = true;
}

// Ends a player's activity and tells the others; the place is kept or erased. Needs the room's
// mutex. With keep false the place reference is invalid after the erase, so callers must not use
// it afterwards.
void RoomDirectory::markAwayLocked(Room& room, Place& place, bool keep) {
    place.active = false;
    place.peer.reset();
    place.awaySince = Clock::now();
    wire::ServerMessage left;
    *left.mutable_player_left()->mutable_player() = playerOf(place);
    left.mutable_player_left()->set_kept(keep);
    // Copied, like the message above, before the erase below destroys the place.
    const std::uint32_t actor = place.actor;
    if (!keep) {
        std::erase_if(room.places, [&](const Place& p) { return p.actor == actor; });
    }
    broadcastLocked(room, sharedFrame(left), 0);
    // Follows the news of the departure, so the players hear who left before they hear of a new
    // master.
    if (room.master == actor) chooseMasterLocked(room);
    // Starts the room's own time-to-live, which tick() checks.
    if (room.activeCount() == 0) room.emptySince = Clock::now();
}

void RoomDirectory::chooseMasterLocked(Room& room) {
    // The earliest active player in entry order becomes master; nobody active: none until one is.
    room.master = 0;
    for (const Place& p : room.places) {
        if (p.active) {
            room.master = p.actor;
            break;
        }
    }
    if (room.master != 0) {
        wire::ServerMessage m;
        m.mutable_master_changed()->set_master(room.master);
        broadcastLocked(room, sharedFrame(m), 0);
    }
}

// Any active player may hand the role to any active player, not just the present master. Only the
// room's mutex is taken, as no place is added or removed.
void RoomDirectory::setMaster(Session& s, std::uint32_t actor) {
    auto room = s.room;
    if (!room) {
        error(s, wire::NOT_IN_ROOM, "not in a room", wire::MASTER);
        return;
    }
    std::lock_guard roomLock(room->mutex);
    const bool mine = std::any_of(room->places.begin(), room->places.end(), [&](const Place& p) {
        return p.active && p.actor == s.actor && p.peer.lock() == s.peer;
    });
    const bool target = std::any_of(room->places.begin(), room->places.end(),
                                    [&](const Place& p) { return p.active && p.actor == actor; });
    if (!mine || !target) {
        error(s, wire::NOT_A_PLAYER, "only an active player can be made master, by an active player", wire::MASTER);
        return;
    }
    // No change, so nothing is sent, not even to the one who asked.
    if (room->master == actor) return;
    room->master = actor;
    wire::ServerMessage m;
    m.mutable_master_changed()->set_master(actor);
    broadcastLocked(*room, sharedFrame(m), 0);
}

// Passes a call on to the other active players without parsing it. The result tells the caller why
// nothing was sent; no error goes to the client from here.
RoomDirectory::Relay RoomDirectory::relay(Session& s, std::string_view call) {
    const auto& room = s.room;
    if (!room) return Relay::NotAPlayer;
    // The frame is built once per worker thread's scratch and copied into each receiver's output:
    // the call's bytes go on as they came, the sender after them (a later field wins, so a
    // sender the client put in is overridden).
    thread_local std::string frame;
    frame.clear();
    std::uint8_t sender[6];
    std::uint8_t* end = sender;
    *end++ = (4 << 3) | 0;  // Call.sender, a varint
    end = google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(s.actor, end);
    // For a call of 100 bytes from actor 3 the sender field takes 2 bytes, so the call is 102
    // long. Its tag and length add 2, which makes a body of 104 and, with the 4-byte header, a
    // frame of 108.
    const std::size_t callSize = call.size() + static_cast<std::size_t>(end - sender);
    std::uint8_t head[6];
    std::uint8_t* headEnd = head;
    *headEnd++ = (10 << 3) | 2;  // ServerMessage.call, length-delimited
    headEnd = google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(static_cast<std::uint32_t>(callSize), headEnd);
    const std::size_t body = static_cast<std::size_t>(headEnd - head) + callSize;
    // The limit applies to the body with the added fields, so a call that only just fitted on its
    // way in may be refused here.
    if (body > RoomLimits::kMaxFrame) return Relay::TooLong;
    // Makes room for the header, which is then written over these four bytes.
    frame.resize(4);
    writeFrameHeader(reinterpret_cast<std::uint8_t*>(frame.data()), static_cast<std::uint32_t>(body));
    frame.append(reinterpret_cast<const char*>(head), static_cast<std::size_t>(headEnd - head));
    frame.append(call);
    frame.append(reinterpret_cast<const char*>(sender), static_cast<std::size_t>(end - sender));

    std::lock_guard roomLock(room->mutex);
    const Place* self = nullptr;
    for (const Place& p : room->places) {
        if (p.actor == s.actor) self = &p;
    }
    // Checked against the room under its lock, because the place may have been taken over or
    // marked away since the session last looked.
    if (self == nullptr || !self->active || self->peer.lock() != s.peer) return Relay::NotAPlayer;
    for (const Place& p : room->places) {
        if (!p.active || p.actor == s.actor) continue;
        // Copied, not shared: the scratch frame is overwritten by this thread's next call.
        if (auto peer = p.peer.lock()) peer->sendCopy(frame);
    }
    return Relay::Relayed;
}

// For a connection that has closed: like leaving the lobby and the room, but with no answer to the
// peer. The place is kept if the room has a player time-to-live.
void RoomDirectory::dropped(Session& s) {
    std::lock_guard lock(mutex_);
    if (auto it = apps_.find(s.key); it != apps_.end()) it->second.lobby.erase(s.peer->id());
    s.inLobby = false;
    if (s.room) leaveLocked(s, true);
}

// The periodic work, done under mutex_: for each room first the places, then the room itself, then
// the lobby's list. Publishing comes last, so the snapshot leaves out the rooms closed in this
// round.
void RoomDirectory::tick(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    for (auto& [key, app] : apps_) {
        for (auto it = app.rooms.begin(); it != app.rooms.end();) {
            Room& room = *it->second;
            bool remove = false;
            {
                std::lock_guard roomLock(room.mutex);
                const auto playerTtl = ttl(room.options.player_ttl_ms());
                const auto before = room.places.size();
                // A place whose connection is gone without leaving it: away from now on.
                std::vector<std::uint32_t> stale;
                // Collected first, because markAwayLocked() may erase from places and would upset
                // this loop. For the same reason each actor is searched for again below.
                for (const Place& p : room.places) {
                    if (p.active && p.peer.expired()) stale.push_back(p.actor);
                }
                for (const std::uint32_t actor : stale) {
                    auto p = std::find_if(room.places.begin(), room.places.end(), [&](const Place& q) { return q.actor == actor; });
                    if (p != room.places.end()) markAwayLocked(room, *p, room.options.player_ttl_ms() > 0);
                }
                std::erase_if(room.places, [&](const Place& p) {
                    // Active places stay. With a time-to-live of 30 s, a player away for 29 s
                    // keeps the place and loses it at the first tick from 30 s on.
                    if (p.active || now - p.awaySince < playerTtl) return false;
                    room.expiredTokens.push_back(p.token);
                    // Bounded: the oldest token is forgotten first, and a rejoin with it is then
                    // answered as an unknown token.
                    if (room.expiredTokens.size() > RoomLimits::kMaxPlayers) room.expiredTokens.pop_front();
                    return true;
                });
                if (room.places.size() != before) app.listDirty = true;
                // Kept places do not hold a room open. If players are kept for 60 s but an empty
                // room for 10, the room closes after 10 s and the places go with it.
                remove = room.activeCount() == 0 && now - room.emptySince >= ttl(room.options.empty_room_ttl_ms());
                // A session may still hold a reference to the room; this mark makes
                // mayTakePlaceLocked() stop counting it.
                if (remove) room.removed = true;
            }
            // Outside the block above, so the room's mutex is unlocked before erase() can destroy
            // the room. The name is used before that too, since room refers into the entry.
            if (remove) {
                Log::info("room closed: " + LogText::quoted(room.name));
                if (registry_ != nullptr) registry_->release(key, room.name);
                it = app.rooms.erase(it);
                app.listDirty = true;
            } else {
                ++it;
            }
        }
        // Asked even when the lobby is empty, which clears the registry's mark.
        if (registry_ != nullptr && registry_->remoteChanged(key)) app.listDirty = true;
        if (app.lobby.empty()) {
            app.listDirty = false;
        } else if (app.listDirty && now >= app.nextList) {
            sendRoomList(app, key, now);
        }
    }
    // wantsRooms() is true about once a second, so the snapshot is not built on each tick.
    if (registry_ != nullptr && registry_->wantsRooms(now)) publishLocked();
}

// Covers every app's rooms, unlisted ones too, because the registry has to keep their names held.
// Needs mutex_ and a registry.
void RoomDirectory::publishLocked() {
    std::vector<PublishedRoom> all;
    for (const auto& [key, app] : apps_) {
        for (const auto& [name, room] : app.rooms) {
            std::lock_guard roomLock(room->mutex);
            all.push_back({key, name, static_cast<std::uint32_t>(room->places.size()), room->options.max_players(),
                           static_cast<std::uint32_t>(room->activeCount()), room->options.open(),
                           room->options.listed()});
        }
    }
    registry_->publish(std::move(all));
}

std::size_t RoomDirectory::roomCount() {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& [key, app] : apps_) n += app.rooms.size();
    return n;
}

}  // namespace tvm::rooms
