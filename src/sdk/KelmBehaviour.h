#pragma once
// Base of the SDK's scene components. The assertion helpers are development
// aids only: in a player build they check nothing and never stop the game.
#include <string_view>

#include "platform/core/Component.h"

namespace Kelm::Components {

class KelmBehaviour : public engine::Component {
public:
    static void Assert(bool /*condition*/, std::string_view /*message*/ = {}) {}
    static void AssertNotNull(const void* /*value*/, std::string_view /*message*/ = {}) {}
    static void EditorAssert(bool /*condition*/, std::string_view /*message*/ = {}) {}
    static void EditorAssertNotNull(const void* /*value*/, std::string_view /*message*/ = {}) {}
};

}  // namespace Kelm::Components
