/*
 * Finds the frame objects of one archer once and afterwards switches and places them by list
 * index. Until lookUp has run the lists hold null pointers, which the other methods skip. The
 * three table pointers come from the owner and must be set before placeBow, which dereferences
 * them.
 */
#include "frontend/LessonFigure.h"

#include <cstdio>

#include "platform/core/Scene.h"

namespace tvm {

void LessonFigure::lookUp(Scene& scene, const std::string& prefix) {
    // Object names count from 1 and the list from 0, so bows[0] holds "rope1" after the prefix.
    for (int i = 0; i < BowTables::kDrawFrames; ++i) {
        bows[std::size_t(i)] = scene.find(prefix + "rope" + std::to_string(i + 1));
    }
    for (int k = 0; k < BowTables::kBodyFrames; ++k) {
        const std::string suffix = BowTables::bodySuffix(k);
        body[std::size_t(k)] = scene.find(prefix + suffix);
    }
    hideAll();
}

void LessonFigure::hideAll() const {
    for (int i = 0; i < BowTables::kDrawFrames; ++i) showBow(i, false);
    for (int k = 0; k < BowTables::kBodyFrames; ++k) showBody(k, false);
}

void LessonFigure::showBow(int index, bool on) const {
    if (GameObject* o = bows[std::size_t(index)]) o->setActive(on);
}

void LessonFigure::showBody(int index, bool on) const {
    if (GameObject* o = body[std::size_t(index)]) o->setActive(on);
}

void LessonFigure::placeBow(int index, int bodyFrame) const {
    GameObject* o = bows[std::size_t(index)];
    if (!o) return;
    const auto k = std::size_t(bodyFrame);
    o->transform().setPosition({(*bowX)[k], (*bowY)[k], 0});
    o->transform().setRotation((*bowRotation)[k]);
}

}  // namespace tvm
