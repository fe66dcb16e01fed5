#pragma once
// The phone's role and its discovery: the first-player button hosts (this phone plays Tovin) and
// announces it on the local network, the second-player button listens (this phone plays Murak)
// and connects to the first host it hears. A phone takes one role per visit of the scene.

#include <string>

#include "platform/lan/NetworkDiscovery.h"

namespace tvm {

class AudioSource;
class myHostnetScript;
class NetworkManager;

class netDiscovery : public NetworkDiscovery {
    TVM_COMPONENT_UNIQUE(netDiscovery)
public:
    static constexpr const char* kNotStarted = "notStartedYet";
    static constexpr const char* kFirstPlayer = "1stPlayer";
    static constexpr const char* kSecondPlayer = "2ndPlayer";

    /// "notStartedYet", "1stPlayer" (hosts, plays Tovin) or "2ndPlayer" (joins, plays Murak).
    std::string playerName = kNotStarted;
    myHostnetScript* hostnetStarterScript = nullptr;
    AudioSource* Sound_click = nullptr;

    void start() override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& out) const override;

    /// The first-player button.
    void onStartServerButtonClick();
    /// The second-player button.
    void onClientButtonClick();
    /// A host was heard: connect to it unless this phone is already connected or hosting.
    void onReceivedBroadcast(const std::string& fromAddress, const std::string& data) override;

    /// Whether this phone hosts (plays Tovin) or joined (plays Murak).
    bool isFirstPlayer() const { return playerName == kFirstPlayer; }
    bool isSecondPlayer() const { return playerName == kSecondPlayer; }
    /// The scene's network manager, or null.
    NetworkManager* networkManager() const;

private:
    void click();
    bool nameMissing();
};

}  // namespace tvm
