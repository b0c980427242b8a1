// Label, variable and constant tables, the operand classifier, the end-of-statement test,
// the one compile-error reporter and the shared number reader / writer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/compile_state.h"
#include "core/value_types.h"

namespace tarnwick {

// --- label table (user labels without "__LABEL_", plus "endcode") ---
bool IsNewLabel(const CompileState& state, std::string_view name);
void AddLabel(CompileState& state, std::string name);

// --- variable table (full storage labels such as "__INTEGER_x") ---
bool IsNewVariable(const CompileState& state, std::string_view label);
void AddVariable(CompileState& state, std::string label, std::int32_t size);
// Adds the variable when it is not in the table yet.
void DeclareVariable(CompileState& state, const std::string& label, std::int32_t size);

// --- constants (names upper-cased, without "#") ---
// Index of the constant (1-based) or 0 when it is not defined.
std::size_t FindConstant(const CompileState& state, std::string_view upperName);

// Tells what kind of operand the text is. On return operand holds the stripped operand (suffix,
// quotes and index removed; a string constant's "'" turned into "',39,'") and, for an ARRAY_
// class, index holds the index text. Pass index empty. Never fails.
OperandClass ClassifyOperand(std::string& operand, std::string& index);

// True while the token at TokenIndex is an argument of the current statement.
bool MoreArguments(const CompileState& state);

// Shows the "Compile Error" box through the host (first error only) and sets CompileFailed.
void ReportCompileError(CompileState& state, std::string_view message);
// "Label does not exist!", naming the label meant when one differs only in letter case.
void ReportMissingLabel(CompileState& state, const std::string& label);
// The same for an error that belongs to another source position than the current line.
void ReportCompileErrorAt(CompileState& state, std::string_view message, SourcePosition position);
// The file of a position, or nullptr for text of no source line.
const SourceFile* SourceFileAt(const CompileState& state, SourcePosition position);
// A note or warning at a source position (the compilation goes on).
void ShowDiagnostic(CompileState& state, DiagnosticKind kind, std::string_view message, SourcePosition position);

// The one number reader: sign, decimal digits, fraction, exponent; "&H" hex and "&O" octal
// (up to 4 hex digits: signed 16-bit; 5 to 8: signed 32-bit). 0 when no number starts the text.
double NumericValue(std::string_view text);
// A value the generated code can hold in 32 bits: -2147483648 to 4294967295 (LONG values are
// unsigned in comparisons), and never infinite or NaN.
bool FitsLongValue(double value);
// A 24-bit address of the console: 0 to &HFFFFFF.
bool FitsAddress(double value);
// Messages and status texts: " 12", "-3", " .5", at most 15 significant digits.
std::string NumberText(double number);
// A value as generated code writes it: plain decimal, no blanks ("&h1F" -> "31").
std::string DecimalText(double number);
// Upper-case hexadecimal without leading zeros ("FF002A").
std::string HexText(std::uint32_t value);

// Text for an assembler string between single quotes: a quote inside is written as the byte 39.
std::string QuoteApostrophes(std::string_view text);

std::string ToUpper(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

}  // namespace tarnwick
