#pragma once
// Small dialogs that tell the player about a reward or a way to earn one:
//   - TimeSkipLaterDialog ("TimeSkipLaterDialog"): the skip bought, its length
//     and icon; OK (or the back key) closes it and opens the complete dialog.
//   - TimeSkipCompleteDialog ("TimeSkipCompleteDialog"): the skip's length and
//     the cash it paid out; OK (or the back key) lets the payout fly to the
//     HUD and closes it.
//   - OfferwallInfoDialog ("OfferwallInfoDialog"): why the offer wall cannot
//     show its offers (no offers now, or no connection).
// Their openers (the store's time skips, the offer wall) hand in what they
// show and do through Setup and the hooks; a hook not installed does nothing.
//
// A length or payout from the design data that is NaN, infinite or negative
// shows 0 (logged), and such a payout is never handed on.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

namespace Moorfield::Services::Localization {
class LocalizableString;
}

namespace TimeSkipTexts {
// The skip's length: in hours below 25 hours or when not whole days (so 24
// hours reads as hours, 48 as 2 days), else in days; each text gets the number.
std::string Length(double hours, const Moorfield::Services::Localization::LocalizableString& hoursText,
                   const Moorfield::Services::Localization::LocalizableString& daysText);
}  // namespace TimeSkipTexts

class TimeSkipLaterDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "TimeSkipLaterDialog";

    struct Hooks {
        // Opens the complete dialog with what this one was set up with.
        std::function<void(double hours, double payout, int32_t offsetGroupId)> openComplete;
        // After it closed: the map, behind the overlay while the season's story runs.
        std::function<void()> onLaterClosed;
    };
    static Hooks& hooks();

    // --- set in the blueprint ---
    // The OK label is the blueprint's own.
    Engine::ComponentReference<Engine::RichText> _lengthText, _okButtonText;
    Engine::ComponentReference<Engine::Image> _icon;
    Engine::ComponentReference<Engine::Button> _okButton;

    void Setup(double hours, std::shared_ptr<const Engine::Sprite> icon, double payout,
               int32_t offsetGroupId);
    void HandleBackButtonPressed() override { Continue(); }
    void Continue();

    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;
    void OnClosed() override;

private:
    double _hours = 0, _payout = 0;
    int32_t _currencyOffsetGroupId = -1;
    Engine::Subscription _okClick;
};

class TimeSkipCompleteDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "TimeSkipCompleteDialog";

    struct Hooks {
        // The payout's cash flies to the HUD and clears the offset group when it lands.
        std::function<void(double payout, int32_t offsetGroupId)> collect;
    };
    static Hooks& hooks();

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _lengthText, _payoutText, _okButtonText;
    Engine::ComponentReference<Engine::Button> _okButton;

    void Setup(double hours, double payout, int32_t offsetGroupId);
    void HandleBackButtonPressed() override { Collect(); }
    void Collect();

    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;

private:
    double _payout = 0;
    int32_t _currencyOffsetGroupId = -1;
    bool _collected = false;
    Engine::Subscription _okClick;
};

class OfferwallInfoDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "OfferwallInfoDialog";
    enum class ContentType : int32_t { GeneralInfo = 0, NotConnected = 1 };

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title, _content, _confirmButtonText;
    Engine::ComponentReference<Engine::Button> _confirmButton;

    // Throws std::out_of_range for a type that is neither.
    void Setup(ContentType type);

    static void RegisterType();

protected:
    void Awake() override;

private:
    Engine::Subscription _confirmClick;
};
