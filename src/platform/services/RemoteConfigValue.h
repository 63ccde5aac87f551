#pragma once
// One remote-configuration value: always held as text, read as the type the
// caller wants. Typed reads that do not fit give nothing rather than a guess.
#include <optional>
#include <string>

namespace engine {

enum class RemoteConfigValueSource {
    Static = 0,   // no default and no remote value: empty text
    Default = 1,  // the default registered by the game
    Remote = 2,   // an activated remote value
};

class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, RemoteConfigValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    // A decimal integer (blanks around it and one sign allowed) within 64 bits; else nothing.
    std::optional<long long> LongValue() const;
    // A decimal number; else nothing.
    std::optional<double> DoubleValue() const;
    RemoteConfigValueSource Source() const { return source_; }

private:
    std::string text_;
    RemoteConfigValueSource source_ = RemoteConfigValueSource::Static;
};

}  // namespace engine
