#pragma once
// Brings the SDK up before the first scene is built: the debug console's
// service is the one the app installed (DebugConsoleService::Current), and
// the SDK object is created, which runs its start-up. The other SDK
// singletons appear on first use.
namespace Kelm::Core {

class AutoInitialize {
public:
    static void OnLoadBeforeScene();
};

}  // namespace Kelm::Core
