/*
 * Chooses the level to play, builds its blank on the board and aims the preview camera at it.
 * Awake indexes the general levels by id, and the play-order list is resolved through that index,
 * so it must be arranged afterwards. CreateLevel takes its level from CalculateCurrentLevelData,
 * which the player's counters, a stored preference and an accepted order steer, and records it in
 * CurrentLevelInstance. The per-frame updates, the wood reskin and the premium test read that
 * instance. Pointers into the level vectors are kept, so those vectors must not grow or shrink
 * once indexed.
 */
#include "game/LevelManager.h"

#include <algorithm>
#include <set>

#include "game/AppUtilities.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameSprites.h"
#include "game/LevelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/math/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Prefs.h"
#include "game/OrderChallenge.h"

bool LevelManager::SRChooseLevel = false;
std::function<int()> LevelManager::DebugChosenLevel = [] { return 0; };

namespace {
// The C++ remainder takes the sign of a, so n is added and the remainder taken again: -1 with n =
// 5 gives -1, then 4. n must be above zero, which callers ensure by returning early on an empty
// list.
int PositiveMod(long long a, long long n) { return static_cast<int>(((a % n) + n) % n); }

bool ParseId(const std::string& piece, int& out) {
    auto v = AppUtilities::ParseInt32(piece);
    if (!v) return false;
    out = *v;
    return true;
}

// Keeps empty pieces and returns at least one, even for empty text, so pieces[0] can be read
// without a size check. "1..2" split at the dot gives "1", "" and "2".
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}
}  // namespace

void LevelManager::Awake() {
    BuildPreview();
    BuildIdTable();
}

void LevelManager::OnDestroy() {
    // The player record may already be gone at scene teardown; the listener
    // guards itself, so there is nothing to unsubscribe here.
    gameData_ = nullptr;
    woodHandle_ = {};
}

void LevelManager::BuildIdTable() {
    levelDataIdTable.clear();
    for (auto& level : levelDatas) {
        // The first level with an id keeps it. A later one can't be reached from a tuned list but
        // still takes part in the default order, which walks levelDatas directly.
        if (levelDataIdTable.count(level.levelId)) {
            engine::Log::Error("Duplicate level ID [" + std::to_string(level.levelId) +
                               "] detected. Ignoring second entry if order data exists.");
            continue;
        }
        levelDataIdTable[level.levelId] = &level;
    }
}

void LevelManager::Initialize(GameData* gameData) {
    // The handle belongs to the old record, so it is released before gameData_ is replaced;
    // otherwise a second call would leave two listeners.
    if (gameData_ && woodHandle_) gameData_->OnChangedSelectedWood.Unsubscribe(woodHandle_);
    gameData_ = gameData;
    // The subscription can outlive this component, so the callback holds a weak reference instead
    // of this.
    engine::WeakRef<LevelManager> self(this);
    if (gameData_)
        woodHandle_ = gameData_->OnChangedSelectedWood.Subscribe([self] {
            if (auto* me = self.get()) me->ReskinBlank();
        });
}

void LevelManager::ReskinBlank() {
    auto* asset = CurrentLevelInstance.levelAsset.get();
    if (!asset || !gameData_) return;
    if (auto* wood = gameData_->SelectedWoodData()) asset->SetWoodMaterial(wood->material, isWoodNormalEnabled);
}

// Reads comma-separated categories, each a category id and its level ids joined by dots:
// "1.10.12,2.7" plays levels 10, 12 and 7. The category id must parse or its whole group is
// dropped, but it has no other effect. A bad level id loses only itself, a repeated one is played
// again, and a level not listed is left out.
void LevelManager::ArrangeLevelOrders(const std::string& levelOrderData) {
    auto useDefault = [this] {
        arrangedLevelDatas.clear();
        for (auto& level : levelDatas) arrangedLevelDatas.push_back(&level);
    };
    if (levelOrderData.empty()) {
        useDefault();
        return;
    }
    std::vector<LevelData*> order;
    for (const auto& category : Split(levelOrderData, ',')) {
        auto pieces = Split(category, '.');
        int categoryId = 0;
        if (!ParseId(pieces[0], categoryId)) {
            engine::Log::Error("Couldn't parse category id in LevelList with category id : " + pieces[0] +
                               ". Ignoring category.");
            continue;
        }
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            int levelId = 0;
            if (!ParseId(pieces[i], levelId)) {
                engine::Log::Error("Couldn't parse level id in LevelList [" + pieces[i] + "]");
                continue;
            }
            auto it = levelDataIdTable.find(levelId);
            if (it == levelDataIdTable.end()) {
                engine::Log::Error("Couldn't find the level defined in LevelList with id : " + pieces[i] +
                                   ". Ignoring level");
                continue;
            }
            order.push_back(it->second);
        }
    }
    if (order.empty()) {
        engine::Log::Error("Invalid level list data. Using default.");
        useDefault();
        return;
    }
    arrangedLevelDatas = std::move(order);
}

