#pragma once
// CrateCardDisplay: a crate shown as a card among reward cards: the crate's
// name on the character card backing of its type, with its closed chest.
// It has no badges, and nothing to refresh or clean up.
//
// The card views' set-up takes a progress item; a crate is none, so the
// crate is given through Setup(crate).
//
// Threading: main thread.

#include <memory>

#include "characters/ports/ICardDisplay.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"

class CrateData;

class CrateCardDisplay : public Engine::SerializableComponent, public ICardDisplay {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _nameText;
    Engine::ComponentReference<Engine::Image> _cardBackingImage;
    Engine::ComponentReference<Engine::Image> _crateIcon;

    // A progress item is never a crate: the card keeps what it shows.
    void Setup(std::shared_ptr<IProgressData> data) override;
    void Setup(std::shared_ptr<CrateData> crate);
    void Cleanup() override {}
    void Refresh() override {}
    void OnScreenEnter() override {}
    void SetAffordableNotificationState(bool) override {}
    void SetNewNotificationState(bool) override {}

    const std::shared_ptr<CrateData>& crateData() const { return _crateData; }

    static void RegisterType();

private:
    std::shared_ptr<CrateData> _crateData;
};
