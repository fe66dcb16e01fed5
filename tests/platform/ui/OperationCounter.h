#pragma once
// A component offering named operations that count their calls and note which button the
// interface had selected at the time, as the store reads it.

#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace tvm {

class OperationCounter : public Component {
    TVM_COMPONENT(OperationCounter)
public:
    OperationCounter(std::vector<std::string> names, UiSystem* ui) : names_(std::move(names)), ui_(ui) {}

    std::map<std::string, int> calls;
    std::vector<std::string> selectedAtCall;  // the selected button's object name at each call

    int total() const {
        int n = 0;
        for (auto& [name, count] : calls) n += count;
        return n;
    }
    void declareOperations(Operations& ops) override {
        for (const std::string& name : names_)
            ops.add(name, [this, name] {
                ++calls[name];
                Button* b = ui_ ? ui_->currentSelected() : nullptr;
                selectedAtCall.push_back(b ? b->gameObject().name() : "");
            });
    }

private:
    std::vector<std::string> names_;
    UiSystem* ui_;
};

}  // namespace tvm
