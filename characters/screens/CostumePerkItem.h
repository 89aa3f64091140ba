#pragma once
// CostumePerkItem: one perk of a costume or character as a row: the value
// now ("x2"), and, when the next level improves it, an arrow and the next
// value ("x3"); a duration row shows seconds ("45.5s") or a time ("1h2m5s").
// A row that grew as it showed plays its "Scale" animation and makes both
// numbers glow (CostumeBonusEffect).
//
// CostumeBonusEffect: the glow of a number that has just grown: it raises the
// text material's "_GlowOffset", "_GlowInner" and "_GlowOuter" toward their
// maxima, holds them, and fades them back to 0.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "data/records/UpgradePerkType.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"

namespace Features::Screens::CharacterScreen {

class CostumeBonusEffect : public Engine::SerializableComponent {
public:
    static constexpr const char* kGlowOffset = "_GlowOffset";
    static constexpr const char* kGlowInner = "_GlowInner";
    static constexpr const char* kGlowOuter = "_GlowOuter";

    float _offsetMax = 0.1f;
    float _innerMax = 1.0f;
    float _outterMax = 1.0f;
    float _curOffset = 0;
    float _curInner = 0;
    float _curOuter = 0;
    float _timeForShowing = 0.2f;
    float _timeForPausing = 0.6f;
    float _timeForFading = 0.4f;
    // The text's own font material, kept when the component wakes.
    std::shared_ptr<Engine::Material> _textMaterial;

    // Stops a glow under way and starts a new one (nothing without a material).
    void StartEffect();
    bool isGlowing() const { return glowing_; }

    static void RegisterType();

protected:
    void Awake() override;

private:
    Engine::Routine Show();
    Engine::Routine Stay();
    Engine::Routine Fade();
    // Moves the three values `share` of the way toward the targets and writes them.
    void Step(float share, float offset, float inner, float outer);

    bool glowing_ = false;
};

class CostumePerkItem : public Engine::SerializableComponent {
public:
    static constexpr const char* kScaleTrigger = "Scale";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _panel;
    float _panelAlphaWhenBlank = 0.5f;
    Engine::NodeReference _costumeIcon;  // the costume sub-icon, may be absent
    Engine::ComponentReference<Engine::RichText> _sourceNameText;
    Engine::ComponentReference<Engine::Image> _influenceIcon;
    Engine::ComponentReference<Engine::Image> _multiplierTypeIcon;
    Engine::ComponentReference<Engine::RichText> _currentValue;
    Engine::NodeReference _arrow;
    Engine::ComponentReference<Engine::RichText> _nextValue;
    Engine::NodeReference _multiplierInfo;
    Engine::NodeReference _questionMark;
    Engine::Color _maxColor = Engine::Color::White();
    Engine::Color _upgradeAvailableColor = Engine::Color::White();
    Engine::Color _upgradeNotAvailableColor = Engine::Color::White();

    // Every child hidden but the panel, which takes the blank alpha.
    void SetupAsBlank();
    void SetInfluenceIcon(std::shared_ptr<Engine::Sprite> sprite);
    // The core configuration's icon of the perk type (cash for payout).
    void SetInfluenceTypeIcon(UpgradePerkType type);
    // "x{0}" now; the arrow and the next "x{0}" only when the next is larger.
    // With `isUpgradedWhenShowUp` a larger next plays "Scale" and the glow.
    void SetMultipliers(double currentLevelMult, double nextLevelMult, bool isUpgradedWhenShowUp);
    // Both values as durations (GetFormattedTimeFromSeconds).
    void SetDuration(double currentSeconds, double nextSeconds);
    void SetSourceName(const std::string& displayName);
    void ToggleCostumeSubIcon(bool show);
    // A locked source: its name, the multipliers hidden, the question mark shown.
    void SetLockedCharacter(const std::string& displayName);
    // Both values in the max colour, the next one reading "MAX", no arrow.
    void SetupCharacterMaxed();
    void SetMultiplierTextColor(bool characterUpgradeAvailable);

    // Below 60 seconds "0.##" and "s" ("59.5s"); from a minute on the time
    // without zero units ("1m30s").
    static std::string GetFormattedTimeFromSeconds(double seconds);

    static void RegisterType();
};

}  // namespace Features::Screens::CharacterScreen
