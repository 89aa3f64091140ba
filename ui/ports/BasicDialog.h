#pragma once
// The stock message dialog, as the earlier subsystems fill it: a title, a text,
// an OK button and an optional cancel button. The dialog itself
// (GameBasicDialog) comes with the screens subsystem.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "ui/ports/DialogBase.h"

class BasicDialog : public DialogBase {
public:
    virtual void Initialize(const std::string& title, const std::string& content, const std::string& okText,
                            std::function<void()> onCancel = {}, std::function<void()> onOk = {},
                            bool hideCancel = false, bool useRedButton = false, bool useOkButton = true) = 0;
};
