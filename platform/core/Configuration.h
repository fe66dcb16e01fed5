#pragma once
// Values supplied with the build rather than written in code (service identities, links,
// timings): a JSON object shipped in the assets, which a file of the same form in the user's
// data folder may override key by key.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace tvm {

class Configuration {
public:
    /// The largest settings file read; a larger one is ignored (logged).
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    /// How deep objects and lists may nest in a settings file; a deeper file is ignored (logged).
    static constexpr int kMaxDepth = 8;

    /// Reads the shipped file, then the override (either may be missing: logged, never fatal).
    static Configuration load(const std::string& shippedPath, const std::string& overridePath);
    /// Takes values from JSON text; returns false (values unchanged, reason logged) when malformed,
    /// larger than kMaxFileBytes or nested deeper than kMaxDepth.
    bool merge(std::string_view jsonText, const std::string& origin);

    /// The text value of a key, or fallback when absent.
    std::string text(std::string_view key, std::string_view fallback = {}) const;
    /// The numeric value of a key, or fallback when absent or not a number.
    double number(std::string_view key, double fallback) const;
    /// The numeric value of a key when it is a finite number from lowest to highest; else (when
    /// present) fallback, with a warning naming the range.
    double numberWithin(std::string_view key, double fallback, double lowest, double highest) const;
    /// Sets a value (tests and command-line overrides).
    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    /// Every key and its value as text.
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

private:
    bool mergeFile(const std::string& path, bool mustExist);
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace tvm
