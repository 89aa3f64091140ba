#pragma once
// LeaderboardTab: the leaderboard dialogs' tab. It restyles its label,
// backing and height for the normal, selected and disabled looks, shows a
// lock while disabled and a loading animation while its bucket loads.
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "engine/Animator.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Layout.h"
#include "ui/SingleTab.h"

class LeaderboardTab : public SingleTab {
public:
    // One look of the tab, set in the blueprint (its font material and backing
    // picture are set by code: a blueprint gives a tab without a backing).
    struct TabStyle : public Engine::Record {
        // Bold and italic, as the label's style flags.
        enum FontStyle : uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

        std::shared_ptr<Engine::Material> _fontMaterial;
        Engine::Color _fontColour = Engine::Color::White();
        int32_t _fontSize = 36;
        uint8_t _fontStyle = Normal;
        std::shared_ptr<const Engine::Sprite> _backingSprite;
        float _height = 0;
        bool _enableLayoutOverride = false;
        bool _enableTextAutoSize = false;

        const std::shared_ptr<Engine::Material>& fontMaterial() const { return _fontMaterial; }
        Engine::Color fontColour() const { return _fontColour; }
        int32_t fontSize() const { return _fontSize; }
        uint8_t fontStyle() const { return _fontStyle; }
        const std::shared_ptr<const Engine::Sprite>& backing() const { return _backingSprite; }
        float height() const { return _height; }
        bool enableLayoutOverride() const { return _enableLayoutOverride; }
        bool enableTextAutoSize() const { return _enableTextAutoSize; }
    };

    Engine::ComponentReference<Engine::RectTransform> _tabTransform;
    Engine::ComponentReference<Engine::RichText> _buttonText;
    Engine::ComponentReference<Engine::Image> _buttonImage;
    Engine::ComponentReference<Engine::Image> _disabledLock;
    Engine::ComponentReference<Engine::LayoutElement> _layoutElement;
    TabStyle _normalStyle;
    TabStyle _selectedStyle;
    TabStyle _disabledStyle;
    Engine::ComponentReference<Engine::Animator> _loadingAnimator;
    bool _isBucketIdLoading = false;

    void Enable(bool value) override;
    void Focus() override;
    void Blur() override;
    void SetTabStyle(const TabStyle& style);
    void ShowLoadingState(bool loading);

    // Registers the tab (with SingleTab) and its look for blueprints, once.
    static void RegisterFields();

private:
    void HandleLoadingAnimator();
};
