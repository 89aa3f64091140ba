#pragma once
// UpgradeFloatingText: the floating "x<new>" text, beside the struck "x<old>",
// that shows a new bonus on the map and in the off-season upgrade dialog.
// PermanentBonus: the timer's "x<multiplier>" of a lasting bonus. Each plays
// its animator's "Show" and calls its completion when the animation ends (its
// animation event, or the state behaviour on exit). A perk type a run does not
// handle shows nothing and never calls back.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "data/records/UpgradePerkType.h"
#include "engine/Documents.h"

class Business;
class ICharacter;
namespace Engine {
class Animator;
class Image;
class RichText;
class Sprite;
}  // namespace Engine

class UpgradeFloatingText : public Engine::SerializableComponent {
public:
    // --- set in the scene ---
    Engine::ComponentReference<Engine::Animator> animator;
    Engine::ComponentReference<Engine::Image> icon;
    Engine::ComponentReference<Engine::RichText> text, oldText;

    // The perk's icon (cash for payouts); none leaves the icon.
    static std::function<std::shared_ptr<const Engine::Sprite>(UpgradePerkType)>& perkIcon();
    static void RegisterType();

    bool permanentDisplayDone = false;

    void Setup();
    // A business's payout or timer reduction at its upgrade level against the level before.
    void Run(Business& business, UpgradePerkType type, std::function<void()> onComplete);
    // A character's perk against the level before (a discount shows its current value twice).
    void Run(const ICharacter& character, UpgradePerkType type, std::function<void()> onComplete);
    void Run(UpgradePerkType type, double multiplier, double oldMultiplier, std::function<void()> onComplete);
    void HandleAnimationComplete();

private:
    std::function<void()> _completeCallback;
};

class PermanentBonus : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::Animator> animator;
    Engine::ComponentReference<Engine::RichText> text;

    static void RegisterType();

    void Setup();
    void Run(double multiplier, std::function<void()> onComplete);
    void Run(Business& business, UpgradePerkType type, std::function<void()> onComplete);
    // The character's current multiplier of the perk.
    void Run(const ICharacter& character, UpgradePerkType type, std::function<void()> onComplete);
    void HandleAnimationComplete();

private:
    std::function<void()> _completeCallback;
};
