#pragma once
// The reveal dialog of a business just bought, as the business panel opens it
// (lookup key "NewBusinessDialog"). The dialog calls onAnimationComplete once,
// when the player dismisses it after its reveal.
//
// Threading: main thread.

#include <functional>
#include <memory>

class Business;

class NewBusinessDialog {
public:
    virtual ~NewBusinessDialog() = default;

    virtual void Setup(std::shared_ptr<Business> business, std::function<void()> onAnimationComplete) = 0;
};
