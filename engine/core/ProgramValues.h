#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace gb {

/// Values that exist once per program run and outlive scenes (wallet totals, fight flags and the like).
/// Each kind of value is a plain struct with default member values; `get<T>()` creates it on first use.
/// `resetAll()` brings every one back to its defaults, which is what tests do between cases.
class ProgramValues {
public:
    template <class T>
    T& get() {
        auto it = values_.find(std::type_index(typeid(T)));
        if (it == values_.end())
            it = values_.emplace(std::type_index(typeid(T)), std::make_shared<Holder<T>>()).first;
        return static_cast<Holder<T>*>(it->second.get())->value;
    }
    void resetAll() { values_.clear(); }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        T value{};
    };
    std::unordered_map<std::type_index, std::shared_ptr<HolderBase>> values_;
};

}  // namespace gb
