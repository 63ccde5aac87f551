#pragma once
// The social SDK: initialised once (the answer comes on the main thread some
// frames later), then told each time the app becomes active.
#include <functional>

namespace engine {

class SocialService {
public:
    virtual ~SocialService() = default;

    // Whether app events may be used only in the limited way.
    virtual void SetLimitEventUsage(bool limited) = 0;
    // onDone runs once when initialisation has finished, whether or not it worked;
    // IsInitialized() tells which.
    virtual void Init(std::function<void()> onDone) = 0;
    virtual bool IsInitialized() const = 0;
    // The app-activation event.
    virtual void ActivateApp() = 0;
};

}  // namespace engine
