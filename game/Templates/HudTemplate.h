#pragma once
// The run HUD: countdown, hearts, coin counter and flying coins, ability
// buttons with their cooldowns, the floor banner and the pickup rows, built
// from content, with the listeners that drive it from the run's channels.
#include <array>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class OnScreenJoystick;
class Transform;
}  // namespace engine

namespace game {

class AbilityButton;
class AbilitySO;
class AudioEventSO;
class BoolVariable;
class CoinAnimation;
class CoinDisplay;
class EnemyGameEvent;
class FloorLoopSettings;
class GameEvent;
class GameSettings;
class JoystickToggler;
class CritIndicator;
class EffectDisplayManager;
class DeviceSpecific;
class HealthUIManager;
class HoldButton;
class IndicatorBeam;
class TargetIndicator;
class Vector3Event;
class IEffect;
class NewHealthUIManager;
class PowerRocksGameEvent;
class PowerupGameEvent;
class PowerupUIManager;
class ReviveAnimation;
class Inventory;
class IntVariable;
class ObjectiveUI;
class PotionSO;
class SkillSO;
class SpriteAssetsList;
class StatSO;
class TextToInputIcon;
class Timer;
class TutorialInputChecker;
class TutorialInputText;

class GreenMode;
class OnscreenPrompts;
class UISettingsAdjuster;

class HudTemplate {
public:
    // What the HUD reads and listens to. Unset entries are skipped, so a test
    // can build the HUD over its own channels and variables.
    struct Content {
        // Values.
        IntVariable* playerHealth = nullptr;
        IntVariable* bonusHealth = nullptr;
        StatSO* maxHealth = nullptr;
        IntVariable* coins = nullptr;
        IntVariable* floorNumber = nullptr;
        IntVariable* deathCount = nullptr;
        BoolVariable* hasPlayerTakenDamage = nullptr;
        PotionSO* timePotion = nullptr;
        SkillSO* tacticalSweepSkill = nullptr;
        const FloorLoopSettings* loop = nullptr;  // the countdown's times
        Inventory* inventory = nullptr;           // pickup rows
        struct Ability {
            AbilitySO* ability = nullptr;
            BoolVariable* input = nullptr;
            std::string actionName;  // its key or button shown on the button
        };
        std::array<Ability, 3> abilities{};
        BoolVariable* disableAbilityButtons = nullptr;
        // The pip bar in place of the hearts.
        bool pipBar = false;
        IntVariable* critNumber = nullptr;
        SkillSO* critSkill = nullptr;
        // Effects with a place in the effect row (potions, abilities, stat
        // powerups, power rocks), in row order.
        std::vector<IEffect*> effects;
        std::array<SkillSO*, 3> abilityAbsorberSkills{};
        // Which on-screen stick moves the player.
        GameSettings* settings = nullptr;
        // Button glyphs per control scheme for the prompts.
        SpriteAssetsList* promptSprites = nullptr;
        std::string holdButtonAction;  // the hold button's key or button
        // The tutorial room's steps: each channel starts its action's prompt.
        struct TutorialStep {
            GameEvent* begins = nullptr;
            std::string actionName;
            std::string displayName;  // locale key
        };
        std::vector<TutorialStep> tutorialSteps;
        // Sounds.
        AudioEventSO* tickingSound = nullptr;
        AudioEventSO* coinPickupSound = nullptr;
        AudioEventSO* bannerSound = nullptr;
        AudioEventSO* abilityRefreshedSound = nullptr;
        AudioEventSO* powerupSound = nullptr;
        // Channels.
        GameEvent* healthChanged = nullptr;
        GameEvent* bonusHealthChanged = nullptr;
        GameEvent* coinsChanged = nullptr;
        GameEvent* levelStart = nullptr;
        GameEvent* levelEnd = nullptr;
        GameEvent* exitOpened = nullptr;
        GameEvent* voidOpened = nullptr;
        GameEvent* killedWithAbility = nullptr;
        EnemyGameEvent* enemyKilled = nullptr;
        GameEvent* critChanged = nullptr;
        // The floor's target: the arrow around the player and the beam on it.
        Vector3Event* targetChanged = nullptr;
        BoolVariable* hideTargetIndicator = nullptr;
        GameEvent* hideTargetIndicatorChanged = nullptr;
        GameEvent* revived = nullptr;
        PowerupGameEvent* powerupCollected = nullptr;
        PowerRocksGameEvent* powerRockTriggered = nullptr;

        // The shipped content's assets of these names.
        static Content FromRegistry();
    };

    // The built HUD, for the scene and for tests.
    struct Hud {
        engine::Canvas* canvas = nullptr;
        Timer* timer = nullptr;
        HealthUIManager* hearts = nullptr;  // or, with pipBar, the pips
        NewHealthUIManager* pips = nullptr;
        CritIndicator* crit = nullptr;
        EffectDisplayManager* effects = nullptr;
        PowerupUIManager* powerups = nullptr;
        ReviveAnimation* revive = nullptr;
        TargetIndicator* targetArrow = nullptr;  // world objects, beside the canvas
        IndicatorBeam* beam = nullptr;
        // The touch controls: shown for touch or with the "touch-controls" preference.
        DeviceSpecific* touchSwitch = nullptr;
        engine::Transform* touchRoot = nullptr;
        HoldButton* holdButton = nullptr;
        engine::OnScreenJoystick* floatingJoystick = nullptr;
        engine::OnScreenJoystick* dynamicJoystick = nullptr;
        JoystickToggler* joystickToggler = nullptr;
        ObjectiveUI* banner = nullptr;
        CoinDisplay* coins = nullptr;
        CoinAnimation* coinFlight = nullptr;
        std::vector<AbilityButton*> abilities;
        std::vector<TextToInputIcon*> abilityPrompts;
        TextToInputIcon* holdPrompt = nullptr;
        TutorialInputText* tutorialPrompt = nullptr;
        std::vector<TutorialInputChecker*> tutorialChecks;
        // What follows the interface settings: panel scale and opacity, the
        // green-mode overlay and the prompts.
        UISettingsAdjuster* adjuster = nullptr;
        GreenMode* greenMode = nullptr;
        OnscreenPrompts* prompts = nullptr;
    };

    static constexpr int SortingOrder = 50;
    // Builds the HUD canvas and its listeners under `parent` (none: a root).
    static Hud Build(const Content& content, engine::Transform* parent = nullptr);
    // The cave's HUD on the shipped content; dropped coins fly to its counter
    // and the arrow circles the player.
    static Hud AddToCaveScene();
};

}  // namespace game
