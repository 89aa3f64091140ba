#pragma once
// What a dialog that embeds the share button hears of its screenshots: right
// before the capture, and once the share is over (the share dialog closed, or
// the capture or the dialog given up). The share button's slot tells the
// nearest listener among the components above it.
//
// Threading: main thread.

class ScreenshotListener {
public:
    virtual ~ScreenshotListener() = default;

    virtual void HandleBeforeScreenshot() = 0;
    virtual void HandleAfterScreenshot() = 0;
};
