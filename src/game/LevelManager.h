#pragma once
// The level catalogue (general, premium and customer-order levels), the play
// order from the two tuned lists, the choice of the next level, the blank on
// the work board and the small live preview of the piece for the UI.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/LevelData.h"
#include "game/LevelInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"

namespace engine {
class Camera;
class RenderTexture;
class Texture2D;
class Transform;
}  // namespace engine

class GameData;

class LevelManager : public engine::Component {
public:
    static constexpr int PreviewSize = 256;
    static constexpr const char* LastPremiumsCurrentLevelIndexKey = "LastPremiumsCurrentLevelIndex";

    // Debug switch: play the level chosen in the debug options.
    static bool SRChooseLevel;
    // The level index chosen in the debug options (read only while SRChooseLevel is on).
    static std::function<int()> DebugChosenLevel;

    // Authored.
    engine::Transform* boardPoint = nullptr;      // where the blank is placed and how it is turned
    engine::Camera* previewCamera = nullptr;      // renders the preview; not below the level manager
    int paintedWoodLayerIndex = 8;                // render layer of the shape and its last layer
    engine::Vec3 boardSize{1.0f, 1.0f, 0.2f};     // every blank is scaled to this
    float layerZOffset = 0.05f;                   // painted layers sit this much in front of the board
    bool isWoodNormalEnabled = true;
    std::vector<LevelData> levelDatas;            // general levels, authored order
    std::vector<LevelData> premiumLevelDatas;
    std::vector<LevelData> orderLevelDatas;

    // Built.
    std::map<int, LevelData*> levelDataIdTable;   // general levels by id (at creation)
    std::vector<LevelData*> arrangedLevelDatas;   // general levels in play order (at start-up)
    std::vector<int> orderLevelIDList;            // order-level ids in offering order (at start-up)
    int randomLevelOrderId = 0;                   // index into orderLevelIDList drawn by the order panel
    LevelInstance CurrentLevelInstance;
    int CurrentLevelIndex = 0;                    // GameData.CurrentLevel when the blank was built
    int CurrentOrderLevelIndex = 0;
    std::shared_ptr<engine::RenderTexture> CurrentLevelPreview;  // 256 x 256 RGBA8, no depth
    bool IsRandomLevel = false;

    engine::Event<bool> isPremium;  // after every build: true for a premium level

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Initialize(GameData* gameData);
    void ArrangeLevelOrders(const std::string& levelOrderData);
    void ArrangeOrderLevelIDList(const std::string& OrderLevelOrderData);
    void CreateLevel();
    LevelData* CalculateCurrentLevelData(bool includePremium);
    bool IsCurrentLevelPremium();

    engine::Vec3 LevelTopPosition() const;
    engine::Vec3 LayerPaintPosition() const;

    // The order level that would be played now (an accepted order).
    LevelData* CurrentOrderLevelData();
    std::string orderLevelImage();
    engine::Texture2D* orderLevelImageTexture();
    int orderlevelID() const;

    GameData* gameData() const { return gameData_; }

private:
    void BuildPreview();
    void BuildIdTable();
    void ReskinBlank();
    engine::Vec3 BlankForward() const;

    GameData* gameData_ = nullptr;
    engine::EventHandle woodHandle_;
};
