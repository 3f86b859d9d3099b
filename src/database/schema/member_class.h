#pragma once

namespace korvane {

// The class and field type of a pointer to data member.
template<typename>
struct MemberClass;

template<typename C, typename T>
struct MemberClass<T C::*>
{
    using Class = C;
    using Type = T;
};

} // namespace korvane
