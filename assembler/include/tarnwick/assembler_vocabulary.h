// The assembler's words as its tables hold them, for programs that show assembly source (the
// IDE's colouring): instruction mnemonics and directive names, lower case, without size suffix.
#pragma once
#include <string_view>
#include <vector>

namespace tarnwick::assembler {

// Every instruction mnemonic ("move", "dbra", "bhs", ...), in table order.
std::vector<std::string_view> InstructionMnemonics();
// Every directive ("dc", "include", "rsset", ...) and conditional-assembly word ("if", "endc", ...).
std::vector<std::string_view> DirectiveNames();

}  // namespace tarnwick::assembler
