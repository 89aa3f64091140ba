#pragma once
// The presentation of a character or repeater just given to the player, as
// the screens play it: the HUD steps aside and the map is shown; a first
// unlock (level 1) opens its new-character dialog ("NewCharacterDialog", or
// "NewRepeaterCharacterDialog" for a repeater) and waits for the player; a
// character the map shows at its business then plays the map's reveal; a
// conversion of spare shards follows in "ConversionDialog"; then the HUD
// comes back and the caller is told, once. A costume just given is revealed
// in "NewCostumeDialog" the same way, the HUD aside until it closes.
//
// It plays at once while the UI sequences are held back
// (SequenceService::delaySequence), else it waits its turn in the queue.
// A dialog the content does not ship is skipped (logged).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>

#include "characters/ports/CharacterReveals.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class GameScreenManager;
class PlotPointScenes;
class SequenceService;

class MapCharacterReveals final : public CharacterReveals {
public:
    static constexpr float kTimeoutSeconds = 240;

    MapCharacterReveals(GameScreenManager& screens, SequenceService* sequences);

    void StartAbstractCharacterRevealSequence(std::shared_ptr<AbstractCharacterData> data,
                                              std::function<void()> onDone,
                                              std::optional<ConversionResult> conversion) override;
    void StartCostumeReveal(std::shared_ptr<CostumeData> costume, std::function<void()> onDone) override;

    // Hands the shard unlocks what they use of the running game: the game
    // data, the sequence queue, these screens, the content mode, the
    // interruption gate, the UI texts' shards label, the analytics of the
    // unlock offer, and a reveal over these screens. Again for new screens.
    static void Install(GameScreenManager& screens);
    static void Uninstall();
    // The story scenes a reveal plays the character's unlock story in; none:
    // no story plays.
    static void SetStoryScenes(PlotPointScenes* scenes);
    // At start-up: each kind of unlock shards of a character already owned is
    // turned into cards, and the conversion is shown, one UI sequence each.
    static void QueueStartUpConversions();

    // The reveal itself; onDone runs at its end.
    static Engine::Routine PlayAbstractCharacterRevealSequence(Engine::Ref<GameScreenManager> screens,
                                                               std::shared_ptr<AbstractCharacterData> data,
                                                               std::function<void()> onDone,
                                                               std::optional<ConversionResult> conversion);

    static Engine::Routine PlayCostumeRevealSequence(Engine::Ref<GameScreenManager> screens,
                                                     std::shared_ptr<CostumeData> costume,
                                                     std::function<void()> onDone);

    // The installed reveals, or none.
    static MapCharacterReveals* installed();

private:
    Engine::Ref<GameScreenManager> _screens;
    Engine::Ref<SequenceService> _sequences;
};
