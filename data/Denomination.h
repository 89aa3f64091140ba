#pragma once
// One denomination of the core configuration: the short and the long name of a
// power of 1000 that big numbers are shortened by.
//
// Threading: main thread.

#include "core/text/LocalizableString.h"

struct Denomination {
    Moorfield::Services::Localization::LocalizableString shortText;
    Moorfield::Services::Localization::LocalizableString longText;
};
