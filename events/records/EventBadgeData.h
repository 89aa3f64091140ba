#pragma once
// The timed map badges of an event: when they show and, per badge, its
// blueprint, where it sits and on which platforms. Carried as design data;
// nothing in the game reads it yet.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "data/records/ConfigurationReferences.h"
#include "data/records/RecordFields.h"
#include "engine/Application.h"
#include "engine/Bundles.h"
#include "engine/DateTime.h"
#include "engine/Documents.h"
#include "engine/Math.h"

MOORFIELD_ENUM_FIELD(Engine::RuntimePlatform);

class EventBadgeData : public Engine::Asset {
public:
    class EventBadge : public Engine::Record {
    public:
        Moorfield::Services::AssetManagement::AssetReferenceBlueprint _badge;
        Engine::Vector2 _anchoredPosition{0, 0};
        std::vector<Engine::RuntimePlatform> _validPlatforms;

        std::shared_ptr<Engine::Blueprint> badge() const;
        // The platform the game runs on is one of the badge's.
        bool IsValidPlatform(Engine::RuntimePlatform running) const;
    };

    std::string _badgeVisibilityStartTime = "6/6/2017 00:00:00 AM";
    std::string _badgeVisibilityEndTime = "6/7/2017 00:00:00 AM";
    std::vector<EventBadge> _badges;

    // The times read as en-US dates; the earliest date when the text does not read.
    Engine::DateTime badgeVisibilityStartTime() const;
    Engine::DateTime badgeVisibilityEndTime() const;
    const std::vector<EventBadge>& badges() const { return _badges; }
};

// Registers the badge records with the field registry. Idempotent.
void RegisterEventBadgeTypes();