// Ids are not matched against orderLevelDatas here; CurrentOrderLevelData falls back to the first
// order level for an unknown one.
void LevelManager::ArrangeOrderLevelIDList(const std::string& OrderLevelOrderData) {
    orderLevelIDList.clear();
    if (!OrderLevelOrderData.empty()) {
        auto pieces = Split(OrderLevelOrderData, ',');
        for (const auto& piece : pieces) {
            engine::Log::Info("parsedStringIDs[i] = " + piece);
            int id = 0;
            if (ParseId(piece, id)) orderLevelIDList.push_back(id);
        }
    }
    if (orderLevelIDList.empty()) {
        if (!OrderLevelOrderData.empty()) engine::Log::Error("Invalid order level list data. Using default.");
        for (const auto& level : orderLevelDatas) orderLevelIDList.push_back(level.levelId);
    }
}

LevelData* LevelManager::CurrentOrderLevelData() {
    if (orderLevelDatas.empty()) return nullptr;
    if (orderLevelIDList.empty()) return &orderLevelDatas[0];
    // A set, so an order level played twice counts once towards having played them all.
    std::set<int> played;
    if (gameData_) played.insert(gameData_->playedOrderLevelIdList.begin(), gameData_->playedOrderLevelIdList.end());
    long long n = static_cast<long long>(orderLevelIDList.size());
    int id;
    // While fewer distinct ids have been played than the list holds, the counter walks the list
    // and wraps: 3 ids and CurrentOrderLevel 4 give position 1. After that the drawn
    // randomLevelOrderId decides.
    if (static_cast<long long>(played.size()) < n)
        id = orderLevelIDList[PositiveMod(gameData_ ? gameData_->CurrentOrderLevel : 0, n)];
    else
        id = orderLevelIDList[PositiveMod(randomLevelOrderId, n)];
    for (auto& level : orderLevelDatas)
        if (level.levelId == id) return &level;
    return &orderLevelDatas[0];
}

// Returns null only when there is no level to offer. A call may take a random number and rewrites
// IsRandomLevel, so repeated calls can give different levels.
LevelData* LevelManager::CalculateCurrentLevelData(bool includePremium) {
    IsRandomLevel = false;
    const int L = static_cast<int>(arrangedLevelDatas.size());
    const int P = includePremium ? static_cast<int>(premiumLevelDatas.size()) : 0;
    // 64-bit from here: the counters come from the save and may be anything.
    const long long c = gameData_ ? gameData_->CurrentLevel : 0;
    // A negative count (a damaged save) would index before the first premium
    // level; nothing played is what it can only mean.
    const int p = gameData_ ? std::max(0, gameData_->PlayedPremiumLevelCount) : 0;

    LevelData* result = nullptr;
    bool random = true;
    // The fixed sequence lasts while a premium level is unplayed or the counter is below the total
    // number of levels; beyond that each level is drawn at random.
    if (p < P || c < static_cast<long long>(L) + P) {
        // With no stored index the gap at level 0 is 9999, so the first premium level is due at
        // once unless PremiumLevelFrequency is larger.
        long long last = engine::Prefs::GetInt(LastPremiumsCurrentLevelIndexKey, -9999);
        if (p < P && c - last >= FirebaseController::PremiumLevelFrequency) {
            result = &premiumLevelDatas[p];
            random = false;
        } else {
            // Premium levels played are taken off the counter to find the place among general
            // levels: c = 7 with 2 of 3 premium levels played gives index 5. The floor of 0 covers
            // a negative counter or more premium levels played than c.
            long long index = std::max(0LL, c - std::min(P, p));
            if (index < L) {
                result = arrangedLevelDatas[static_cast<std::size_t>(index)];
                random = false;
            } else if (p < P) {
                // The general levels ran out while premium levels remain: play
                // those first, then the draw below takes over.
                result = &premiumLevelDatas[p];
                random = false;
            }
        }
    }
    // One draw covers both lists, general levels first: with L = 10 and P = 3, r = 11 is premium
    // level 1.
    if (random && L + P > 0) {
        int r = engine::Random::Range(0, L + P);
        result = r < L ? arrangedLevelDatas[r] : &premiumLevelDatas[r - L];
        IsRandomLevel = true;
    }
    // An accepted order replaces the choice only after it is made, so IsRandomLevel still
    // describes the level that was replaced.
    if (OrderChallenge::accepted)
        if (auto* order = CurrentOrderLevelData()) result = order;
    return result;
}

