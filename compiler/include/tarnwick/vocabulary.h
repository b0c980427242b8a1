// The dialect's words as the compiler's tables hold them, for programs that show BASIC source
// (the IDE's colouring and completion): statement keywords and built-in function names.
#pragma once
#include <string_view>
#include <vector>

namespace tarnwick {

// Every statement keyword, upper case, in dispatch order ("PRINT", "DC.B", "REGMOVE.L", "REM", ...).
std::vector<std::string_view> StatementKeywords();
// Every built-in function that compiles, upper case with its suffix ("MID$", "PEEK", "NOT&", ...).
std::vector<std::string_view> FunctionNames();

}  // namespace tarnwick
