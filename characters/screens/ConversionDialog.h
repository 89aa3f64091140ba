#pragma once
// ConversionDialog (lookup key "ConversionDialog"): so many of one thing
// became so many of another (spare unlock shards became cards of the
// character they unlocked): each side's count as "x{0}" and its picture. The
// collect button takes taps only once the conversion animation has ended
// (EnableButton); a blueprint without an animator enables it
// `_animationSeconds` after Setup. Collect closes the dialog.
//
// Threading: main thread.

#include <string>

#include "characters/records/ConversionResult.h"
#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class ConversionDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "ConversionDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title, _description, _collectButtonText, _convertFromText,
        _convertToText;
    Engine::ComponentReference<Engine::Button> _collectButton;
    Engine::ComponentReference<Engine::Image> _convertFromCardBacking, _convertFromPrimaryImage,
        _convertToCardBacking, _convertToPrimaryImage;
    Engine::ComponentReference<Engine::Animator> _conversionAnimator;
    float _animationSeconds = 0.8f;

    void Setup(const std::string& title, const std::string& description, const ConversionResult& result);
    // The end of the conversion animation: the collect button takes taps.
    void EnableButton();

    // "x7" for 7 (the short number form; a count that is no number shows x0).
    static std::string CountText(int32_t amount);

    static void RegisterType();

protected:
    void Awake() override;

private:
    Engine::Routine EnableAfter(float seconds);
    void SetupImages(const ConversionObject& side, Engine::Image* backing, Engine::Image* primary);

    Engine::Subscription _collectClick;
};
