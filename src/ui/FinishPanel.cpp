/*
 * Runs the congratulation banner across the screen each time the panel is shown and passes the
 * next button's press on to the finish manager. The banner's y is read once from the scene and
 * reused for every later sweep.
 */
#include "ui/FinishPanel.h"

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "stages/FinishManager.h"

void FinishPanel::Start() {
    // The game pointer is copied into the handler, so gameManager must be set before Start.
    if (NextButton)
        NextButton->onClick.Subscribe([game = gameManager] {
            if (game && game->finishManager) game->finishManager->PostFinishGameplay();
        });
    ReadCongratsY();
}

// Called from both Start and OnShowPanel, so either may come first; the flag keeps the first y
// read.
void FinishPanel::ReadCongratsY() {
    if (congratsYRead_ || !congrats || !congrats->rectTransform()) return;
    congratsY = congrats->rectTransform()->anchoredPosition().y;
    congratsYRead_ = true;
}

void FinishPanel::OnShowPanel() {
    BaseUIPanel::OnShowPanel();
    ReadCongratsY();
    if (nextButtonRect) nextButtonRect->transform().SetLocalScale(engine::Vec3(0.0f));
    engine::RectTransform* banner = congrats ? congrats->rectTransform() : nullptr;
    if (!banner) return;
    // A sweep left from an earlier show would move the same banner.
    sweep_.Kill();
    engine::WeakRef<engine::RectTransform> target(banner);
    auto get = [target] { return target ? target->anchoredPosition() : engine::Vec2(0.0f); };
    auto set = [target](engine::Vec2 p) {
        if (target) target->SetAnchoredPosition(p);
    };
    // With a canvas 1080 wide, x goes from -1080 to 0, rests, then goes on to 1080: 3.5 s in all.
    banner->SetAnchoredPosition({-backgroundX, congratsY});
    engine::Sequence s = engine::TweenManager::NewSequence();
    s.Append(engine::TweenManager::To(get, set, engine::Vec2(0.0f, congratsY), kMoveDuration)
                 .WithEase(engine::Ease::Linear)
                 .WithGuard(banner->LifeToken()))
        .AppendInterval(kRestDuration)
        .Append(engine::TweenManager::To(get, set, engine::Vec2(backgroundX, congratsY), kMoveDuration)
                    .WithEase(engine::Ease::Linear)
                    .WithGuard(banner->LifeToken()));
    s.WithEase(engine::Ease::Linear).WithGuard(banner->LifeToken());
    sweep_ = s;
}
