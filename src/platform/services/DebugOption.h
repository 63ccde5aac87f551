#pragma once
// One entry of the debug console: a button, a switch, a number or a text,
// each reading and writing the game's own state through the functions given.
#include <functional>
#include <limits>
#include <string>

namespace engine {

enum class DebugOptionKind { Button, Toggle, Number, Text };

struct DebugOption {
    std::string name;      // unique within its container; what the console shows
    std::string category;  // may be empty
    DebugOptionKind kind = DebugOptionKind::Button;

    std::function<void()> press;  // Button

    std::function<bool()> getToggle;  // Toggle
    std::function<void(bool)> setToggle;

    std::function<double()> getNumber;  // Number
    std::function<void(double)> setNumber;
    double minimum = -std::numeric_limits<double>::infinity();  // the console clamps to these
    double maximum = std::numeric_limits<double>::infinity();

    std::function<std::string()> getText;  // Text
    std::function<void(const std::string&)> setText;  // may be null: read-only

    static DebugOption Button(std::string name, std::function<void()> press, std::string category = "");
    static DebugOption Toggle(std::string name, std::function<bool()> get, std::function<void(bool)> set,
                              std::string category = "");
    static DebugOption Number(std::string name, std::function<double()> get, std::function<void(double)> set,
                              std::string category = "");
    static DebugOption Text(std::string name, std::function<std::string()> get,
                            std::function<void(const std::string&)> set = nullptr, std::string category = "");
};

}  // namespace engine
