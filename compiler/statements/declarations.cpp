// Declarations and program options: DIM, FAKE and OPTION. They fill the variable and label
// tables, write equates into the data file, or set the option values the driver reads.
#include <array>
#include <cmath>
#include <string>

#include "core/symbols.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// --- DIM -----------------------------------------------------------------------------------

// The most a variable can take: the console's whole address space.
constexpr double kMaxVariableBytes = 16777216.0;

// Adds a declared variable; a second declaration of the same symbol is an error.
void DeclareNew(CompileState& state, const std::string& symbol, double size) {
    if (!IsNewVariable(state, symbol)) return ReportCompileError(state, MessageText(Message::VariableAlreadyExists));
    if (!(size >= 0 && size <= kMaxVariableBytes)) return ReportCompileError(state, MessageText(Message::InvalidSize));
    AddVariable(state, symbol, static_cast<std::int32_t>(size));
}

// An array bound or a STRING*n size: a number, or a constant defined with CONST.
double SizeValue(const CompileState& state, const std::string& text) {
    if (StartsWith(text, "#")) {
        const std::size_t found = FindConstant(state, ToUpper(text.substr(1)));
        if (found != 0) return std::round(state.symbols.ConstantValues[found]);
    }
    return std::round(NumericValue(text));
}

void DimArray(CompileState& state, const std::string& name, const std::string& bound, const std::string& type) {
    const double highest = SizeValue(state, bound);
    const bool isLong = type == "LONG";
    if (!isLong && type != "INTEGER") return ReportCompileError(state, MessageText(Message::CannotIdentifyVariableTypeBang));
    if (highest < 0) return ReportCompileError(state, MessageText(Message::InvalidSize));
    DeclareNew(state, (isLong ? "__LONG_" : "__INTEGER_") + name, (highest + 1) * (isLong ? 4 : 2));
}

void DimVariable(CompileState& state, const std::string& name, const std::string& type) {
    static constexpr std::string_view kFixedString = "STRING*";
    if (type == "LONG") return DeclareNew(state, "__LONG_" + name, 4);
    if (type == "INTEGER") return DeclareNew(state, "__INTEGER_" + name, 2);
    if (StartsWith(type, kFixedString)) {
        std::string sizeText = type.substr(kFixedString.size());
        const auto first = sizeText.find_first_not_of(" \t");
        sizeText = first == std::string::npos ? "" : sizeText.substr(first);
        const double length = SizeValue(state, sizeText);
        if (length <= 0) return ReportCompileError(state, MessageText(Message::InvalidSize));
        // Room for the characters and the terminating zero, rounded up to an even count.
        const double size = std::fmod(length, 2) != 0 ? length + 1 : length + 2;
        return DeclareNew(state, "__STRING_" + name, size);
    }
    if (StartsWith(type, "STRING")) return DeclareNew(state, "__STRING_" + name, StringSizeBytes(state));
    ReportCompileError(state, MessageText(Message::CannotIdentifyDataType));
}

// --- FAKE ----------------------------------------------------------------------------------

// The value a FAKE label stands for: a constant address, or a variable's (or array element's)
// storage. "" after an error.
std::string FakeValue(CompileState& state, std::string operand) {
    std::string index;
    const OperandClass kind = ClassifyOperand(operand, index);
    if (IsNumericConstant(kind)) {
        if (FitsLongValue(NumericValue(operand))) return IntegerPartText(NumericValue(operand));
        ReportCompileError(state, MessageText(Message::ConstantExceedsDataWidth));
        return "";
    }
    struct VariableKind {
        OperandClass kind;
        std::string_view prefix;
        std::int32_t size;  // 0: the string size
    };
    static constexpr std::array<VariableKind, 3> kVariables{{
        {OperandClass::IntegerVar, "__INTEGER_", 2},
        {OperandClass::LongVar, "__LONG_", 4},
        {OperandClass::StringVar, "__STRING_", 0}}};
    for (const VariableKind& row : kVariables) {
        if (row.kind != kind) continue;
        const std::string symbol = std::string(row.prefix) + operand;
        DeclareVariable(state, symbol, row.size != 0 ? row.size : StringSizeBytes(state));
        return symbol;
    }
    if (kind == OperandClass::ArrayIntegerVar || kind == OperandClass::ArrayLongVar) {
        const bool isLong = kind == OperandClass::ArrayLongVar;
        const std::string symbol = (isLong ? "__LONG_" : "__INTEGER_") + operand;
        if (IsNewVariable(state, symbol)) {
            ReportCompileError(state, MessageText(Message::ArraysPredimensioned));
            return "";
        }
        // The label designates element `index`: elements are 2 or 4 bytes apart.
        return symbol + (isLong ? "+4*" : "+2*") + index;
    }
    ReportCompileError(state, MessageText(Message::ExpectingVariableOrLongConstant));
    return "";
}

