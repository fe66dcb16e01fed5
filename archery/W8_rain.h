#pragma once
// Rain: under a grey sky, killing drops and harmless ones fall from the top; a drop that reaches
// the trigger area over the water turns harmless and is removed as it leaves it. Lightning
// flashes now and then. The sky and the silence come back when the weapon ends.

#include "archery/ArcheryWeapon.h"
#include "platform/core/Color.h"
#include "platform/core/Routine.h"

namespace tvm {

class Camera;

class W8_rain : public ArcheryWeapon {
    TVM_COMPONENT(W8_rain)
public:
    /// Seconds between killing drops and between harmless ones, set from the level.
    double frequency = 2;
    double freq_untag_drop = 21;
    /// The killing drops' scale range and every drop's gravity scale, set from the level.
    double scaleRange1 = 1.5;
    double scaleRange2 = 2;
    double dropGravity = 0.5;
    double dropTimer = 0;
    double falseDropTimer = 0;
    double bgTimer = 0;
    double bgChange_time = 1;
    /// Seconds since start.
    double rainTimer = 0;
    /// The drop template (tagged "RainDrop", with a rigid body); found in the weapon's tree.
    GameObject* rainDrop = nullptr;
    /// The container the drops fall in; made at start, removed with its drops at the end.
    GameObject* allDrops = nullptr;
    /// The scene's camera, supplied by the scene, and the sky colour it is given back.
    Camera* cam = nullptr;
    Color camColor;
    AudioSource* Sound_rain = nullptr;
    AudioSource* Sound_lightning = nullptr;

    /// Makes the weapon's hidden template under group, the scene's "Weapons".
    static GameObject& buildTemplate(Scene& scene, GameObject& group, Camera& camera);

    void start() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;
    void describe(nlohmann::json& out) const override;

private:
    Routine flash();
    void drop(const std::string& tag, float scale);
    void sky(const Color& c);
};

}  // namespace tvm
