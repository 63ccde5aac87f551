#pragma once
// Opens a web address outside the game (the system browser). Only http:// and
// https:// addresses are opened; anything else is refused and logged.
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the address was handed on.
    virtual bool Open(const std::string& url) = 0;
    static bool IsWebAddress(const std::string& url);
};

// Remembers what it was asked to open (headless runs and tests); opens nothing.
class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace engine
