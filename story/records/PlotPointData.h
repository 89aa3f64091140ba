#pragma once
// Story scenes and their templates, as the configuration assets reference
// them, and the breakpoint action that plays one; the story subsystem fills
// them in.
//
// A sequence holds its top-level steps in order; a story scene's steps also
// build a stage from a template: named character slots with a speech bubble
// each, off-screen bubbles for characters outside the view, camera shots and
// a foreground layer that moves with the camera.
//
// Threading: main thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text/LocalizableString.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/EconomyAssetLink.h"
#include "data/records/RecordFields.h"
#include "economy/records/UnlockAction.h"
#include "engine/Bundles.h"

class PlotPointAction;

// The bubble style of a line.
enum class OffscreenBubbleType : int32_t { Normal = 0, SpikySmall = 1, SpikyLarge = 2 };
// How the stage moves to a shot.
enum class ShotTransition : int32_t { Cut = 0, Pan = 1, Custom = 2 };
MOORFIELD_ENUM_FIELD(OffscreenBubbleType);
MOORFIELD_ENUM_FIELD(ShotTransition);

class PlotPointSequenceData : public Engine::Asset {
public:
    using LocalizableString = Moorfield::Services::Localization::LocalizableString;

    std::string title() const { return _title.GetLocalized(); }
    std::string description() const { return _description.GetLocalized(); }
    bool useForegroundObjects() const { return _useForegroundObjects; }
    const std::vector<EconomyAssetLink<PlotPointAction>>& actions() const { return _actions; }

    LocalizableString _title;
    LocalizableString _description;
    bool _useForegroundObjects = true;
    // An entry the bundle could not resolve stays null; the runner skips it.
    std::vector<EconomyAssetLink<PlotPointAction>> _actions;
};

// The stage a story scene plays on: a component of a stage blueprint
// (story/stage/PlotPointTemplate.h).
class PlotPointTemplate;

// What a story tied to a breakpoint gives once shown (the kinds are the story
// subsystem's rewards).
class PlotPointReward : public Engine::Asset {
public:
    virtual void Perform() {}
    virtual void Undo() {}
    // The text the result display shows.
    virtual std::string ToString() const { return name; }
};

// A business breakpoint's action that ties a story scene and its reward to
// the breakpoint. Reaching or losing the breakpoint does nothing by itself:
// the scene plays, and the reward is given, when the story is shown.
class PlotPointUnlockAction : public UnlockAction {
public:
    std::shared_ptr<PlotPointSequenceData> plotPointData() const { return _plotPointData; }
    std::shared_ptr<PlotPointReward> reward() const { return _reward; }

    EconomyAssetLink<PlotPointSequenceData> _plotPointData;
    EconomyAssetLink<PlotPointReward> _reward;
};

// Registers the records above and the plot-point data list with the field
// registry. Idempotent.
void RegisterPlotPointRecordTypes();