// --- OPTION --------------------------------------------------------------------------------

// The integer part of a numeric constant argument, or false (with typeMessage reported).
bool ConstantArgument(CompileState& state, std::string text, std::string_view typeMessage, double& value) {
    std::string index;
    const OperandClass kind = ClassifyOperand(text, index);
    if (kind != OperandClass::IntegerCon && kind != OperandClass::LongCon) {
        ReportCompileError(state, typeMessage);
        return false;
    }
    value = std::trunc(NumericValue(text));
    return true;
}

// An address argument: a constant from 0 to &HFFFFFF (the 68000 has 24 address lines).
bool AddressArgument(CompileState& state, std::string text, std::string_view typeMessage, double& value) {
    if (!ConstantArgument(state, std::move(text), typeMessage, value)) return false;
    if (FitsAddress(value)) return true;
    ReportCompileError(state, MessageText(Message::AddressOutOfRange));
    return false;
}

void OptionDedicatedSegaCd(CompileState& state) {
    if (state.Options.OutputTarget == Target::Cartridge) ReportCompileError(state, MessageText(Message::MustBeSegaCdOptions));
}

void OptionSegaCd(CompileState& state) { state.Options.OutputTarget = Target::BootCD; }

void OptionSegaCdProgram(CompileState& state) {
    if (state.AddScdUsed) return ReportCompileError(state, MessageText(Message::CannotSwitchTargetsAddScd));
    state.Options.OutputTarget = Target::CDProgram;
}

void OptionCartridge(CompileState& state) {
    if (state.CdCommandsUsed) return ReportCompileError(state, MessageText(Message::CannotSwitchTargetsCd));
    state.Options.OutputTarget = Target::Cartridge;
}

// The title goes into the image header as written between the quotes.
void OptionTitle(CompileState& state) {
    const std::string token = TakeArgument(state);
    std::string text = token;
    std::string index;
    if (ClassifyOperand(text, index) != OperandClass::StringCon) {
        return ReportCompileError(state, MessageText(Message::TitleStringConstant));
    }
    std::string title = token.substr(1);
    if (EndsWith(title, "\"")) title.pop_back();
    state.Options.ProgramTitle = ": " + title;
}

// An odd size is rounded up: every string variable then keeps the variables after it at even
// addresses, where the 68000 can read words and longs.
void OptionStringSize(CompileState& state) {
    double size = 0;
    if (!ConstantArgument(state, TakeArgument(state), MessageText(Message::ValueIntegerLongConstant), size)) return;
    if (size <= 0) return ReportCompileError(state, MessageText(Message::SizeGreaterThanZero));
    if (size > kMaxVariableBytes) return ReportCompileError(state, MessageText(Message::InvalidSize));
    if (std::fmod(size, 2) != 0) size += 1;
    state.Options.StringSize = DecimalText(size);
}

void OptionVarCaseOff(CompileState& state) { state.Options.VarCaseOff = true; }

// EXTERNALSRAM [address] [, size] [, EVEN | ODD | BOTH]
void OptionExternalSram(CompileState& state) {
    std::string address = TakeArgument(state);
    if (address.empty()) address = "&h200000";
    double addressValue = 0;
    if (!AddressArgument(state, address, MessageText(Message::AddressLongConstant), addressValue)) return;
    std::string size = TakeArgument(state);
    if (size.empty()) size = "16384";
    double sizeValue = 0;
    if (!ConstantArgument(state, size, MessageText(Message::SizeIntegerLongConstant), sizeValue)) return;
    const std::string mode = ToUpper(TakeArgument(state));
    // EVEN and ODD use every other byte, so the area spans twice the size.
    const double span = (mode == "EVEN" || mode == "ODD" ? 2 : 1) * sizeValue;
    if (!(sizeValue >= 0 && FitsAddress(addressValue + span)))
        return ReportCompileError(state, MessageText(Message::SaveRamSizeOutOfRange));
    state.Options.SramAddress = static_cast<std::uint32_t>(static_cast<std::int64_t>(addressValue));
    state.Options.SramSize = static_cast<std::uint32_t>(static_cast<std::int64_t>(sizeValue));
    state.Options.SramMode = (mode == "EVEN" || mode == "ODD") ? mode : "BOTH";
    state.Options.ExternalSram = true;
}

