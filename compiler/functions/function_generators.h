// The generators of the built-in functions, one per function; the rows of functions_table.cpp
// point at them. Each takes the text between the function's parentheses.
#pragma once
#include <string>

#include "core/compile_state.h"

namespace tarnwick {

#define TARNWICK_FUNCTION_GENERATOR(name) void name(CompileState& state, const std::string& argumentText)

// string functions (functions_string.cpp): the result is appended at a5
TARNWICK_FUNCTION_GENERATOR(GenerateChr);
TARNWICK_FUNCTION_GENERATOR(GenerateChrW);
TARNWICK_FUNCTION_GENERATOR(GenerateChrL);
TARNWICK_FUNCTION_GENERATOR(GenerateLeft);
TARNWICK_FUNCTION_GENERATOR(GenerateRight);
TARNWICK_FUNCTION_GENERATOR(GenerateMid);
TARNWICK_FUNCTION_GENERATOR(GenerateHex);
TARNWICK_FUNCTION_GENERATOR(GenerateBin);
TARNWICK_FUNCTION_GENERATOR(GenerateStr);
TARNWICK_FUNCTION_GENERATOR(GenerateStringOf);
TARNWICK_FUNCTION_GENERATOR(GenerateReadString);

// INTEGER functions (functions_integer.cpp): the value is left in d2
TARNWICK_FUNCTION_GENERATOR(GenerateJoypad);
TARNWICK_FUNCTION_GENERATOR(GenerateRgb);
TARNWICK_FUNCTION_GENERATOR(GenerateAddSprite);
TARNWICK_FUNCTION_GENERATOR(GenerateCollision);
TARNWICK_FUNCTION_GENERATOR(GenerateRnd);
TARNWICK_FUNCTION_GENERATOR(GenerateSpritePosX);
TARNWICK_FUNCTION_GENERATOR(GenerateSpritePosY);
TARNWICK_FUNCTION_GENERATOR(GenerateLen);
TARNWICK_FUNCTION_GENERATOR(GenerateVal);
TARNWICK_FUNCTION_GENERATOR(GeneratePeek);
TARNWICK_FUNCTION_GENERATOR(GeneratePeekInt);
TARNWICK_FUNCTION_GENERATOR(GenerateTvScanX);
TARNWICK_FUNCTION_GENERATOR(GenerateTvScanY);
TARNWICK_FUNCTION_GENERATOR(GenerateNot);
TARNWICK_FUNCTION_GENERATOR(GenerateAsc);
TARNWICK_FUNCTION_GENERATOR(GenerateAscW);
TARNWICK_FUNCTION_GENERATOR(GenerateHFlipTile);
TARNWICK_FUNCTION_GENERATOR(GenerateVFlipTile);
TARNWICK_FUNCTION_GENERATOR(GenerateRotateTile);
TARNWICK_FUNCTION_GENERATOR(GeneratePallette);
TARNWICK_FUNCTION_GENERATOR(GeneratePriority);
TARNWICK_FUNCTION_GENERATOR(GenerateVdpRamRead);
TARNWICK_FUNCTION_GENERATOR(GenerateRead);
TARNWICK_FUNCTION_GENERATOR(GenerateReadInt);
TARNWICK_FUNCTION_GENERATOR(GenerateTvType);
TARNWICK_FUNCTION_GENERATOR(GenerateUnitType);
TARNWICK_FUNCTION_GENERATOR(GenerateReadTile);
TARNWICK_FUNCTION_GENERATOR(GeneratePosX);
TARNWICK_FUNCTION_GENERATOR(GeneratePosY);
TARNWICK_FUNCTION_GENERATOR(GenerateCurInk);

// LONG functions (functions_long.cpp): the value is left in d2
TARNWICK_FUNCTION_GENERATOR(GenerateVarPtr);
TARNWICK_FUNCTION_GENERATOR(GeneratePeekLong);
TARNWICK_FUNCTION_GENERATOR(GenerateDataPtr);
TARNWICK_FUNCTION_GENERATOR(GenerateLblPtr);
TARNWICK_FUNCTION_GENERATOR(GenerateNotLong);
TARNWICK_FUNCTION_GENERATOR(GenerateAscL);
TARNWICK_FUNCTION_GENERATOR(GenerateEndCode);
TARNWICK_FUNCTION_GENERATOR(GenerateStartCode);
TARNWICK_FUNCTION_GENERATOR(GenerateReadLong);

// CALL and CALL& (functions_call.cpp): a routine called with its arguments on the heap
TARNWICK_FUNCTION_GENERATOR(GenerateCall);
TARNWICK_FUNCTION_GENERATOR(GenerateCallLong);

#undef TARNWICK_FUNCTION_GENERATOR

}  // namespace tarnwick
