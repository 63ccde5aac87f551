/*
 * Each drawn frame is boiled down to a key built from the game state and the topmost panel, and a
 * changed key opens a pending shot. While one is pending, AfterFrame grabs the pixels and draw
 * list, compares digests of the scene with those of the frame before, and hands the picture to
 * Save once it is still or its time is up. The last* fields hold the newest frame of the pending
 * screen, so a screen that is left early can still be written afterwards. AfterFrame and Finish
 * must run while the frame they are told about is the one grab_ and drawn_ return.
 */
#include "app/StateShots.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/DrawListJson.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "stages/ScrapeManager.h"
#include "game/BaseUIPanel.h"

namespace burl {
namespace {

constexpr float kHalfScraped = 0.5f;
constexpr float kScreenCover = 0.9f;  // share of its canvas a layer covers to count as a screen

struct Top {
    std::string name;
    int sortingOrder = 0;
    bool found = false;
};

// Walks depth first, a parent before its children and siblings in order, so of two matching layers
// with equal sorting order the one visited later wins. The group effect and the size are passed by
// value: what one branch multiplies in never reaches its siblings.
void Visit(engine::GameObject* o, engine::CanvasGroup::Effect group, engine::Vec2 parentSize, float canvasArea,
           int sortingOrder, Top& top) {
    if (!o->activeSelf() || o->IsDestroyPending()) return;
    group = engine::CanvasGroup::Apply(o, group);
    if (group.alpha <= 0.0f) return;  // nothing below is drawn
    engine::Vec2 size = parentSize;
    if (auto* rt = o->GetComponent<engine::RectTransform>()) size = rt->RectForParentSize(parentSize).size();
    // A screen is a panel in view (panels show and hide by their canvas group), or another layer
    // over the whole canvas with its own backdrop (the loading overlay, the SDK's windows);
    // effects that fly over everything are neither.
    const bool screen = o->GetComponent<BaseUIPanel>() || o->GetComponent<engine::Graphic>();
    // On a 1920 x 1080 canvas the area to reach is 0.9 * 2073600 = 1866240, so a 1920 x 1000 layer
    // counts and a 1920 x 900 one does not. An alpha of exactly 0.5 is not enough.
    if (screen && o->GetComponent<engine::CanvasGroup>() && group.alpha > 0.5f && group.blocksRaycasts &&
        size.x * size.y >= kScreenCover * canvasArea && (!top.found || sortingOrder >= top.sortingOrder)) {
        top.name = o->name();
        top.sortingOrder = sortingOrder;
        top.found = true;
    }
    auto& t = o->transform();
    for (int i = 0; i < t.childCount(); ++i)
        Visit(t.GetChild(i)->gameObject(), group, size, canvasArea, sortingOrder, top);
}

// Marks what moved since the frame before: widgets are matched by path and
// by their turn among widgets of the same path (pooled effects share a path).
void MarkMoving(engine::DrawList& now, const engine::DrawList& before) {
    // Holds pointers into before.widgets, so that list must stay alive and unchanged until the
    // loop below is done.
    std::map<std::string, std::vector<const engine::DrawnWidget*>> earlier;
    for (const engine::DrawnWidget& w : before.widgets) earlier[w.path].push_back(&w);
    std::map<std::string, std::size_t> turn;
    for (engine::DrawnWidget& w : now.widgets) {
        // The turn is counted even when no partner is found, which keeps later widgets of the path
        // in step: the third one is compared with the third one of the earlier frame. A widget
        // without a partner keeps its flag as it was.
        const std::size_t i = turn[w.path]++;
        auto it = earlier.find(w.path);
        if (it == earlier.end() || i >= it->second.size()) continue;
        const engine::PixelRect& was = it->second[i]->rect;
        w.moving = std::fabs(was.x - w.rect.x) > 0.5f || std::fabs(was.y - w.rect.y) > 0.5f ||
                   std::fabs(was.w - w.rect.w) > 0.5f || std::fabs(was.h - w.rect.h) > 0.5f;
    }
}

// File names keep to letters, digits and '-'.
std::string Clean(const std::string& s) {
    std::string out;
    // The cast is needed because isalnum is undefined for negative char values. Underscores become
    // '-' too, which leaves '_' free to separate the parts of a file name.
    for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '-';
    return out;
}

}  // namespace

StateShots::StateShots(std::string folder, Grab grab, Write write, Drawn drawn)
    : folder_(std::move(folder)), grab_(std::move(grab)), write_(std::move(write)), drawn_(std::move(drawn)) {
    // With the error code the call reports a failure instead of throwing, so the run goes on
    // without the folder.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) engine::Log::Error("Screenshot folder " + folder_ + " cannot be made: " + ec.message());
}

std::string StateShots::StateKey(engine::Scene& scene) {
    GameManager* game = scene.FindObjectOfType<GameManager>();
    if (!game) return "None";
    GameState state = game->CurrentGameState();
    std::string key = GameStateName(state);
    // The value is compared as a fraction, with 0.5 itself counting as half. The suffix changes
    // the key, and that alone makes AfterFrame start another shot within the same state.
    if (state == GameState::Scrape && game->scrapeManager && game->scrapeManager->PaintPercentage() >= kHalfScraped)
        key += "-half";
    return key;
}

std::string StateShots::TopPanel(engine::Scene& scene) {
    Top top;
    for (engine::Canvas* c : scene.FindObjectsOfType<engine::Canvas>()) {
        if (!c->enabled() || !c->isRootCanvas()) continue;
        engine::GameObject* o = c->gameObject();
        auto* rt = o->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        engine::Vec2 size = rt->rect().size();
        engine::CanvasGroup::Effect inherited;
        // Groups above the canvas are resolved from its parent, and the canvas's own group is
        // applied afterwards, so it counts once.
        if (engine::Transform* p = o->transform().parent()) inherited = engine::CanvasGroup::Resolve(p->gameObject());
        // The canvas itself is no screen: only the layers on it are.
        engine::CanvasGroup::Effect group = engine::CanvasGroup::Apply(o, inherited);
        if (group.alpha <= 0.0f) continue;
        auto& t = o->transform();
        for (int i = 0; i < t.childCount(); ++i)
            Visit(t.GetChild(i)->gameObject(), group, size, size.x * size.y, c->sortingOrder(), top);
    }
    return top.name;
}

// The list still belongs to whoever supplied drawn_; callers copy it before marking anything in
// it.
const engine::DrawList* StateShots::DrawnNow(int width, int height) const {
    const engine::DrawList* list = drawn_ ? drawn_() : nullptr;
    return list && list->width == width && list->height == height ? list : nullptr;
}

void StateShots::Save(const std::string& key, long long frame, const std::vector<std::uint8_t>& pixels, int width,
                      int height, const engine::DrawList* list, bool settled, const char* prefix) {
    char number[32];
    // Frame 612 gives "000612_". Longer numbers widen the field, and even the largest long long
    // fits in the buffer.
    std::snprintf(number, sizeof number, "%06lld_", frame);
    const std::string base = (std::filesystem::path(folder_) / (number + std::string(prefix) + key)).string();
    const std::string path = base + ".png";
    if (!write_ || !write_(path, pixels, width, height)) {
        ++failed_;
        return;
    }
    ++written_;
    files_.push_back(path);
    if (!list) return;
    std::ofstream out(base + ".json", std::ios::binary | std::ios::trunc);
    out << DrawListToJson(*list, std::string(prefix) + key, frame, settled);
    // Flushing first pushes buffered bytes out, so a write error shows up here. The PNG has
    // already been counted as written by then, so one shot can raise both counters.
    if (!out.flush()) {
        engine::Log::Error("Screenshot draw list " + base + ".json cannot be written");
        ++failed_;
    }
}

std::string StateShots::Key(engine::Scene& scene) {
    const std::string panel = TopPanel(scene);
    return Clean(StateKey(scene)) + (panel.empty() ? "" : "_" + Clean(panel));
}

namespace {

// Xor, then multiply, wrapping at 64 bits, in the manner of FNV-1a. The order of the bytes
// matters, so callers must feed values in the same sequence each frame for digests to be
// comparable.
void Mix(std::uint64_t& h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

}  // namespace

std::uint64_t StateShots::PanelFades(engine::Scene& scene) {
    std::uint64_t h = 1469598103934665603ull;
    for (BaseUIPanel* p : scene.FindObjectsOfType<BaseUIPanel>()) {
        engine::GameObject* o = p->gameObject();
        const bool shown = o->activeInHierarchy() && !o->IsDestroyPending();
        // Hidden panels are mixed in as well, so showing or hiding one changes the digest even if
        // no alpha does.
        Mix(h, &shown, sizeof shown);
        if (auto* group = o->GetComponent<engine::CanvasGroup>(); group && shown) {
            const float a = group->alpha();
            Mix(h, &a, sizeof a);
        }
    }
    return h;
}

std::uint64_t StateShots::Motion(engine::Scene& scene, const std::string& panel, std::uint64_t fades) {
    // Every panel's fade: a panel closing over the new screen is still part of the picture.
    std::uint64_t h = fades;
    auto add = [&h](const void* data, std::size_t size) { Mix(h, data, size); };
    if (panel.empty()) return h;
    for (const auto& owned : scene.Objects()) {
        engine::GameObject* o = owned.get();
        if (o->IsDestroyPending() || !o->activeInHierarchy() || !o->GetComponent<engine::RectTransform>()) continue;
        bool onPanel = false;
        // Matches the object itself or an ancestor by its raw name, so the panel argument has to
        // come from TopPanel and not from the cleaned key.
        for (engine::Transform* t = &o->transform(); t && !onPanel; t = t->parent())
            onPanel = t->gameObject()->name() == panel;
        if (!onPanel) continue;
        // Where it is and how big: spinning decorations (shines, loading circles) count as still.
        const engine::Mat4 m = o->transform().localToWorldMatrix();
        // Column 3 is the position, and the lengths of columns 0 and 1 are the scale, which a
        // rotation leaves unchanged. The floats are hashed bit for bit, so even a shift far below
        // a pixel counts as motion.
        const float place[5] = {m[3].x, m[3].y, m[3].z, glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1]))};
        add(place, sizeof place);
        if (auto* group = o->GetComponent<engine::CanvasGroup>()) {
            const float a = group->alpha();
            add(&a, sizeof a);
        }
    }
    return h;
}

