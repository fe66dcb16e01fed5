/*
 * Fills one map of names to text from JSON files and converts values to numbers when they are
 * asked for. load() merges the shipped file first and the override second, so the override wins on
 * a shared key. mergeFile() reads a bounded number of bytes and hands them to merge(), which
 * checks size, nesting and shape before touching the map, so a rejected file leaves earlier values
 * standing.
 */
#include "platform/core/Configuration.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace tvm {

Configuration Configuration::load(const std::string& shippedPath, const std::string& overridePath) {
    Configuration c;
    c.mergeFile(shippedPath, true);
    if (!overridePath.empty()) c.mergeFile(overridePath, false);
    return c;
}

bool Configuration::mergeFile(const std::string& path, bool mustExist) {
    std::error_code ec;
    // With the error code, a missing path gives false instead of throwing, and a directory is
    // turned away before it is opened.
    const bool regular = std::filesystem::is_regular_file(path, ec);
    std::ifstream in;
    if (regular) in.open(path, std::ios::binary);
    if (!regular || !in) {
        if (mustExist) Log::error("The game's settings file " + path + " cannot be read; services and links stay unset");
        return false;
    }
    // One byte beyond the limit is enough to know the file is too large.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file ends the read early, so the count of bytes read, not the stream's state,
    // gives the real length.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return merge(text, path);
}

bool Configuration::merge(std::string_view jsonText, const std::string& origin) {
    if (jsonText.size() > kMaxFileBytes) {
        Log::error("The settings file " + origin + " is larger than " + std::to_string(kMaxFileBytes / 1024) +
                   " KB; it is ignored");
        return false;
    }
    bool tooDeep = false;
    // Nothing deeper than the limit is kept while parsing, so a deep file costs no memory.
    const nlohmann::json::parser_callback_t depthLimit = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    const auto j = nlohmann::json::parse(jsonText, depthLimit, false);
    // Tested before the shape, because cutting the parse short can also leave a discarded value
    // and would log the wrong reason.
    if (tooDeep) {
        Log::error("The settings file " + origin + " nests deeper than " + std::to_string(kMaxDepth) +
                   " levels; it is ignored");
        return false;
    }
    if (j.is_discarded() || !j.is_object()) {
        Log::error("The settings file " + origin + " is not a JSON object of values; it is ignored");
        return false;
    }
    std::map<std::string, std::string, std::less<>> taken;
    for (auto& [key, value] : j.items()) {
        // Numbers and booleans are kept as their JSON text: 30 becomes "30", and true becomes
        // "true", which number() later refuses. A skipped key keeps its earlier value.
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
    // The whole text must be used up: "12px" parses as 12 but stops at the "p", so the fallback is
    // returned.
    if (ec != std::errc() || p != s.data() + s.size()) {
        Log::warning("The setting \"" + std::string(key) + "\" is not a number: \"" + s + "\"");
        return fallback;
    }
    return v;
}

double Configuration::numberWithin(std::string_view key, double fallback, double lowest, double highest) const {
    const double v = number(key, fallback);
    // Text such as "inf" parses as a number, so finiteness is checked apart from the bounds, which
    // may themselves be infinite.
    if (std::isfinite(v) && v >= lowest && v <= highest) return v;
    std::ostringstream range;
    range << lowest << " to " << highest;
    // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
    std::ostringstream used;
    used << fallback;
    Log::warning("The setting \"" + std::string(key) + "\" must be a number from " + range.str() + "; using " + used.str());
    return fallback;
}

}  // namespace tvm
