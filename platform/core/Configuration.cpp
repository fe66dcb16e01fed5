/*
 * Settings are kept as text whatever their JSON type and turned into numbers only when asked for.
 * Files are merged in turn into one map, so a key in a later file replaces the earlier value and
 * the other keys stay.
 */
#include "platform/core/Configuration.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace tvm {

Configuration Configuration::load(const std::string& shippedPath, const std::string& overridePath) {
    Configuration c;
    c.mergeFile(shippedPath, true);
    // Merged second so that its keys win; it is optional, so its absence isn't logged.
    if (!overridePath.empty()) c.mergeFile(overridePath, false);
    return c;
}

bool Configuration::mergeFile(const std::string& path, bool mustExist) {
    std::ifstream in(path);
    if (!in) {
        if (mustExist) Log::error("The game's settings file " + path + " cannot be read; services and links stay unset");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return merge(ss.str(), path);
}

bool Configuration::merge(std::string_view jsonText, const std::string& origin) {
    // With exceptions turned off, malformed text gives a discarded value that the next check
    // catches.
    const auto j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::error("The settings file " + origin + " is not a JSON object of values; it is ignored");
        return false;
    }
    std::map<std::string, std::string, std::less<>> taken;
    for (auto& [key, value] : j.items()) {
        // Text is stored without its JSON quotes, while 2.5 becomes "2.5" and true becomes "true";
        // number() can read back the former but not the latter.
        if (value.is_string())
            taken[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            taken[key] = value.dump();
        else
            Log::warning("The settings file " + origin + ": \"" + key + "\" is neither text nor a number; ignored");
    }
    for (auto& [k, v] : taken) values_[k] = v;
    Log::info("Settings read from " + origin + " (" + std::to_string(taken.size()) + " values)");
    return true;
}

std::string Configuration::text(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

double Configuration::number(std::string_view key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    double v = 0;
    const std::string& s = it->second;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed: "12px" parses as 12 but stops at "p", so the fallback is
    // returned, as it is for an empty text.
    if (ec != std::errc() || p != s.data() + s.size()) {
        Log::warning("The setting \"" + std::string(key) + "\" is not a number: \"" + s + "\"");
        return fallback;
    }
    return v;
}

}  // namespace tvm
