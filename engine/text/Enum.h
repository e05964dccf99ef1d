#pragma once
#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Enumeration names at run time.
//
// Name an enum's members once, right after the enum, in the namespace that declares it (the global
// namespace or any other; for an enum nested in a class, the namespace around the class):
//
//     enum class Rarity { Common, Rare };
//     ENGINE_ENUM_NAMES(Rarity, {Rarity::Common, "Common"}, {Rarity::Rare, "Rare"})
//
// The macro defines a function found by argument-dependent lookup, which the primary template
// engine::EnumMembers<E> reads; so it works from any namespace without reopening namespace engine.
// Specialising engine::EnumMembers<E> by hand (a static constexpr std::array of {value, name} pairs called
// `list`) works too. Members may share values or be flags.
#define ENGINE_ENUM_NAMES(Type, ...)                                                                         \
    [[maybe_unused]] constexpr auto EngineEnumMemberList(Type*) {                                            \
        return std::to_array<std::pair<Type, const char*>>({__VA_ARGS__});                                   \
    }

// An enumeration whose values are sets of flags (members combined with |) says so once, after its names:
//
//     ENGINE_ENUM_FLAGS(TargetType)
//
// Readers of outside data then take any combination; for every other named enumeration a value must be
// one of its members.
#define ENGINE_ENUM_FLAGS(Type)                                                                              \
    [[maybe_unused]] constexpr bool EngineEnumIsFlagSet(Type*) {                                             \
        return true;                                                                                         \
    }

namespace engine {

template <class E>
concept EnumFlagSet = std::is_enum_v<E> && requires {
    EngineEnumIsFlagSet(static_cast<E*>(nullptr));
};

template <class E>
struct EnumMembers {
    static constexpr auto list = EngineEnumMemberList(static_cast<E*>(nullptr));
};

namespace enum_detail {

template <class E>
using Underlying = std::underlying_type_t<E>;

// Members by ascending numeric value; members of equal value keep their declaration order.
template <class E>
const std::vector<std::pair<E, const char*>>& MembersByValue() {
    static const std::vector<std::pair<E, const char*>> sorted = [] {
        std::vector<std::pair<E, const char*>> members(EnumMembers<E>::list.begin(),
                                                       EnumMembers<E>::list.end());
        std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
            return static_cast<Underlying<E>>(a.first) < static_cast<Underlying<E>>(b.first);
        });
        return members;
    }();
    return sorted;
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

inline std::string_view TrimSpaces(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace enum_detail

// Member names in value order.
template <class E>
std::vector<std::string> EnumNames() {
    std::vector<std::string> names;
    for (const auto& [value, name] : enum_detail::MembersByValue<E>()) names.emplace_back(name);
    return names;
}

// The member's name (the first declared when several share the value), or the decimal number when no
// member has exactly this value (an out-of-range value, or a combination of flags).
template <class E>
std::string EnumToString(E value) {
    for (const auto& [member, name] : enum_detail::MembersByValue<E>())
        if (member == value) return name;
    using U = enum_detail::Underlying<E>;
    if constexpr (std::is_signed_v<U>)
        return std::to_string(static_cast<long long>(static_cast<U>(value)));
    else
        return std::to_string(static_cast<unsigned long long>(static_cast<U>(value)));
}

// True when some member has exactly this value.
template <class E>
bool IsEnumMember(E value) {
    for (const auto& member : EnumMembers<E>::list)
        if (member.first == value) return true;
    return false;
}

// Reads a member name (ignoring ASCII case) or a decimal integer that fits the enum's underlying type;
// surrounding whitespace is allowed. On failure returns false and leaves `out` unchanged.
template <class E>
bool TryParseEnum(std::string_view text, E& out) {
    text = enum_detail::TrimSpaces(text);
    if (text.empty()) return false;
    char first = text.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        if (first == '+') text.remove_prefix(1);
        if (text.empty() || text.front() == '+' || (first == '+' && text.front() == '-')) return false;
        enum_detail::Underlying<E> number{};
        if constexpr (std::is_same_v<enum_detail::Underlying<E>, bool>) {
            return false;
        } else {
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error != std::errc() || end != text.data() + text.size()) return false;
        }
        out = static_cast<E>(number);
        return true;
    }
    for (const auto& [member, name] : enum_detail::MembersByValue<E>()) {
        if (enum_detail::EqualsIgnoreCase(text, name)) {
            out = member;
            return true;
        }
    }
    return false;
}

} // namespace engine
