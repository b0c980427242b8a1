// The public lists of the assembler's words, read from its instruction and directive tables.
#include "tarnwick/assembler_vocabulary.h"

#include "assembler_internal.h"

namespace tarnwick::assembler {

std::vector<std::string_view> InstructionMnemonics() {
    std::vector<std::string_view> names;
    for (const detail::InstrRow& row : detail::InstructionRows()) names.emplace_back(row.name);
    return names;
}

std::vector<std::string_view> DirectiveNames() {
    std::vector<std::string_view> names;
    for (const detail::DirectiveRow& row : detail::DirectiveRows()) names.emplace_back(row.name);
    for (std::string_view word : detail::ConditionalWords()) names.push_back(word);
    return names;
}

}  // namespace tarnwick::assembler
