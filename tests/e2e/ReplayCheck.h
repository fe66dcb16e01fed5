#pragma once
// Replays read and played back through the built program, and the check that a replay shows the
// game it was recorded from.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/replay/ReplayFile.h"
#include "tests/e2e/GameRun.h"

namespace tvm {

class ReplayCheck {
public:
    /// The replay file at path (a test failure, and an empty file, when it cannot be read).
    static ReplayFile load(const std::string& path);
    /// Plays the replay headless in g and returns the snapshot after its last frame, written as name.
    static nlohmann::json replayed(GameRun& g, const std::string& replayPath, const std::string& name);
    /// The replay shows the same game: every object, the frame, the time and the scene are the
    /// recorded ones, and each setting it holds (those its game started with, and what the game
    /// wrote) has the recorded value.
    static void expectSameGame(const nlohmann::json& recorded, const nlohmann::json& replay);
};

}  // namespace tvm
