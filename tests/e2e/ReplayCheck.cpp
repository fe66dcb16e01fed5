/*
 * Loads a replay, plays it through the built program and compares the resulting snapshot with a
 * recorded one. The replay is loaded before it is played because its frame count decides when the
 * snapshot is dumped. Problems are reported as failures of the running test, not thrown.
 */
#include "tests/e2e/ReplayCheck.h"

#include <gtest/gtest.h>

#include <optional>

namespace tvm {

ReplayFile ReplayCheck::load(const std::string& path) {
    std::string why;
    std::optional<ReplayFile> f = ReplayFile::load(path, why);
    if (!f) ADD_FAILURE() << path << ": " << why;
    return f.value_or(ReplayFile{});
}

nlohmann::json ReplayCheck::replayed(GameRun& g, const std::string& replayPath, const std::string& name) {
    const ReplayFile f = load(replayPath);
    const int code = g.headless("at " + std::to_string(f.frames) + " dump " + g.file(name) + "\n",
                                "--replay '" + replayPath + "'");
    EXPECT_EQ(code, 0) << g.output();
    return g.snapshot(name);
}

void ReplayCheck::expectSameGame(const nlohmann::json& recorded, const nlohmann::json& replay) {
    ASSERT_FALSE(recorded.is_null());
    ASSERT_FALSE(replay.is_null());
    for (const char* key : {"frame", "time", "scene"}) EXPECT_EQ(replay[key], recorded[key]) << key;
    // Only the replay's settings are walked, so one found only in the recording passes; one
    // missing from the recording compares as null.
    for (const auto& [key, value] : replay["settings"].items())
        EXPECT_EQ(value, recorded["settings"].value(key, nlohmann::json())) << "setting " << key;
    // Equal sizes are required first because the loop indexes both lists by position.
    ASSERT_EQ(replay["objects"].size(), recorded["objects"].size());
    for (std::size_t i = 0; i < recorded["objects"].size(); ++i) {
        const nlohmann::json& a = recorded["objects"][i];
        const nlohmann::json& b = replay["objects"][i];
        if (a != b) {
            ADD_FAILURE() << "object " << a.value("path", "?") << " differs:\nrecorded " << a.dump() << "\nreplayed "
                          << b.dump();
            return;
        }
    }
}

}  // namespace tvm
