#pragma once
// A character's (or a costume bonus's) link to the business it acts on, read
// without holding the business: businesses hold their associated characters,
// so a character holding its business back would keep both alive for good.
// The reference's cache is dropped once the game data holds the business too;
// a business that only the reference holds, or one held by a reference with
// no path (content built in code), stays in its cache.
//
// Threading: main thread.

#include <memory>

#include "economy/records/BusinessData.h"

template <class Reference>
const BusinessData* ResolveBusinessLink(Reference& reference, std::weak_ptr<BusinessData>& seen) {
    if (!reference.IsAssetPathAssigned() && !reference.IsAssetLoaded())
        return nullptr;
    if (const std::shared_ptr<BusinessData> held = seen.lock())
        return held.get();
    const std::shared_ptr<BusinessData> business = reference.asset();
    if (business == nullptr)
        return nullptr;
    seen = business;
    // This local, the cache and at least one other owner; a reference without
    // a path could not load the business again, so it keeps it.
    if (business.use_count() > 2 && reference.IsAssetPathAssigned())
        reference.Unload();
    return business.get();
}
