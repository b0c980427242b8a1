// Data statements: DATA/DATAINT/DATALONG (DC.B/DC.W/DC.L) and DATAFILE write the data area
// (basicdat.s) at once, in source order; RESTORE/RELOAD, READ*, WRITE* emit code that walks it
// through the data pointer a6.
#include <filesystem>
#include <optional>
#include <string>

#include "expression/expression.h"
#include "core/paths.h"
#include "core/symbols.h"
#include "statements/data_picture.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// --- DATA ----------------------------------------------------------------------------------

// A string item becomes an assembler string between single quotes; a quote inside it is
// written as the byte 39 so that the line still assembles.
std::string DataStringItem(const std::string& item) {
    const std::string body = item.size() >= 2 ? item.substr(1, item.size() - 2) : "";
    return "'" + QuoteApostrophes(body) + "'";
}

std::string DataItem(const std::string& item) {
    if (StartsWith(item, "\"")) return DataStringItem(item);
    if (StartsWith(item, "'")) return "',39,'";
    if (StartsWith(item, "&h")) return " $" + item.substr(2);
    return item;
}

// The bytes a DATA item takes: a string its text, a number one; std::nullopt when unsure.
std::optional<std::size_t> DataItemBytes(const std::string& item) {
    if (StartsWith(item, "\"")) return item.size() >= 2 ? std::optional<std::size_t>(item.size() - 2) : std::nullopt;
    if (StartsWith(item, "'")) return std::nullopt;
    return 1;
}

void GenerateDataLine(CompileState& state, std::string_view directive, bool aligned) {
    if (aligned) WriteDataLine(state, "\tEVEN");
    if (!ArgumentAt(state)) return ReportCompileError(state, MessageText(Message::DataStatementHasNoData));
    std::string line = "\t" + std::string(directive) + "\t";
    std::optional<std::size_t> bytes = 0;
    bool first = true;
    while (ArgumentAt(state)) {
        if (!first) line += ",";
        const std::string item = TakeArgument(state);
        const std::optional<std::size_t> itemBytes = DataItemBytes(item);
        bytes = bytes && itemBytes ? std::optional<std::size_t>(*bytes + *itemBytes) : std::nullopt;
        line += DataItem(item);
        first = false;
    }
    WriteDataLine(state, line);
    if (!aligned) CountDataBytes(state, bytes);  // words and longs keep an even end
}

// --- READ ----------------------------------------------------------------------------------

// One READ-type statement: which variable kinds it fills and how.
struct ReadForm {
    std::string_view readLine;        // fetches the next value into d0
    std::string_view stringMessage;   // "" when strings are read
    std::string_view integerMessage;  // "" when integers are read
};
constexpr ReadForm kReadBytes{"\tmove.b\t(a6)+,d0", "", ""};
constexpr ReadForm kReadWords{"\tmove.w\t(a6)+,d0", MessageText(Message::ReadIntNoStrings), ""};
constexpr ReadForm kReadLongs{"\tmove.l\t(a6)+,d0", MessageText(Message::ReadLongNoStrings),
                              MessageText(Message::ReadLongNoIntegers)};

void ReadOneVariable(CompileState& state, const ReadForm& form, std::string variable) {
    if (variable.empty()) return ReportCompileError(state, MessageText(Message::ExpectingVariable));
    std::string index;
    const OperandClass kind = ClassifyOperand(variable, index);
    if (kind == OperandClass::StringVar) {
        if (!form.stringMessage.empty()) return ReportCompileError(state, form.stringMessage);
        DeclareVariable(state, "__STRING_" + variable, StringSizeBytes(state));
        EmitLine(state, "\tmove.l\t#__STRING_" + variable + ",a0");
        EmitLine(state, "\tjsr\tpopdatastring");
        return;
    }
    if (kind == OperandClass::IntegerVar) {
        if (!form.integerMessage.empty()) return ReportCompileError(state, form.integerMessage);
        DeclareVariable(state, "__INTEGER_" + variable, 2);
        EmitLine(state, form.readLine);
        EmitLine(state, "\tmove.w\td0,(__INTEGER_" + variable + ")");
        return;
    }
    if (kind == OperandClass::LongVar) {
        DeclareVariable(state, "__LONG_" + variable, 4);
        EmitLine(state, form.readLine);
        EmitLine(state, "\tmove.l\td0,(__LONG_" + variable + ")");
        return;
    }
    ReportCompileError(state, MessageText(Message::ExpectingVariable));
}

