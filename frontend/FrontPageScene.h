#pragma once

namespace tvm {

class Scene;

/// Builds the scene "FrontPage": the menus, the stores' panels, the lessons and their figures.
class FrontPageScene {
public:
    static void build(Scene& scene);
};

}  // namespace tvm
