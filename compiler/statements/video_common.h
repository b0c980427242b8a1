// Helpers the video statement families share: the numeric argument checks, the pushes onto the
// runtime's argument area at a5, and the data-label test of the statements that take a label.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/compile_state.h"
#include "core/value_types.h"
#include "optimise/register_arguments.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick::video {

// How a statement compiles its numeric arguments.
enum class ArgumentRule {
    Checked,  // "Missing Expression" when absent; the result must be INTEGER or LONG
    Long,     // compiled with requested type "LONG", no type check
};

// The messages of a checked argument that is not a number, by position.
inline constexpr std::array<std::string_view, 3> kOrdinalNumberMessages{MessageText(Message::FirstArgumentIntegerOrLong),
                                                                        MessageText(Message::SecondArgumentIntegerOrLong),
                                                                        MessageText(Message::ThirdArgumentIntegerOrLong)};

// Appends the value in d0 to the argument area as a word (the routines take it back with -(a5)).
inline constexpr std::string_view kPushWord = "\tmove.w\td0,(a5)+";

// A statement of the call family: its numeric arguments in source order, each but the last
// pushed as a word, the last left in d0, then the routine called. With a fast path, the
// optimised code calls that routine instead with the arguments in its registers.
struct CallStatement {
    ArgumentRule rule;
    std::span<const std::string_view> typeMessages;  // one per argument (Checked rule)
    int argumentCount;
    std::string_view routineCall;
    std::string_view fastRoutine = {};                              // "" when there is none
    std::span<const optimise::RegisterArgument> fastRegisters = {};  // one per argument
};
void GenerateCall(CompileState& state, const CallStatement& statement);

// Argument check, compile and type check of the current argument, which is consumed.
// False after an error.
bool CompileCheckedArgument(CompileState& state, std::string_view typeMessage);
// Compiles the current argument with requested type "LONG" and consumes it. False after an error.
bool CompileLongArgument(CompileState& state);
// Compiles the current argument (which must be there) and checks that it is numeric; the
// result type is left in type. False after an error.
bool CompileNumericArgument(CompileState& state, std::string_view typeMessage, ValueType& type);

// Takes the label argument. Under label checking an unknown label reports missingMessage; an
// empty label is never a label and reports it always. False after an error. The label's data
// is placed on an even address (the video routines read it by words or longs).
bool TakeDataLabel(CompileState& state, std::string_view missingMessage, std::string& label);

// "__DATA_P" + label: the position in the data area after the labelled line.
std::string DataLabel(const std::string& label);

// True when the current argument is there and not empty.
bool FilledArgumentAt(CompileState& state);

}  // namespace tarnwick::video