bool StateShots::NeedsFrame(engine::Scene& scene) const { return !pendingKey_.empty() || Key(scene) != key_; }

void StateShots::AfterFrame(engine::Scene& scene, int width, int height) {
    const std::string key = Key(scene);
    const long long frame = engine::Time::frameCount();
    const double now = engine::Time::unscaledTimeAsDouble();
    // This has to come before the grab below: until then the last* fields still describe the
    // screen that was left. Once a screen is shot its pending key is empty, so it is not saved
    // twice.
    if (key != key_) {
        // The screen before this one went by before it settled: keep its last frame.
        if (!pendingKey_.empty() && !lastPixels_.empty())
            Save(pendingKey_, lastFrame_, lastPixels_, lastWidth_, lastHeight_, lastHasList_ ? &lastList_ : nullptr,
                 lastSettled_);
        key_ = key;
        pendingKey_ = key;
        pendingFrame_ = frame;
        pendingSince_ = now;
        stillFrames_ = 0;
        fadeStillFrames_ = 0;
    }
    if (pendingKey_.empty() || !grab_) return;
    lastPixels_ = grab_(width, height);
    const engine::DrawList* drawn = DrawnNow(width, height);
    if (drawn) {
        engine::DrawList now = *drawn;
        // Only directly consecutive frames are compared. After a screen is shot its frames are no
        // longer grabbed, so lastList_ may be many frames old.
        if (lastHasList_ && lastFrame_ + 1 == frame) MarkMoving(now, lastList_);
        lastList_ = std::move(now);
    }
    lastHasList_ = drawn != nullptr;
    const engine::DrawList* list = drawn ? &lastList_ : nullptr;
    lastWidth_ = width;
    lastHeight_ = height;
    lastFrame_ = frame;
    const std::uint64_t fades = PanelFades(scene);
    const std::uint64_t motion = Motion(scene, TopPanel(scene), fades);
    // The first frame of a screen only sets the baseline, as lastMotion_ comes from an earlier
    // one. With a change at frame 100 and the same digest at 101, the count is 0, then 1.
    stillFrames_ = (frame != pendingFrame_ && motion == lastMotion_) ? stillFrames_ + 1 : 0;
    lastMotion_ = motion;
    // The small addition keeps rounding in the subtraction from making a wait of 0.4 s look just
    // short of it.
    const double waited = now - pendingSince_ + 1e-9;
    // Left from here, the screen would still count as settled once its panels stopped
    // fading: what moves on it then (twinkles, shines) is marked in its draw list.
    fadeStillFrames_ = (frame != pendingFrame_ && fades == lastFades_) ? fadeStillFrames_ + 1 : 0;
    // At 60 frames a second six frames take 0.1 s and the 0.4 s minimum decides; at 10 a second
    // they take 0.6 s and the frame count decides.
    lastSettled_ = fadeStillFrames_ >= kFadeStillFrames && waited >= kMinSettleSeconds;
    lastFades_ = fades;
    if ((waited >= kMinSettleSeconds && stillFrames_ >= kStillFrames) || waited >= kMaxSettleSeconds) {
        Save(pendingKey_, frame, lastPixels_, width, height, list, true);
        // key_ keeps its value, so this screen is not shot again until the key changes.
        pendingKey_.clear();
        lastPixels_.clear();
    }
}

void StateShots::Finish(engine::Scene& scene, int width, int height) {
    if (!grab_) return;
    const std::string key = Key(scene);
    // A pending screen that is still showing gets no shot of its own here: the end picture below
    // covers it.
    if (!pendingKey_.empty() && pendingKey_ != key && !lastPixels_.empty())
        Save(pendingKey_, lastFrame_, lastPixels_, lastWidth_, lastHeight_, lastHasList_ ? &lastList_ : nullptr,
             lastSettled_);
    pendingKey_.clear();
    lastPixels_.clear();
    const long long frame = engine::Time::frameCount();
    const engine::DrawList* drawn = DrawnNow(width, height);
    // Declared outside the branch because Save is given a pointer to it.
    engine::DrawList now;
    if (drawn) {
        now = *drawn;
        if (lastHasList_ && lastFrame_ + 1 == frame) MarkMoving(now, lastList_);
    }
    Save(key, frame, grab_(width, height), width, height, drawn ? &now : nullptr, false, "end_");
}

}  // namespace burl
