#pragma once
// The SDK's information toast: a short message across the middle of the
// screen that fades in (0.4 s), stays (1.0 s) and fades out (0.6 s), on real
// time. A new message starts the curve again.
#include <string>

#include "platform/core/Component.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace Kelm::Components {

class InfoDialogPanel : public engine::Component {
public:
    static constexpr float ShowMessageFadeInDuration = 0.4f;
    static constexpr float ShowMessageStayDuration = 1.0f;
    static constexpr float ShowMessageFadeOutDuration = 0.6f;

    // The pop-up template: its own canvas above everything, the toast panel and its text.
    static engine::GameObject* BuildTemplate(engine::Scene& scene);

    engine::CanvasGroup* infoMessagePanel = nullptr;
    engine::Text* infoMessageText = nullptr;

    bool IsInitialized() const { return initialized_; }
    float ShowMessageTime() const { return _showMessageTime; }

    void Awake() override;
    void Initialize();
    void ShowInfoMessage(const std::string& message);
    void Update() override;

    // Alpha of the toast t seconds after a message was shown.
    static float AlphaAt(float t);

private:
    bool initialized_ = false;
    float _showMessageTime = -1.0f;
};

}  // namespace Kelm::Components