// The variables are laid out from this address on; words there must be at even addresses.
void OptionReorgVars(CompileState& state) {
    double address = 0;
    if (!AddressArgument(state, TakeArgument(state), MessageText(Message::ValueIntegerLongConstant), address)) return;
    const auto base = static_cast<std::uint32_t>(static_cast<std::int64_t>(address));
    if (base % 2 != 0) return ReportCompileError(state, MessageText(Message::AddressHasToBeEven));
    state.Options.VariableBase = base;
}

void OptionReorgCode(CompileState& state) {
    if (state.Options.OutputTarget != Target::CDProgram) return ReportCompileError(state, MessageText(Message::MustBeSegaCdProgram));
    double origin = 0;
    if (!AddressArgument(state, TakeArgument(state), MessageText(Message::ValueIntegerLongConstant), origin)) return;
    state.Options.CodeOrigin = static_cast<std::uint32_t>(static_cast<std::int64_t>(origin));
}

// Blanks between words are gone by the time OPTION sees its tokens, so an option that takes
// arguments arrives as one token "TITLE\"Run\"" or "STRINGSIZE64": its word is a prefix and the
// rest of the token is the first argument.
struct OptionRow {
    std::string_view word;
    Generator handler;
    bool takesArguments;
};
constexpr std::array<OptionRow, 10> kOptions{{
    {"DEDICATEDSEGACD", OptionDedicatedSegaCd, false},
    {"SEGACD", OptionSegaCd, false},
    {"SEGACDPROGRAM", OptionSegaCdProgram, false},
    {"CARTRIDGE", OptionCartridge, false},
    {"TITLE", OptionTitle, true},
    {"STRINGSIZE", OptionStringSize, true},
    {"VARCASEOFF", OptionVarCaseOff, false},
    {"EXTERNALSRAM", OptionExternalSram, true},
    {"REORGVARS", OptionReorgVars, true},
    {"REORGCODE", OptionReorgCode, true},
}};

const OptionRow* FindOption(const std::string& upperToken) {
    for (const OptionRow& row : kOptions) {
        if (row.word == upperToken) return &row;
    }
    for (const OptionRow& row : kOptions) {
        if (row.takesArguments && StartsWith(upperToken, row.word)) return &row;
    }
    return nullptr;
}

}  // namespace

// DIM name AS type, DIM name(highest) AS type: the storage follows the type word, not the
// name's suffix.
void GenerateDim(CompileState& state) {
    std::string name = TakeArgument(state);
    if (name.empty()) return ReportCompileError(state, MessageText(Message::MissingVariableNameInDim));
    std::string index;
    const OperandClass kind = ClassifyOperand(name, index);
    const std::string type = ToUpper(TakeArgument(state));
    if (IsArrayClass(kind)) return DimArray(state, name, index, type);
    DimVariable(state, name, type);
}

// FAKE label, variable-or-address: a data label (and code label) standing for that storage.
void GenerateFake(CompileState& state) {
    const std::string label = TakeArgument(state);
    if (label.empty()) return ReportCompileError(state, MessageText(Message::MissingFakeDataLabelName));
    if (state.LabelsPrechecked && !IsNewLabel(state, label)) {
        return ReportCompileError(state, MessageText(Message::LabelNameAlreadyExists));
    }
    AddLabel(state, label);
    if (!ArgumentAt(state)) return ReportCompileError(state, MessageText(Message::MissingVariable));
    const std::string value = FakeValue(state, TakeArgument(state));
    if (state.CompileFailed) return;
    WriteDataLine(state, "__LABEL_" + label + "\t=\t" + value);
    WriteDataLine(state, "__DATA_P" + label + "\t=\t" + value);
}

void GenerateOption(CompileState& state) {
    const std::string token = ArgumentText(state);
    const OptionRow* row = FindOption(ToUpper(token));
    if (row == nullptr) return ReportCompileError(state, MessageText(Message::OptionCannotBeIdentified));
    if (row->takesArguments) {
        // The rest of the token is the first argument, even when it is empty: in
        // "EXTERNALSRAM , 8192" the address is left out and 8192 is the size.
        state.line.Tokens[state.line.TokenIndex].text = token.substr(row->word.size());
    } else {
        TakeArgument(state);
    }
    row->handler(state);
}

}  // namespace tarnwick
