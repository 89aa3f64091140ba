#pragma once
// CardsProgressBar: the card or shard progress of an upgradable item, on a
// slider, in one of five looks: default (collecting cards), ready (enough to
// upgrade), maximum level, shards collecting (with the shard icon) and shards
// ready. Every part may be missing; a missing one is skipped.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Slider.h"

class CardsProgressBar : public Engine::SerializableComponent {
public:
    enum class BarMode : int32_t { LevelNumber = 0, ShardIcon = 1 };

    using ImageRef = Engine::ComponentReference<Engine::Image>;
    ImageRef progressBacking, levelNumberBacking, fillBacking;
    ImageRef progressBackingMax, levelNumberBackingMax, fillBackingMax;
    ImageRef shardBacking, shardIcon;
    ImageRef progressBackingMaxLevel, levelNumberBackingMaxLevel;
    Engine::ComponentReference<Engine::RichText> levelText;
    Engine::ComponentReference<Engine::RichText> cardCountText;
    Engine::ComponentReference<Engine::Slider> cardCountProgressBar;

    int32_t CardCountSeconds() const { return cardCountSeconds; }

    void Setup();
    // Throws std::invalid_argument (naming "barMode") for a mode that is none of the two.
    void UpdateCardCountProgressBar(BarMode barMode, int32_t cardLevel, int32_t ownedCards, int32_t cardCount,
                                    int32_t totalRequiredCards, float progressValue,
                                    bool shouldShowCompleteLocalization,
                                    const std::shared_ptr<const Engine::Sprite>& shardIconSprite);
    void ToggleProgressBar(bool state);
    // Reports every part that is not assigned, naming the caller.
    void EverythingIsAssignedCheck(const std::string& nameOfCallingObject) const;

    static void RegisterFields();

private:
    enum class Look { Default, Ready, MaximumLevel, ShardReady, WithShardIcon };
    void ShowLook(Look look);
    void ShowMaximum(int32_t ownedCards, bool shouldShowCompleteLocalization);

    int32_t cardCountSeconds = 2;
};
