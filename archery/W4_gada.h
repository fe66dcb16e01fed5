#pragma once
// The maces: one to three maces hang above the river. The weapon's trigger area counts the devils
// that enter it; at set counts of every cycle a mace that follows no devil takes that devil, slides
// over to it, winds up as the devil rises towards it and strikes when it is close, killing with its
// head while it strikes.

#include <array>

#include "archery/ArcheryWeapon.h"

namespace tvm {

class W4_gada : public ArcheryWeapon {
    TVM_COMPONENT(W4_gada)
public:
    /// A mace stands this far left of the devil it follows (its head reaches over it).
    static constexpr double kReach = 2.7;
    /// Heights above the devil of the wind-up, and below which it strikes, world units.
    static constexpr double kWindUpGap = 1.5, kStrikeGap = 0.2;
    /// The mace's turn limits, and its wind-up and strike rates, degrees and degrees per second.
    static constexpr float kMaxTurn = 120, kWindUpDegPerSec = 100, kStrikeDegPerSec = 1000;

    /// Maces used and devils per cycle, set from the level.
    int unlockedGada = 1;
    int interval = 4;
    /// Devils counted in the current cycle.
    int devilNo = 0;
    /// Sideways speed of a mace, units per second.
    double speed = 10;
    /// Per mace: the devil it follows (null: none), where it came from and where it goes.
    std::array<GameObject*, 3> devilTOkill{};
    std::array<double, 3> lastX{};
    std::array<double, 3> destinationX{};
    /// Seconds since start.
    double gadaTimer = 0;
    /// The three maces; supplied by the scene. Each has a box collider at its head.
    std::array<GameObject*, 3> gada{};
    AudioSource* Sound_gada = nullptr;

    /// The mace that takes the devil counted as number count of a cycle of interval, or -1.
    static int maceFor(int interval, int count);

    /// Makes the weapon's hidden template under group, the scene's "Weapons".
    static GameObject& buildTemplate(Scene& scene, GameObject& group, Camera& camera);

    void start() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;
    void onCopied(const CopyMap& map) override;
    void describe(nlohmann::json& out) const override;

private:
    bool inPlay(const GameObject* devil) const;
    void rest(GameObject& mace);
};

}  // namespace tvm