// d0 is cleared once, so a byte read into it gives 0-255 in the whole register.
void GenerateReadForm(CompileState& state, const ReadForm& form) {
    if (!ArgumentAt(state)) return ReportCompileError(state, MessageText(Message::ReadHasNoVariables));
    EmitLine(state, "\tclr.l\td0");
    while (ArgumentAt(state)) {
        ReadOneVariable(state, form, TakeArgument(state));
        if (state.CompileFailed) return;
    }
}

// --- WRITE ---------------------------------------------------------------------------------

bool CompileWrittenValue(CompileState& state, Requested requestedType, ValueType& type) {
    if (!ArgumentAt(state)) {
        ReportMissingExpression(state);
        return false;
    }
    type = CompileExpression(state, TakeArgument(state), requestedType);
    return !state.CompileFailed;
}

}  // namespace

void GenerateData(CompileState& state) { GenerateDataLine(state, "dc.b", false); }

void GenerateDataInt(CompileState& state) { GenerateDataLine(state, "dc.w", true); }

void GenerateDataLong(CompileState& state) { GenerateDataLine(state, "dc.l", true); }

// DATAFILE name [, BIN]: a file from the source's folder, taken as raw bytes (BIN) or as
// assembler data lines; a PNG picture without BIN is converted (statements/data_picture.cpp).
void GenerateDataFile(CompileState& state) {
    WriteDataLine(state, "\tEVEN");
    std::string name, path;
    if (!TakeSourceFileArgument(state, name, path)) return;
    const bool binary = ToUpper(ArgumentText(state)) == "BIN";
    if (binary) TakeArgument(state);
    state.source.InputFiles.push_back(path);
    if (!binary && IsPictureFile(name)) return GenerateDataPicture(state, path, name);
    WriteDataLine(state, (binary ? "\tincbin\t" : "\tinclude\t") + AssemblerPathText(path));
    CountDataBytes(state, std::nullopt);
}

// RESTORE / RELOAD [label [, offset]]: points a6 at the data after a label, or at the start.
void GenerateRestore(CompileState& state) {
    const std::string label = TakeArgument(state);
    if (label.empty()) {
        EmitLine(state, "\tmove.l\t#__DATASTART,a6");
    } else {
        if (state.LabelsPrechecked && IsNewLabel(state, label)) {
            return ReportMissingLabel(state, label);
        }
        EmitLine(state, "\tmove.l\t#__DATA_P" + label + ",a6");
        if (!state.output.RestoredLabels.Contains(label)) state.output.RestoredLabels.Add(label);
    }
    const std::string offset = TakeArgument(state);
    if (offset.empty()) return;
    CompileExpression(state, offset, Requested::Long);
    if (state.CompileFailed) return;
    EmitLine(state, "\tadd.l\td0,a6");
}

void GenerateRead(CompileState& state) { GenerateReadForm(state, kReadBytes); }

// A label that RESTORE names is moved to an even address when the program reads words or longs.
void GenerateReadInt(CompileState& state) {
    state.output.ReadsWordData = true;
    GenerateReadForm(state, kReadWords);
}

void GenerateReadLong(CompileState& state) {
    state.output.ReadsWordData = true;
    GenerateReadForm(state, kReadLongs);
}

// WRITE expr: a string is copied with its terminator, a number as one byte.
void GenerateWrite(CompileState& state) {
    ValueType type = ValueType::None;
    if (!CompileWrittenValue(state, Requested::Any, type)) return;
    if (type == ValueType::String) EmitLine(state, "\tjsr\tpushdatastring");
    else if (IsNumeric(type)) EmitLine(state, "\tmove.b\td0,(a6)+");
}

void GenerateWriteInt(CompileState& state) {
    ValueType type = ValueType::None;
    if (!CompileWrittenValue(state, Requested::Long, type)) return;
    EmitLine(state, "\tmove.w\td0,(a6)+");
}

void GenerateWriteLong(CompileState& state) {
    ValueType type = ValueType::None;
    if (!CompileWrittenValue(state, Requested::Long, type)) return;
    EmitLine(state, "\tmove.l\td0,(a6)+");
}

}  // namespace tarnwick
