/*
 * Turns the number in a pop-up's own text into score, once, as the pop-up starts. It then settles
 * the pop-up under the canvas and leaves a routine to remove it.
 */
#include "archery/hitPointText.h"

#include <charconv>
#include <string>

#include "archery/ArcheryNames.h"
#include "archery/Archery_Collision.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Label.h"

namespace tvm {

void hitPointText::start() {
    Scene& s = scene();
    auto* text = gameObject().getComponent<TextRenderer>();
    int points = 0;
    if (text) {
        const std::string& t = text->text();
        // Text that doesn't begin with a number leaves points at 0, so nothing is added.
        std::from_chars(t.data(), t.data() + t.size(), points);
    }
    GameObject* score = required(ArcheryNames::kScore);
    Archery_Collision::addToScore(score ? score->getComponent<Label>() : nullptr, points);

    if (GameObject* canvas = required(ArcheryNames::kCanvas)) transform().setParent(&canvas->transform(), true);
    transform().setLocalScale({1, 1, 1});
    startRoutine(removeLater());

    GameObject* camera = s.find("Main Camera");
    const Camera* cam = camera ? camera->getComponent<Camera>() : nullptr;
    // The sky is compared once, with exactly opaque black; a later change doesn't recolour this
    // pop-up.
    if (text && cam && cam->backgroundColor == Color{0, 0, 0, 1}) text->setColor(Color{1, 1, 1, 1});
}

Routine hitPointText::removeLater() {
    co_await WaitSeconds{kLifeSec};
    scene().destroy(gameObject());
}

}  // namespace tvm
