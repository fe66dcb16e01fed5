// A player in a process of its own, for tests that freeze or kill one: connects to ADDRESS as
// NICKNAME, joins ROOM and stays until it is stopped.

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/rooms/RoomClient.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: room-test-client ADDRESS NICKNAME ROOM\n");
        return 2;
    }
    tvm::rooms::RoomClient client;
    tvm::rooms::RoomListener ignore;
    client.setNickname(argv[2]);
    client.setGameVersion("0.0.1");
    tvm::rooms::RoomClient::Settings s;
    s.address = argv[1];
    client.connect(s);
    bool asked = false;
    for (;;) {
        client.poll(ignore);
        if (client.isConnected() && !asked) asked = client.joinRoom(argv[3]);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