bool LevelManager::IsCurrentLevelPremium() {
    // The level on the board. Working it out again would draw another level in
    // random mode (and take a number from the game's generator), so a premium
    // level played would not always be the one counted.
    const LevelData* level = CurrentLevelInstance.levelData ? CurrentLevelInstance.levelData
                                                             : CalculateCurrentLevelData(true);
    return level && level->levelId >= LevelData::kPremiumIdStart;
}

void LevelManager::CreateLevel() {
    // Counting down keeps the remaining indexes valid if a child leaves the list as it is
    // destroyed. Everything below this object goes, not just the blank.
    for (int i = transform().childCount() - 1; i >= 0; --i)
        if (auto* child = transform().GetChild(i)) gameObject()->scene()->Destroy(child->gameObject());
    // Cleared before the early returns below, so a failed build leaves no reference to the old
    // blank.
    CurrentLevelInstance = {};

    LevelData* level = nullptr;
    if (SRChooseLevel) {
        // This index follows the authored order of levelDatas, not the arranged play order.
        int index = DebugChosenLevel ? DebugChosenLevel() : 0;
        if (index < 0 || index >= static_cast<int>(levelDatas.size())) index = 0;
        if (!levelDatas.empty()) level = &levelDatas[index];
    } else {
        level = CalculateCurrentLevelData(true);
    }
    if (!level) {
        engine::Log::Error("LevelManager: there is no level to build");
        return;
    }
    if (!level->levelAssetTemplate) {
        engine::Log::Error("LevelManager: level " + std::to_string(level->levelId) + " has no blank to build");
        return;
    }
    auto* root = engine::Instantiate(level->levelAssetTemplate, *gameObject()->scene(), &transform());
    auto* asset = root ? root->GetComponent<LevelAsset>() : nullptr;
    if (!asset) {
        engine::Log::Error("LevelManager: the blank of level " + std::to_string(level->levelId) + " is not a level asset");
        if (root) gameObject()->scene()->Destroy(root);
        return;
    }

    if (gameData_)
        if (auto* wood = gameData_->SelectedWoodData()) asset->SetWoodMaterial(wood->material, isWoodNormalEnabled);
    // The preview camera draws this layer alone, so the shape and last layer must be on it to
    // appear in the preview.
    if (asset->levelShape) asset->levelShape->SetLayer(paintedWoodLayerIndex);
    if (asset->LastLayer) asset->LastLayer->gameObject()->SetLayer(paintedWoodLayerIndex);

    CurrentLevelInstance = {level, asset};
    CurrentLevelIndex = gameData_ ? gameData_->CurrentLevel : 0;
    CurrentOrderLevelIndex = gameData_ ? gameData_->CurrentOrderLevel : 0;

    // Fit: the border's bounds become the board size on each axis.
    auto& t = root->transform();
    // An axis with no extent keeps scale 1, avoiding a division by zero. Extents are half sizes,
    // hence the doubling: a board depth of 0.2 and an extent of 0.05 give a scale of 2.
    engine::Vec3 scale{1.0f, 1.0f, 1.0f};
    if (asset->outerRenderer && asset->outerRenderer->mesh()) {
        engine::Vec3 extents = asset->outerRenderer->mesh()->bounds().extents();
        for (int axis = 0; axis < 3; ++axis)
            if (extents[axis] > 0.0f) scale[axis] = boardSize[axis] / (2.0f * extents[axis]);
    }
    t.SetLocalScale(scale);
    if (boardPoint) {
        t.SetPosition(boardPoint->position());
        t.SetRotation(boardPoint->rotation());
    }

    // Raised last, so listeners find the new instance recorded and placed. A build that returned
    // early raises nothing.
    isPremium.Invoke(level->levelId >= LevelData::kPremiumIdStart);
}

