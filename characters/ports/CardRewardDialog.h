#pragma once
// The dialog that shows one rewarded card: collectible data (a currency too,
// through its card form) and a quantity. Its card view comes with the
// characters subsystem.
//
// Threading: main thread.

#include <memory>
#include <utility>

#include "ui/ports/DialogBase.h"

class IProgressData;

class CardRewardDialog : public DialogBase {
public:
    virtual void Initialize(std::shared_ptr<IProgressData> data, double quantity) {
        _data = std::move(data);
        _quantity = quantity;
    }

    const std::shared_ptr<IProgressData>& data() const { return _data; }
    double quantity() const { return _quantity; }

protected:
    void OnClosed() override {
        DialogBase::OnClosed();
        _data = nullptr;
    }

private:
    std::shared_ptr<IProgressData> _data;
    double _quantity = 0;
};
