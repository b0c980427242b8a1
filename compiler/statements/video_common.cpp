// The argument checks, argument-area pushes and data-label test of the video statements.
#include "statements/video_common.h"

#include "expression/expression.h"
#include "core/symbols.h"
#include "statements/statement_args.h"

namespace tarnwick::video {

// The type is written before the checks, so a caller sees the compiled type even when a string was
// refused with typeMessage.
bool CompileNumericArgument(CompileState& state, std::string_view typeMessage, ValueType& type) {
    type = CompileExpression(state, TakeArgument(state), Requested::Any);
    if (state.CompileFailed) return false;
    if (!IsNumeric(type)) {
        ReportCompileError(state, typeMessage);
        return false;
    }
    return true;
}

// Presence is checked first, so an absent argument reports the missing-expression message rather
// than a type message.
bool CompileCheckedArgument(CompileState& state, std::string_view typeMessage) {
    if (!ArgumentAt(state)) {
        ReportMissingExpression(state);
        return false;
    }
    ValueType type = ValueType::None;
    return CompileNumericArgument(state, typeMessage, type);
}

bool CompileLongArgument(CompileState& state) {
    CompileExpression(state, TakeArgument(state), Requested::Long);
    return !state.CompileFailed;
}

void GenerateCall(CompileState& state, const CallStatement& statement) {
    optimise::ArgumentMarks marks(state, !statement.fastRoutine.empty());
    // With three arguments, the first and second are pushed as words after they compile and the
    // third stays in d0 for the routine.
    for (int i = 0; i < statement.argumentCount; ++i) {
        marks.Begin();
        const bool compiled = statement.rule == ArgumentRule::Checked
                                  ? CompileCheckedArgument(state, statement.typeMessages[i])
                                  : CompileLongArgument(state);
        // On an error, neither routine call is emitted.
        if (!compiled) return;
        marks.End();
        if (i + 1 < statement.argumentCount) EmitLine(state, kPushWord);
    }
    EmitLine(state, statement.routineCall);
    // The marks taken around each argument are what the optimiser uses to route the arguments into
    // fastRegisters for fastRoutine.
    optimise::EmitRegisterCall(state, marks, statement.fastRegisters, {"\tjsr\t" + std::string(statement.fastRoutine)});
}

bool TakeDataLabel(CompileState& state, std::string_view missingMessage, std::string& label) {
    label = TakeArgument(state);
    if (label.empty() || (state.LabelsPrechecked && IsNewLabel(state, label))) {
        ReportCompileError(state, missingMessage);
        return false;
    }
    MarkWordDataLabel(state, label);  // tiles, colours and maps are read by words or longs
    return true;
}

// A label "TILES" becomes "__DATA_PTILES".
std::string DataLabel(const std::string& label) { return "__DATA_P" + label; }

// An argument that is present but empty gives false here, unlike ArgumentAt alone.
bool FilledArgumentAt(CompileState& state) { return ArgumentAt(state) && !ArgumentText(state).empty(); }

}  // namespace tarnwick::video
