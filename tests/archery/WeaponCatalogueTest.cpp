// Every row of the weapon catalogue becomes a whole weapon in the built game: a template with its
// behaviour, an icon that releases it, its icon's art, its sound, its name in the store and a kept
// level with a first-launch value. A row that misses any of them fails here by its number.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "archery/ArcheryWeapon.h"
#include "archery/WeaponCatalogue.h"
#include "archery/Weapon_fly.h"
#include "frontend/StoredSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/archery/ArcheryFixture.h"

using namespace tvm;

namespace {

bool built(const std::string& file) { return std::filesystem::is_regular_file(std::string(TVM_ASSET_DIR) + file); }

const StoredSettings::Key* keptKey(const std::string& name) {
    for (const StoredSettings::Key& k : StoredSettings::keys())
        if (k.name == name) return &k;
    return nullptr;
}

class CatalogueWeapons : public ArcheryFixture {};

}  // namespace

TEST_F(CatalogueWeapons, EachRowIsAWholeWeaponInTheGame) {
    load();
    std::set<std::string> storeNames, templates;
    for (const WeaponCatalogue::Weapon& w : WeaponCatalogue::kWeapons) {
        SCOPED_TRACE("weapon " + std::to_string(w.number));
        const int index = w.number - 1;

        // Its icon in the river, with its art, releasing its own template and behaviour.
        GameObject* icon = find("weapon" + std::to_string(index));
        ASSERT_NE(icon, nullptr);
        const auto* picture = icon->getComponent<SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image(), WeaponCatalogue::icon(w.number));
        EXPECT_TRUE(built("/images/" + WeaponCatalogue::icon(w.number) + ".png"));
        const auto* fly = icon->getComponent<Weapon_fly>();
        ASSERT_NE(fly, nullptr);
        EXPECT_EQ(fly->weaponIndex, index);
        ASSERT_GT(fly->weapons.size(), std::size_t(index));
        const GameObject* weapon = fly->weapons[std::size_t(index)];
        ASSERT_NE(weapon, nullptr);
        EXPECT_NE(weapon->getComponent<ArcheryWeapon>(), nullptr) << weapon->name();
        EXPECT_TRUE(templates.insert(weapon->name()).second) << weapon->name() << " stands for two rows";

        // Its sound, when it has one, in the scene and built.
        if (*w.soundObject) {
            GameObject* object = find(w.soundObject);
            ASSERT_NE(object, nullptr) << w.soundObject;
            const auto* source = object->getComponent<AudioSource>();
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->clip, w.soundClip);
            EXPECT_TRUE(built("/sounds/" + std::string(w.soundClip) + ".wav")) << w.soundClip;
        }

        // Its name in the store, and the level a new player starts with, kept between runs.
        EXPECT_FALSE(std::string(w.storeName).empty());
        EXPECT_TRUE(storeNames.insert(w.storeName).second) << w.storeName << " names two weapons";
        const StoredSettings::Key* key = keptKey(WeaponCatalogue::levelKey(w.number));
        ASSERT_NE(key, nullptr) << "its level is not kept";
        EXPECT_EQ(key->firstLaunch, w.defaultLevel);
        EXPECT_EQ(key->resetDefault, w.defaultLevel);
        EXPECT_GE(w.defaultLevel, 0);
        EXPECT_LE(w.defaultLevel, 5);
    }
}
