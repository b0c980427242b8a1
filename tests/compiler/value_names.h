// The compiler's requested and result types as the test tables write them ("", "INTEGER",
// "LONG", "STRING", "IFF_LONG", ...).
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/value_types.h"

namespace tarnwick {

// In Requested order.
inline constexpr std::array<std::string_view, 7> kRequestedNames{"",          "INTEGER",  "LONG",      "STRING",
                                                                 "IFF_INTEGER", "IFF_LONG", "IFF_STRING"};

inline Requested RequestedNamed(std::string_view name) {
    for (std::size_t i = 0; i < kRequestedNames.size(); ++i)
        if (kRequestedNames[i] == name) return static_cast<Requested>(i);
    return Requested::Any;
}

// "" for None.
inline std::string ValueTypeName(ValueType type) {
    static constexpr std::array<std::string_view, 4> kNames{"", "INTEGER", "LONG", "STRING"};
    return std::string(kNames[static_cast<std::size_t>(type)]);
}

}  // namespace tarnwick
