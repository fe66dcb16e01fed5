#pragma once
// Colours in snapshots: [r, g, b, a], each 0..1.

#include <nlohmann/json.hpp>

#include "platform/core/Color.h"

namespace tvm {

/// The colour as a snapshot array.
inline nlohmann::json colorJson(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace tvm
