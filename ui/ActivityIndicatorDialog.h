#pragma once
// ActivityIndicatorDialog: the busy box. It has no behaviour of its own: its
// blueprint shows the busy animation, and whoever opened it closes it when
// the awaited reply comes.
//
// Threading: main thread.

#include "ui/ports/DialogBase.h"

class ActivityIndicatorDialog : public DialogBase {
public:
    static void RegisterType();
};
