#pragma once
// How the game's components reach the advertising services and the values supplied with the
// build; both may be absent (tests, a build without advertising), which reads as "no
// advertisement ever loaded" and "no value set".

#include <string>

namespace tvm {

class AdProvider;
class Configuration;
class Engine;

class AdServices {
public:
    /// The advertising provider, or one that never loads anything.
    static AdProvider& provider(Engine& engine);
    /// The values supplied with the build (empty when none were given).
    static const Configuration& configuration(Engine& engine);
    /// Starts the second service with the game's id and activates the game-services platform.
    static void startVideoService(Engine& engine, const std::string& gameId, bool testMode);
    /// Shows the second service's video only when it has one ready; returns at once either way.
    static void showVideoIfReady(Engine& engine);
};

}  // namespace tvm
