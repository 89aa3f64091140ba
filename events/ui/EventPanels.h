#pragma once
// The small parts that dress the interface for an event:
// - BaseEventThemePanel (EventThemePanel, EventBaseThemePanel): swaps its
//   image's sprite for the event theme's panel art while the event world is
//   shown (or always, when told), and back to its own sprite outside it.
// - ContentSpecificEnabler: shows or hides its node (or only its image, on a
//   node without children) by content mode, and in the event's context gives
//   its image the event's art of its kind.
// - EventCurrencyDisplay: gives its image a currency's icon once, at start.
// The content mode, theme and configuration come from EventUiSources.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "data/records/RecordFields.h"
#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Math.h"

class EventThemeSettings;

class BaseEventThemePanel : public Engine::SerializableComponent {
public:
    bool _alwaysShowEventPanel = false;
    // Carried for the art team; nothing reads it.
    Engine::Color _unthemedColor = Engine::Color::White();

    // Shows the themed or the unthemed sprite by the content mode.
    void UpdatePanel();

    static void RegisterTypes();

protected:
    void Start() override;
    void OnDestroy() override;
    virtual std::shared_ptr<const Engine::Sprite> ThemedPanel(const EventThemeSettings& theme) const {
        (void)theme;
        return nullptr;
    }

    Engine::Ref<Engine::Image> _themePanelImage;
    std::shared_ptr<const Engine::Sprite> _unthemedSprite;

private:
    Engine::Subscription _contentChanged;
};

class EventThemePanel : public BaseEventThemePanel {
protected:
    std::shared_ptr<const Engine::Sprite> ThemedPanel(const EventThemeSettings& theme) const override;
};

class EventBaseThemePanel : public BaseEventThemePanel {
protected:
    std::shared_ptr<const Engine::Sprite> ThemedPanel(const EventThemeSettings& theme) const override;
};

class ContentSpecificEnabler : public Engine::SerializableComponent {
public:
    enum class AllowedContentType : int32_t { All = -1, Permanent = 0, TimeLimitedEvent = 1 };
    enum class ContentObjectType : int32_t {
        None = -1,
        CardCorners = 0,
        CashIcon = 1,
        CashAltIcon = 2,
        CashCrateIcon = 3,
        CashPromoIcon = 4,
        LiquorIcon = 5,
        LiquorAltIcon = 6,
        LiquorCrateIcon = 7,
        LiquorPromoIcon = 8,
        ZoltCoinsIcon = 9,
        ZoltCoinsAltIcon = 10,
        ZoltCoinsCrateIcon = 11,
        ZoltCoinsPromoIcon = 12,
        RarityBacking = 13,
    };
    using GetCurrencyIconMethod = std::function<std::shared_ptr<const Engine::Sprite>(UserDataCurrency)>;

    AllowedContentType _allowedContent = AllowedContentType::All;
    ContentObjectType _objectType = ContentObjectType::None;
    Engine::ComponentReference<Engine::Image> _image;
    // The context last applied (a UserDataContent); -1 before the first.
    int32_t _displayContext = -1;
    // The context to show (a UserDataContent); -1: follow the current content mode.
    int32_t _explicitDisplayContext = -1;

    // Fixes the context shown and applies it now.
    void SetContextAndUpdateState(UserDataContent context);
    void UpdateState();

    // The event art of a kind: the theme's, or the core configuration's icon in the current content mode.
    static std::shared_ptr<const Engine::Sprite> SpriteFor(ContentObjectType type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetShown(bool shown);

    Engine::Subscription _contentChanged;
};

class EventCurrencyDisplay : public Engine::SerializableComponent {
public:
    UserDataCurrency _currency = UserDataCurrency::None;
    bool _useAltImage = false;

protected:
    void Start() override;
};
MOORFIELD_ENUM_FIELD(ContentSpecificEnabler::AllowedContentType);
MOORFIELD_ENUM_FIELD(ContentSpecificEnabler::ContentObjectType);
