#pragma once
namespace engine {
class Scene;
}
class StorePanel;

// The store's screen: tabs, one pager per store, the page caption, the random
// unlock and free-coins buttons, the input blocker and "Card/CloseButton".
void BuildStorePanel(engine::Scene& scene, StorePanel* panel);
