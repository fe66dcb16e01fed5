// Look-ups, copies of templates, transforms and re-parenting.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace tvm;

namespace {

// A component with a plain value, a pointer into its own tree and a wake counter, the three things
// a copy has to treat differently.
class Marker : public Component {
    TVM_COMPONENT(Marker)
public:
    int value = 0;
    GameObject* partner = nullptr;  // points into the same tree; a copy must point at its own
    int awakes = 0;
    void awake() override { ++awakes; }
    // The map leads from originals to their copies. A partner outside the copied tree, or none at
    // all, is not in the map and stays as it was.
    void onCopied(const CopyMap& map) override {
        if (auto it = map.find(partner); it != map.end()) partner = it->second;
    }
    void describe(nlohmann::json&) const override {}
};

struct SceneFixture : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    void SetUp() override {
        // The same child name exists under a shown root and under a hidden one, so look-ups have
        // to tell them apart by path and by visibility.
        engine.scenes().add("S", [](Scene& s) {
            GameObject& panel = s.createObject("Panel");
            GameObject& child = s.createObject("Child", &panel);
            s.createObject("Leaf", &child).setTag("Stone");
            GameObject& other = s.createObject("Other");
            s.createObject("Child", &other);  // same name elsewhere
            other.setActive(false);
        });
        engine.loadSceneNow("S");
        scene = &engine.scene();
    }
};

}  // namespace

TEST_F(SceneFixture, LooksUpByNameByPathAndByTag) {
    struct Case {
        const char* query;
        const char* expectedPath;  // nullptr: no match
    };
    // A bare name matches at any depth, as Leaf does. A path must begin at a root and name each
    // level: Child/Leaf lacks the root, Panel/Leaf skips a level, and Panel/ ends in an empty
    // name, so none of them match.
    const Case cases[] = {
        {"Panel", "Panel"},           {"Panel/Child", "Panel/Child"}, {"Panel/Child/Leaf", "Panel/Child/Leaf"},
        {"Other/Child", "Other/Child"}, {"Leaf", "Panel/Child/Leaf"}, {"Child/Leaf", nullptr},
        {"Panel/Leaf", nullptr},      {"Nothing", nullptr},           {"Panel/", nullptr},
    };
    for (const Case& c : cases) {
        GameObject* hit = scene->find(c.query);
        if (!c.expectedPath)
            EXPECT_EQ(hit, nullptr) << c.query;
        else {
            ASSERT_NE(hit, nullptr) << c.query;
            EXPECT_EQ(hit->path(), c.expectedPath) << c.query;
        }
    }
    EXPECT_EQ(scene->findWithTag("Stone")->name(), "Leaf");
    // Being hidden does not keep an object from being found. The child's own switch is still on;
    // its parent is what hides it.
    EXPECT_FALSE(scene->find("Other/Child")->activeInHierarchy());
    EXPECT_TRUE(scene->find("Other/Child")->activeSelf());
}

TEST_F(SceneFixture, FindsTheScenesComponentOfAKindPreferringShownOnes) {
    Marker& hidden = scene->find("Other/Child")->addComponent<Marker>();
    // With no shown component of the kind, the hidden one is returned rather than nothing.
    EXPECT_EQ(scene->findComponent<Marker>(), &hidden);
    Marker& shown = scene->find("Leaf")->addComponent<Marker>();
    EXPECT_EQ(scene->findComponent<Marker>(), &shown);
    // The plural form counts hidden components too.
    EXPECT_EQ(scene->findComponents<Marker>().size(), 2u);
}

TEST_F(SceneFixture, CopiesATemplateTreeWithItsComponents) {
    GameObject& tmpl = *scene->find("Panel");
    tmpl.transform().setLocalPosition({2, 3, 0});
    Marker& m = scene->find("Panel/Child")->addComponent<Marker>();
    m.value = 7;
    // Points at an object inside the tree being copied, so onCopied() has a reference to redirect.
    m.partner = scene->find("Leaf");
    GameObject& devil = scene->createObject("devil5");

    GameObject& copy = scene->instantiate(tmpl);
    EXPECT_EQ(copy.name(), "Panel (copy)");
    EXPECT_EQ(scene->instantiate(devil).name(), "devil5 (copy)");
    EXPECT_EQ(std::string("devil5 (copy)").size(), 13u);
    ASSERT_NE(copy.findChild("Child/Leaf"), nullptr) << "children keep their own names";
    EXPECT_EQ(copy.findChild("Child/Leaf")->tag(), "Stone");
    EXPECT_EQ(copy.transform().position(), (Vec3{2, 3, 0}));
    Marker* cm = copy.findChild("Child")->getComponent<Marker>();
    ASSERT_NE(cm, nullptr);
    EXPECT_NE(cm, &m);
    EXPECT_EQ(cm->value, 7);
    EXPECT_EQ(cm->partner, copy.findChild("Child/Leaf")) << "references inside the tree follow the copy";
    // The original woke once when it was added, so the copy begins with 1 and its own waking makes
    // it 2.
    EXPECT_EQ(cm->awakes, m.awakes + 1) << "a copy wakes like any new object (its counter was copied too)";
    EXPECT_EQ(m.awakes, 1);
}

TEST_F(SceneFixture, TransformsComposeAndReparentingKeepsTheWorldPlacement) {
    GameObject& parent = *scene->find("Panel");
    GameObject& child = *scene->find("Panel/Child");
    parent.transform().setLocalPosition({1, 1, 0});
    parent.transform().setLocalRotation(90);
    parent.transform().setLocalScale({2, 2, 1});
    child.transform().setLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then the offset: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2), and moves by (1, 1) to (1, 3).
    Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    child.transform().setLocalRotation(10);
    // Rotations add up along the chain: 90 from the parent and 10 of its own.
    EXPECT_FLOAT_EQ(child.transform().rotation(), 100);

    GameObject& other = *scene->find("Other");
    other.transform().setLocalPosition({-4, 0, 0});
    // The true argument keeps the world placement, so the local values must be worked out anew.
    // Other sits at x = -4 with no turn or scaling, so the child's local x becomes 1 + 4 = 5 and
    // its local scale has to take over the old parent's 2.
    child.transform().setParent(&other.transform(), true);
    p = child.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_NEAR(child.transform().rotation(), 100, 1e-4);
    EXPECT_NEAR(child.transform().lossyScale().x, 2, 1e-5);
    EXPECT_EQ(child.path(), "Other/Child");
    EXPECT_FALSE(child.activeInHierarchy()) << "Other is hidden";

    // Sets the world position, so the parent's offset is taken out again: 5 - (-4) = 9.
    child.transform().setPosition({5, 5, 0});
    EXPECT_NEAR(child.transform().localPosition().x, 9, 1e-5);
}
