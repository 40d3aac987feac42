#pragma once

#include <type_traits>

namespace vornith::engine {

template <class T>
inline constexpr char TYPE_ANCHOR = 0;

// One address per type: finding a component or a service of a type compares these instead of asking the type
// information, whose comparison compares names. The libraries link into one program, so a type has one anchor.
template <class T>
constexpr const void* TypeKey() {
    return &TYPE_ANCHOR<std::remove_cv_t<T>>;
}

}  // namespace vornith::engine