// Forward points from the top of the blank into the board, so the two methods below subtract it to
// move towards the viewer.
engine::Vec3 LevelManager::BlankForward() const {
    if (auto* asset = CurrentLevelInstance.levelAsset.get()) return asset->transform().forward();
    return boardPoint ? boardPoint->forward() : engine::Vec3(0, 0, 1);
}

engine::Vec3 LevelManager::LevelTopPosition() const {
    engine::Vec3 origin = boardPoint ? boardPoint->position() : engine::Vec3(0.0f);
    return origin - BlankForward() * (boardSize.z * 0.5f);
}

engine::Vec3 LevelManager::LayerPaintPosition() const {
    engine::Vec3 origin = boardPoint ? boardPoint->position() : engine::Vec3(0.0f);
    // With the default sizes this is 0.1 + 0.05 = 0.15 in front of the board's centre.
    return origin - BlankForward() * (boardSize.z * 0.5f + layerZOffset);
}

std::string LevelManager::orderLevelImage() {
    auto* level = CurrentOrderLevelData();
    return level ? level->orderImg : std::string();
}

engine::Texture2D* LevelManager::orderLevelImageTexture() {
    auto* level = CurrentOrderLevelData();
    return level ? level->orderImgTexture.get() : nullptr;
}

// Follows the CurrentOrderLevel position alone, without the played list or the random draw.
// Returns -1 when there are no order levels.
int LevelManager::orderlevelID() const {
    if (orderLevelDatas.empty()) return -1;
    if (orderLevelIDList.empty()) return orderLevelDatas[0].levelId;
    int position = PositiveMod(gameData_ ? gameData_->CurrentOrderLevel : 0, static_cast<long long>(orderLevelIDList.size()));
    int id = orderLevelIDList[position];
    for (const auto& level : orderLevelDatas)
        if (level.levelId == id) return id;
    return orderLevelDatas[0].levelId;
}

void LevelManager::Update() {
    // The cut-away border drops out of view once it has fallen far enough.
    auto* asset = CurrentLevelInstance.levelAsset.get();
    if (asset && asset->outerBorder && asset->outerBorder->activeSelf() &&
        asset->outerBorder->transform().position().y < -50.0f)
        asset->outerBorder->SetActive(false);
}

void LevelManager::BuildPreview() {
    // Made and registered before the camera check, so the name resolves even without a preview
    // camera.
    CurrentLevelPreview = std::make_shared<engine::RenderTexture>(PreviewSize, PreviewSize, 0, "CurrentLevelPreview");
    // The paint panel and the offer cards show it by name.
    GameSprites::RegisterTarget(CurrentLevelPreview->name(), CurrentLevelPreview);
    if (!previewCamera) return;
    previewCamera->SetOrthographic(true);
    previewCamera->SetOrthographicSize(0.5f);
    previewCamera->SetCullingMask(1u << paintedWoodLayerIndex);
    previewCamera->SetTargetTexture(CurrentLevelPreview);
}

void LevelManager::LateUpdate() {
    // The preview camera faces the blank's top from just in front of it.
    auto* asset = CurrentLevelInstance.levelAsset.get();
    if (!asset || !previewCamera) return;
    auto& blank = asset->transform();
    engine::Vec3 forward = blank.forward();
    auto& eye = previewCamera->transform();
    // The projection is orthographic, so the distance of 2 doesn't change the size of the picture.
    // Using the blank's own up keeps it upright however the board is turned.
    eye.SetPosition(blank.position() - 2.0f * forward);
    eye.SetRotation(glm::quatLookAtLH(forward, blank.up()));
}
