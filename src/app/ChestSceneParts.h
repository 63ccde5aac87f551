#pragma once
// The chest room's screen: the prize on display with its shines and stars, the
// row of chests, the key badge and, at the bottom, the card with the key
// (video) button and the way out. Fills a panel made by the screen UI.
namespace engine {
class Scene;
}
class ChestRoomPanel;

void BuildChestRoomPanel(engine::Scene& scene, ChestRoomPanel* panel);
