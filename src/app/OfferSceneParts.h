#pragma once
// The offer screen of the game scene: the offer, sold and order cards, the
// buttons of a sale, the spray-can progress bar and the earned can. It fills
// the canvas's offer panel (made here when the canvas has none) and ties it to
// the game manager's offer generator. Build it after the screen UI.
namespace engine {
class Scene;
}

void BuildOfferSceneParts(engine::Scene& scene);
