#pragma once
// ShardInfoDialog (lookup key "ShardInfoDialog"): what a kind of unlock
// shards unlocks: the item's name as the title, its rarity's name ("Rare")
// and its picture in the costume it wears; the close button closes it.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class ShardData;
enum class ItemRarity : int32_t;

class ShardInfoDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "ShardInfoDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleField, _rarityField, _descriptionField, _closeText;
    Engine::NodeReference _characterContainer;
    Engine::ComponentReference<Engine::Image> _characterPicture;
    Engine::ComponentReference<Engine::Button> _closeButton;

    // Shards of another kind than Unlock, or none, are logged and show nothing.
    void Setup(std::shared_ptr<ShardData> shardData, UserDataContent contentMode);

    const std::shared_ptr<ShardData>& shardData() const { return _shardData; }

    // The rarity's enum name ("Common", "Rare", ...).
    static std::string RarityName(ItemRarity rarity);

    static void RegisterType();

protected:
    void Awake() override;

private:
    std::shared_ptr<ShardData> _shardData;
    Engine::Subscription _closeClick;
};
