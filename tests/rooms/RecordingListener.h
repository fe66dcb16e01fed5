/*
 * Turns the callbacks of a room client into data that a test can check afterwards. Each Player
 * hands its recorder to its client on every poll, and pumpUntil() polls a group of players in turn
 * on the calling thread until a condition over the recorded data holds. Nothing here clears the
 * records, so they cover the player's whole life, and a test that waits for a second event of the
 * same kind has to count.
 */
#pragma once
// Records a room client's callbacks as lines, and pumps the client until a condition holds.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/rooms/RoomClient.h"

namespace tvm::rooms::test {

class RecordingListener : public RoomListener {
public:
    std::vector<std::string> events;
    // One entry per update, in order; back() is the newest list and needs a check that one has
    // arrived.
    std::vector<std::vector<RoomInfo>> lists;
    struct Received {
        RoomPlayer sender;
        std::uint32_t viewId;
        std::string method;
        std::vector<CallArg> args;
    };
    std::vector<Received> calls;
    // Shared by failed creates, failed joins and general errors; the matching line in events tells
    // which it was.
    std::vector<int> errorCodes;
    std::string lastCause;

    void onConnectedToMaster() override { events.push_back("connected"); }
    void onJoinedLobby() override { events.push_back("lobby"); }
    void onLeftLobby() override { events.push_back("leftLobby"); }
    void onRoomListUpdate(const std::vector<RoomInfo>& rooms) override {
        events.push_back("list");
        lists.push_back(rooms);
    }
    void onCreatedRoom() override { events.push_back("created"); }
    void onCreateRoomFailed(int code, const std::string&) override {
        events.push_back("createFailed");
        errorCodes.push_back(code);
    }
    void onJoinedRoom() override { events.push_back("joined"); }
    void onJoinRoomFailed(int code, const std::string&) override {
        events.push_back("joinFailed");
        errorCodes.push_back(code);
    }
    void onLeftRoom() override { events.push_back("leftRoom"); }
    void onPlayerEnteredRoom(const RoomPlayer& p) override { events.push_back("entered " + p.nickname); }
    void onPlayerLeftRoom(const RoomPlayer& p) override { events.push_back("left " + p.nickname); }
    void onMasterClientSwitched(const RoomPlayer& p) override { events.push_back("master " + p.nickname); }
    void onDisconnected(const std::string& cause) override {
        events.push_back("disconnected " + cause);
        lastCause = cause;
    }
    void onCall(const RoomPlayer& sender, std::uint32_t viewId, const std::string& method,
                const std::vector<CallArg>& args) override {
        // Adds no line to events, so saw() and count() do not notice calls; look in this vector
        // instead.
        calls.push_back({sender, viewId, method, args});
    }
    void onError(int code, const std::string&) override {
        events.push_back("error");
        errorCodes.push_back(code);
    }

    bool saw(const std::string& event) const {
        // Compares whole lines: "entered" does not match "entered Joiner".
        for (const auto& e : events) {
            if (e == event) return true;
        }
        return false;
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event ? 1 : 0;
        return n;
    }
};

/// A client and its recorder, as one player.
struct Player {
    RoomClient client;
    RecordingListener seen;

    void poll() { client.poll(seen); }
};

/// Polls the players until done() holds or the time limit passes (a limit, not a measurement).
inline bool pumpUntil(std::vector<Player*> players, const std::function<bool()>& done, int limitMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        // Everyone is polled before the condition is tested, so even a limit of 0 gives one round.
        for (Player* p : players) p->poll();
        if (done()) return true;
        // Tested after done(), so a condition met in the last round still counts as success.
        if (std::chrono::steady_clock::now() > end) return false;
        // A short pause between rounds keeps the loop from spinning while the server works.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace tvm::rooms::test
