#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace gb {

namespace detail {

/// Which concrete classes are a given class, learned once per concrete class. The answer of a cast depends
/// only on the two classes, while a dynamic_cast walks the bases and compares type names on every call; the
/// scene lookups and component searches run over whole scenes every frame.
class CastAnswers {
public:
    enum class Answer : std::uint8_t { Unknown, Yes, No };

    Answer find(const std::type_info* type) const {
        if (slots_.empty()) return Answer::Unknown;
        for (std::size_t i = indexOf(type);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.type == type) return slot.answer;
            if (!slot.type) return Answer::Unknown;
        }
    }

    void remember(const std::type_info* type, bool yes) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        place(type, yes ? Answer::Yes : Answer::No);
        ++used_;
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        Answer answer = Answer::Unknown;
    };

    std::size_t indexOf(const std::type_info* type) const {
        // Type descriptors are aligned; the low bits carry nothing.
        return (reinterpret_cast<std::uintptr_t>(type) >> 4) & (slots_.size() - 1);
    }
    void place(const std::type_info* type, Answer answer) {
        std::size_t i = indexOf(type);
        while (slots_[i].type) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = Slot{type, answer};
    }
    void grow() {
        std::vector<Slot> old(slots_.empty() ? 32 : slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.type) place(s.type, s.answer);
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace detail

/// `dynamic_cast<T*>(component)` with the answer kept per concrete class. Classes that are no component
/// (interfaces reached by a cross-cast) take the plain cast.
template <class T>
T* componentCast(Component* component) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Plain, Component>) {
        return component;
    } else if constexpr (std::is_base_of_v<Component, Plain>) {
        if (!component) return nullptr;
        static detail::CastAnswers answers;
        const std::type_info* type = &typeid(*component);
        switch (answers.find(type)) {
            case detail::CastAnswers::Answer::Yes:
                return static_cast<T*>(component);
            case detail::CastAnswers::Answer::No:
                return nullptr;
            case detail::CastAnswers::Answer::Unknown:
                break;
        }
        T* cast = dynamic_cast<T*>(component);
        answers.remember(type, cast != nullptr);
        return cast;
    } else {
        return dynamic_cast<T*>(component);
    }
}

template <class T>
const T* componentCast(const Component* component) {
    return componentCast<const T>(const_cast<Component*>(component));
}

}  // namespace gb
