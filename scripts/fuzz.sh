#!/usr/bin/env bash
# Builds each wire decoder's fuzz target with libFuzzer (clang) on its own, apart from the main
# build, and fuzzes it for a bounded time from its corpus of valid messages. New inputs go to a
# scratch folder; the corpora in the tree stay as they are.
#   FUZZ_SECONDS  how long to fuzz each target (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-10}
out=build/fuzz
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

fuzz() {  # NAME CORPUS
  mkdir -p "$out/found-$1"
  "$out/$1" -max_total_time="$seconds" -timeout=5 -max_len=8192 -print_final_stats=1 \
    "$out/found-$1" "$2" 2>&1 | tail -n 12
}

# The room service: the server's handling of whatever a client sends, and the client's decoder.
mkdir -p "$out/gen/platform/rooms"
protoc --cpp_out="$out/gen/platform/rooms" --proto_path=platform/rooms platform/rooms/rooms.proto
clang++ "${flags[@]}" -isystem "$out/gen" -Wno-deprecated-declarations \
  "$out/gen/platform/rooms/rooms.pb.cc" platform/rooms/FrameReader.cpp platform/rooms/WireFrame.cpp \
  platform/rooms/LogText.cpp server/RoomDirectory.cpp server/ServerConnection.cpp server/WorkerLoop.cpp server/CallCheck.cpp platform/core/Log.cpp \
  tests/fuzz/RoomFrameFuzz.cpp -lprotobuf -lssl -lcrypto -lpthread -o "$out/room_frame_fuzz"
fuzz room_frame_fuzz tests/fuzz/corpus/rooms

# The server's whole connection state machine: several connections' messages against one room
# directory, with time moving on; no room may outlive every connection and time-to-live.
clang++ "${flags[@]}" -isystem "$out/gen" -Wno-deprecated-declarations \
  "$out/gen/platform/rooms/rooms.pb.cc" platform/rooms/FrameReader.cpp platform/rooms/WireFrame.cpp \
  platform/rooms/LogText.cpp server/RoomDirectory.cpp server/ServerConnection.cpp server/WorkerLoop.cpp server/CallCheck.cpp platform/core/Log.cpp \
  tests/fuzz/RoomServerStateFuzz.cpp -lprotobuf -lssl -lcrypto -lpthread -o "$out/room_state_fuzz"
fuzz room_state_fuzz tests/fuzz/corpus/rooms-state

# The server's check of a relayed call on its bytes, against the full parse of the same frame.
clang++ "${flags[@]}" -isystem "$out/gen" -Wno-deprecated-declarations \
  "$out/gen/platform/rooms/rooms.pb.cc" server/CallCheck.cpp tests/fuzz/CallCheckFuzz.cpp -lprotobuf -lpthread \
  -o "$out/call_check_fuzz"
fuzz call_check_fuzz tests/fuzz/corpus/call-check

# The local-network layer: the stream of messages from a peer, the duel's arguments and the
# broadcast announcement.
clang++ "${flags[@]}" platform/lan/NetWriter.cpp platform/lan/NetReader.cpp platform/lan/NetMessage.cpp \
  platform/lan/NetAnnouncement.cpp lan/HostnetMessages.cpp tests/fuzz/LanWireFuzz.cpp -o "$out/lan_wire_fuzz"
fuzz lan_wire_fuzz tests/fuzz/corpus/lan

# The local-network duel's handling of whole sessions from the other phone: sequences of messages
# through the stream, the checks of this phone's role and turn, and the duel's values after each.
clang++ "${flags[@]}" platform/lan/NetWriter.cpp platform/lan/NetReader.cpp platform/lan/NetMessage.cpp \
  lan/HostnetMessages.cpp lan/HostnetIntake.cpp duel/NetDuelChecks.cpp duel/ReplayRules.cpp duel/HitRules.cpp \
  tests/fuzz/LanSessionFuzz.cpp -o "$out/lan_session_fuzz"
fuzz lan_session_fuzz tests/fuzz/corpus/lan-session

# The online duel's reader of each call the room service carries: lists of values of any kinds.
clang++ "${flags[@]}" tests/fuzz/RoomCallFuzz.cpp -o "$out/room_call_fuzz"
fuzz room_call_fuzz tests/fuzz/corpus/room-call

# The replay reader: files from the data folder or the command line, and the pieces of a networked
# game's traffic in them, as the local-network and room layers read them back. The corpus holds
# recorded games without their check sum, which the target appends.
clang++ "${flags[@]}" -isystem "$out/gen" -Wno-deprecated-declarations "$out/gen/platform/rooms/rooms.pb.cc" \
  platform/replay/ReplayFile.cpp platform/replay/ReplayWriter.cpp platform/core/Log.cpp platform/lan/LanTape.cpp \
  platform/rooms/RoomTape.cpp tests/fuzz/ReplayFileFuzz.cpp -lprotobuf -lpthread -o "$out/replay_file_fuzz"
fuzz replay_file_fuzz tests/fuzz/corpus/replay
