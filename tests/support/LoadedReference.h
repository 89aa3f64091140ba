#pragma once
// A typed asset reference that already holds its asset, for tests of design
// data that reads referenced assets without a bundle behind them.

#include <memory>
#include <string>
#include <utility>

namespace Testing {

template <class R, class T>
R LoadedReference(std::shared_ptr<T> asset, std::string path = "test/asset") {
    struct Filled : R {
        Filled(std::shared_ptr<T> loaded, std::string at) {
            this->_cachedAsset = std::move(loaded);
            this->_path = std::move(at);
        }
    };
    return R(Filled(std::move(asset), std::move(path)));
}

}  // namespace Testing
