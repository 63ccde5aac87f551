#pragma once
// The paint stage's panel and the colour shop, built in code: the layer strip
// along the top, the palette strip along the bottom with the templates its
// contents are made from on every show, the refill popup and marker, and the
// shop's card with its scrolled list of palette rows. Each fills a panel made
// by the screen UI.
namespace engine {
class Scene;
}
class ColorShopPanel;
class PaintPanel;
class UIManager;

// ui: the screen flow the panel's colour shop button opens the shop through.
void BuildPaintPanel(engine::Scene& scene, PaintPanel* panel, UIManager* ui);
void BuildColorShop(engine::Scene& scene, ColorShopPanel* panel);
