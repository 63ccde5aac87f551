#pragma once
// The simulated mediation SDK's debugger screen: a panel over the game with
// one line per unit and network; a tap anywhere closes it.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class Scene;

class MediationDebuggerScreen : public Component {
public:
    // Replaces an open screen with the new lines.
    static MediationDebuggerScreen* Show(Scene& scene, const std::vector<std::string>& lines);
    void Close();
};

}  // namespace engine
