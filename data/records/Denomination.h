#pragma once
// One denomination of the core configuration: the short and the long name of a
// power of 1000 that big numbers are shortened by (for example a letter and a word).
//
// Threading: main thread.

#include "core/text/LocalizableString.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/RecordFields.h"
#include "engine/Fields.h"

struct Denomination : public Engine::Record {
    using Text = Moorfield::Services::Localization::LocalizableString;
#define MOORFIELD_DENOMINATION(F, H, P) \
    F(Text, _shortForm, shortForm, )    \
    F(Text, _longForm, longForm, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_DENOMINATION)

public:
    Denomination() = default;
    Denomination(Text shortForm, Text longForm)
        : _shortForm(std::move(shortForm)), _longForm(std::move(longForm)) {}
};
