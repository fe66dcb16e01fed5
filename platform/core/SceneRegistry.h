#pragma once
// Scene builders registered by name; a builder creates a scene's objects and components.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

class Scene;

class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;
    /// Registers (or replaces) the builder of a scene name.
    void add(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
    /// Whether a scene of that name exists.
    bool contains(std::string_view name) const { return builders_.find(name) != builders_.end(); }
    /// The builder of a scene, or null.
    const Builder* find(std::string_view name) const {
        auto it = builders_.find(name);
        return it == builders_.end() ? nullptr : &it->second;
    }
    /// Every registered name, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [n, b] : builders_) out.push_back(n);
        return out;
    }

private:
    std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace tvm
