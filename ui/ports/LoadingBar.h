#pragma once
// A loading bar, as the preloader drives it: initialised with a total of
// bytes, then moved by bytes so far or by a fraction with a text. The widget
// itself comes with the screens subsystem.
//
// Threading: main thread.

#include <cstdint>
#include <string>

#include "engine/Documents.h"

class LoadingBar : public Engine::SerializableComponent {
public:
    virtual void Initialize(int64_t totalBytes) = 0;
    virtual void SetFileProgress(int64_t bytes) = 0;
    virtual void SetProgressBar(float fraction, const std::string& text) = 0;
    virtual void SetFileProgressFull() = 0;
    virtual void SetFileProgressEmpty() = 0;
};
