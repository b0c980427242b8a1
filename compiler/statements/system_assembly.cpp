// Assembly inside a BASIC program: ASM lines and ASM blocks written into the program text,
// LIBRARY and INCASM files included after the program's code, and the CALL statement that
// runs an assembly routine with its arguments on the string heap.
#include <filesystem>
#include <string>

#include "expression/expression.h"
#include "expression/heap_base.h"
#include "core/compile_state.h"
#include "core/paths.h"
#include "core/symbols.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Takes the driver's next source line as the current one: LineNumber and CurrentLine follow it,
// so whatever is emitted for it is attributed to that line.
std::string TakeSourceLine(CompileState& state) {
    state.source.CurrentLine = state.source.SourceLines[state.source.LineNumber];
    ++state.source.LineNumber;
    return state.source.CurrentLine;
}

// The text between the quotes of a string constant token, exactly as written.
std::string QuotedText(const std::string& token) {
    std::string text = token.substr(1);
    if (!text.empty() && text.back() == '"') text.pop_back();
    return text;
}

// A file name argument as written, or the text between its quotes (so a name with blanks can
// be given).
std::string FileNameArgument(const std::string& token) {
    return StartsWith(token, "\"") ? QuotedText(token) : token;
}

bool IsExistingFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void AddLibraryInclude(CompileState& state, const std::string& path, std::string keyword) {
    state.source.InputFiles.push_back(path);
    state.output.LibraryIncludes += "\tinclude\t" + AssemblerPathText(path);
    state.output.LibraryIncludes += kLineEnd;
    state.output.LibraryFiles.push_back({path, std::move(keyword), CurrentPosition(state)});
}

// ASM "text": the text of the string constant becomes one line of the program.
void GenerateAsmLine(CompileState& state) {
    const std::string token = TakeArgument(state);
    std::string operand = token;
    std::string index;
    if (ClassifyOperand(operand, index) != OperandClass::StringCon)
        return ReportCompileError(state, MessageText(Message::AssemblyStringConstant));
    // The text as written: a quote inside it stays a quote (the classifier would turn it into
    // the ',39,' of a data string).
    EmitLine(state, "\t" + QuotedText(token));
}

// ASM on its own: the following source lines go into the program text unchanged, up to ENDASM
// or the end of the source. Each counts as a compiled line for the periodic writing and the
// progress display, counted while LineNumber still names it: the ASM line and every block line
// but the last here, the last one by the driver's end-of-line step.
void GenerateAsmBlock(CompileState& state) {
    EmitLine(state, NumberedLabel("__INDEPLABEL", state.AsmLabelCount++) + ":");
    bool uncounted = true;  // the line LineNumber names (the ASM line first)
    while (state.source.LineNumber < state.source.SourceLineCount) {
        state.Host->Yield();  // as the driver does once per line: a long block keeps the IDE alive
        if (uncounted) CountCompiledLine(state);
        const std::string line = TakeSourceLine(state);
        uncounted = !line.empty();
        if (IsEndAsmLine(line)) return;
        EmitLine(state, line);
    }
}

}  // namespace

bool OpensAsmBlock(const CompileState& state) {
    for (std::int32_t i = 0; i <= state.line.LastToken && i < kTokenSlots; ++i) {
        if (!state.line.Tokens[i].IsStatement("ASM")) continue;
        const std::int32_t next = i + 1;
        if (next > state.line.LastToken || next >= kTokenSlots || !state.line.Tokens[next].IsArgument()) return true;
    }
    return false;
}

// A block ends at a line that reads ENDASM once blanks and tabs are gone, in any letter case
// ("end asm", "  EndAsm").
bool IsEndAsmLine(std::string_view line) {
    std::string squeezed;
    for (char c : line) {
        if (c != ' ' && c != '\t') squeezed += c;
    }
    return ToUpper(squeezed) == "ENDASM";
}

void SkipAsmBlock(CompileState& state) {
    while (state.source.LineNumber < state.source.SourceLineCount) {
        if (IsEndAsmLine(TakeSourceLine(state))) return;
    }
}

void GenerateAsm(CompileState& state) {
    if (ArgumentAt(state)) return GenerateAsmLine(state);
    GenerateAsmBlock(state);
}

// LIBRARY name: a file of the library folder, included after the program behind a label of its
// own (numbered with the ASM blocks).
void GenerateLibrary(CompileState& state) {
    if (state.LibraryFolder.empty()) state.LibraryFolder = LibraryFolder();
    const std::string path = state.LibraryFolder + FileNameArgument(TakeArgument(state));
    if (!IsExistingFile(path)) return ReportCompileError(state, FormatMessage(Message::LibraryFileNotFound, path));
    state.output.LibraryIncludes += NumberedLabel("__INDEPLABEL", state.AsmLabelCount++) + ":";
    state.output.LibraryIncludes += kLineEnd;
    AddLibraryInclude(state, path, "LIBRARY");
}

// INCASM name: an assembly file beside the program's source, included after the program.
void GenerateIncAsm(CompileState& state) {
    const std::string path = state.SourceFolder + FileNameArgument(TakeArgument(state));
    if (!IsExistingFile(path)) return ReportCompileError(state, FormatMessage(Message::CannotFindFileAndPath, path));
    AddLibraryInclude(state, path, "INCASM");
}

// CALL routine {, argument}: the arguments are appended to the heap in order (numbers as longs,
// strings zero-terminated and padded to an even address), then a5 goes back to the heap base
// and the routine is called. A routine called from the main program finds its arguments at
// HEAPSTART; one called from an interrupt routine finds them at HEAPSTART + HEAP_OFFSET
// (the routine's own heap area): in both cases at a5 on entry.
void GenerateCallStatement(CompileState& state) {
    const std::string routine = TakeArgument(state);
    if (routine.empty()) return ReportCompileError(state, MessageText(Message::MissingCallName));
    while (ArgumentAt(state)) {
        const std::string argument = TakeArgument(state);
        if (argument.empty()) continue;
        const ValueType type = CompileExpression(state, argument, Requested::Any);
        if (state.CompileFailed) return;
        if (type == ValueType::String) {
            EmitLine(state, "\tjsr\tallign_heap");
        } else if (IsNumeric(type)) {
            EmitLine(state, "\tmove.l\td0,(a5)+");
        } else {
            return ReportCompileError(state, MessageText(Message::VariableTypeUnsupported));
        }
    }
    EmitHeapBase(state, "a5");
    EmitLine(state, "\tjsr\t" + routine);
}

}  // namespace tarnwick
