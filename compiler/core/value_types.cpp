// Names of the value vocabulary.
#include "core/value_types.h"

#include <array>

namespace tarnwick {
namespace {

// In OperandClass order.
constexpr std::array<std::string_view, 13> kOperandClassNames{
    "INTEGER_CON",       "LONG_CON",       "STRING_CON",       "INTEGER_VAR",  "LONG_VAR",
    "STRING_VAR",        "ARRAY_INTEGER_VAR", "ARRAY_LONG_VAR", "ARRAY_STRING_VAR", "INTEGER_FUN",
    "LONG_FUN",          "STRING_FUN",     "",
};
// One name per enumerator through Unclassified, so adding an OperandClass without a name here
// stops the build.
static_assert(kOperandClassNames.size() == static_cast<std::size_t>(OperandClass::Unclassified) + 1);

}  // namespace

std::string_view OperandClassName(OperandClass operandClass) {
    // The enumerator's value is the index, so the names must stay in declaration order;
    // Unclassified, value 12, reads the trailing empty name.
    return kOperandClassNames[static_cast<std::size_t>(operandClass)];
}

}  // namespace tarnwick
