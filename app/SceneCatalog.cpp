#include "app/SceneCatalog.h"

#include "app/OnlineScenes.h"
#include "archery/ArcheryScene.h"
#include "archery/ArcheryScenes.h"
#include "archery/WeaponCatalogue.h"
#include "duel/DuelScenes.h"
#include "duel/TovinVsMurakScene.h"
#include "frontend/FrontendScenes.h"
#include "frontend/StoredSettings.h"
#include "lan/HostnetScenes.h"
#include "lan/TvM_HostnetScene.h"
#include "online/TvM_RoomnetScene.h"

namespace tvm {

void SceneCatalog::registerAll(SceneRegistry& registry) {
    FrontendScenes::registerAll(registry);
    DuelScenes::registerAll(registry);
    HostnetScenes::registerAll(registry);
    OnlineScenes::registerAll(registry);
    ArcheryScenes::registerAll(registry);
}

ReplayRecorder::Games SceneCatalog::recordedGames() {
    // The rate-the-game panel on the game-over menu depends on these two.
    const std::vector<std::string> common = {"Current_scene", "isSoundOn", "myCoin", "isRated", "isAlreadyOpen"};
    std::vector<std::string> duel = common;
    duel.insert(duel.end(), {"isWindOn", "isForBeginner", "isDoublePlayer"});
    std::vector<std::string> archery = common;
    archery.insert(archery.end(), {"Free_devil", "Arch_highScore"});
    for (const WeaponCatalogue::Weapon& w : WeaponCatalogue::kWeapons) archery.push_back(WeaponCatalogue::levelKey(w.number));
    // The networked duels keep the player's settings only (a new one comes back with its reset
    // default): each of them starts their game.
    std::vector<std::string> networked;
    for (const StoredSettings::Key& k : StoredSettings::keys()) networked.emplace_back(k.name);
    return {{TovinVsMurakScene::kName, duel},
            {ArcheryScene::kName, archery},
            {TvM_HostnetScene::kName, networked},
            {TvM_RoomnetScene::kName, networked}};
}

}  // namespace tvm
