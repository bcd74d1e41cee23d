// The controller of one level run in the level scene: builds the chosen level and vehicle,
// runs the timer, the coin counter, pause and the panel buttons, and carries the completion
// and the failure-and-continue sequences (the failure sounds its jingle once per failure).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/flow/flow_state.h"

namespace eng {
class AudioSource;
class Button;
class Resources;
class Text;
}  // namespace eng

namespace game {

class LevelCompleteHandler;

class GameplayHandler : public eng::Component {
public:
    // One level's record: its content template is name + "Data".
    struct LevelsDataContainer {
        std::string name;
        int total_Coins = 0;     // coins the level counts as its full set
        float total_Time = 0.0f; // seconds of the time limit
        static void reflect(eng::RecordReflect<LevelsDataContainer>& r) {
            r.field("name", &LevelsDataContainer::name)
                .field("total_Coins", &LevelsDataContainer::total_Coins)
                .field("total_Time", &LevelsDataContainer::total_Time);
        }
    };

    eng::GameObject* pausePanel = nullptr;
    eng::GameObject* levelFailPanel = nullptr;
    eng::GameObject* levelCompletePanel = nullptr;
    eng::GameObject* gameplaypanel = nullptr;
    eng::GameObject* watchVideoPanel = nullptr;
    eng::GameObject* settingsPanel = nullptr;
    eng::GameObject* loadingPanel = nullptr;
    eng::Text* coinsText = nullptr;
    eng::Text* timerText = nullptr;
    int coins_Collected = 0;
    int currentLevel_Tcoins = 0;
    float currentLevel_Ttime = 0.0f;  // seconds left
    eng::Text* coinsCollectedText = nullptr;
    eng::Text* totalCashText = nullptr;
    eng::Text* remainingTimeText = nullptr;
    std::vector<eng::GameObject*> stars;
    std::vector<LevelsDataContainer> levels_Data;
    std::vector<eng::GameObject*> coins;
    eng::GameObject* timerAnimated = nullptr;
    eng::GameObject* endingPoint = nullptr;
    static inline bool& fromNextGButton = FlowState::fromNextGButton;  // process-wide
    static inline bool& fromNextLButton = FlowState::fromNextLButton;  // process-wide
    bool useTimer = false;
    eng::GameObject* playerCar = nullptr;
    std::vector<eng::Button*> levelCompleteButtons;
    eng::GameObject* completeCollider = nullptr;
    std::string starAnimationSound;  // clip name
    eng::AudioSource* musicAudioSource = nullptr;
    eng::GameObject* winParticleEffect = nullptr;
    eng::GameObject* noVideoFound = nullptr;
    eng::GameObject* videoSkippedNotice = nullptr;  // on the offer: a skipped video gave no continue
    int count = 0;

    void Awake() override;  // level start
    void Update() override; // the frame step

    // Level run.
    void Paused();
    void GenericButtonHandler(std::string Name);
    void SettingCloseButton();
    void IncrementTimer();
    void ChangeController();
    void ChangeCameraMode();
    void ShowAD();
    void InstantiateVehicle(int category_Selected);
    void Timer();
    void RotateCoins();
    // Completion.
    void PreLevelCompleted();
    void LevelCompleted();
    void CompleteSequence1Star() { completeSequence(1, "CompleteSequence1Star"); }
    void CompleteSequence2Star() { completeSequence(2, "CompleteSequence2Star"); }
    void CompleteSequence3Star() { completeSequence(3, "CompleteSequence3Star"); }
    void EnableCompleteButtons();
    // Failure and continue.
    void LevelFailed();
    void WatchVideoForRespawn();
    void VideoWatchedTest();
    void Respawn();
    void NOVideoFound();
    // A rewarded video was skipped: the offer says that no continue was given, and stays.
    void VideoSkipped();
    void PlayFailSound();  // the failure's jingle on the music source


    int selectedVehicle() const { return vehicle_; }  // index of the vehicle template built (Vehicle1 is 0)

    static void reflect(eng::Reflect<GameplayHandler>& r);

private:
    void completeSequence(int stars, const char* self);
    eng::GameObject& player() const;  // the vehicle: the object carrying PlayerExtraTaskHandler
    LevelCompleteHandler& counterOf(eng::Text* text, const char* field) const;

    int vehicle_ = 0;
    bool failSounded_ = false;  // this failure's jingle is played or due; a continue clears it
};

// How many level records the GameplayHandler of a level scene document holds (0 when it has none,
// or when the document is not shaped as a scene, which the scene loader then reports): the levels
// that can be played are 0 to this count - 1.
int levelRecordCount(const eng::json& levelScene);

// How many vehicle templates there are (Vehicle1, Vehicle2, ... without gaps): the cars that can be
// driven are 0 to this count - 1.
int vehicleTemplateCount(const eng::Resources& resources);

}  // namespace game
