#pragma once
// The named operations a component offers to buttons and scripts (its button handlers).

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvm {

class Operations {
public:
    /// Declares an operation under its documented name.
    void add(std::string name, std::function<void()> run) { ops_.emplace_back(std::move(name), std::move(run)); }
    /// The operation of that name, or null.
    const std::function<void()>* find(std::string_view name) const {
        for (auto& [n, f] : ops_)
            if (n == name) return &f;
        return nullptr;
    }
    /// Every declared name, in declaration order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [n, f] : ops_) out.push_back(n);
        return out;
    }

private:
    std::vector<std::pair<std::string, std::function<void()>>> ops_;
};

}  // namespace tvm
