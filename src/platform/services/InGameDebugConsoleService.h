#pragma once
// The debug console the game ships with: the option lookups of the scripted
// console, plus what a tester types on the command line ("NAME=VALUE") and a
// plain listing of every option with its value. Its screen is the
// DebugConsoleOverlay component, which opens it with F1 or a three-finger tap.
#include <string>
#include <vector>

#include "platform/services/ScriptedDebugConsoleService.h"

namespace engine {

class InGameDebugConsoleService : public ScriptedDebugConsoleService {
public:
    // "NAME=VALUE": a switch takes true/false/on/off/1/0, a number any decimal,
    // a text anything; a button is pressed ("NAME" or "NAME=" with any value).
    // False with the reason in `error` for an unknown name or a bad value.
    bool Assign(const std::string& assignment, std::string& error);

    // One line per option: "[Category] Name = value" ("(button)" for buttons).
    std::vector<std::string> Listing() const;
    // The value part of one option's line.
    static std::string ValueText(const DebugOption& option);
};

}  // namespace engine
