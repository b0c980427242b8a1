// The assembler's pipeline in one place:
//   reader.cpp      lines from files, include/macro/rept/conditional expansion (done once)
//   line_fields.cpp split a line into label, mnemonic, size and operand text
//   expression.cpp  expressions compiled to postfix nodes, evaluated on every pass
//   operands.cpp    one operand record per addressing mode
//   instructions.cpp the instruction set as data rows
//   encoder.cpp     instruction words from a row and resolved operands
//   directives.cpp  directive rows and their handlers
//   passes.cpp      addresses and sizes over passes until nothing moves, then the image
//   diagnostics.cpp the messages as data rows
#pragma once

#include "tarnwick/assembler.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnwick::assembler::detail {

// ---------------------------------------------------------------- diagnostics.cpp
enum class Msg : std::uint8_t {
    UndefinedSymbol, SymbolRedefined, UnknownInstruction, BadAddressingMode, BadSize, BadOperandCount,
    BadExpression, DivisionByZero, BranchOutOfRange, ShortBranchToNext, ValueOutOfRange, FileNotFound,
    IncludeTooDeep, UnbalancedIf, UnbalancedMacro, UnbalancedRept, MissingEndr, MissingEndm, MissingEndif,
    OddAddress, TooManyPasses, ConditionNotKnown, ShiftCountRange, QuickRange, UnknownOption, BadRegisterList,
    UserMessage, UserWarning, UserError, UserFail, BadString, MissingLabel, NotDuringPass, BadFileName,
    TooManyErrors, MacroRedefined, BadIndexRegister, BadRegister, DisplacementRange, ShiftOutsideMacro,
    CountNegative, AbsoluteWordRange, SetLabelConflict, ImageTooLarge, NotARegularFile, FileTooLarge,
    ExpansionTooLarge, AddressBeyond24Bits,
};
struct MsgRow {
    Msg id;
    Severity severity;
    const char* text;  // "%s" is replaced by the message's argument
};
const MsgRow& MessageRow(Msg id);

// Where a statement came from: a file and line, and the line's text.
struct SourceLoc {
    std::uint32_t file = 0;
    std::uint32_t line = 0;
    std::string_view text;
};

// ---------------------------------------------------------------- expression.cpp
enum class ExprOp : std::uint8_t {
    Num, Sym, Pc, Neg, Com, Add, Sub, Mul, Div, Mod, Shl, Shr, And, Xor, Or, Eq, Ne, Lt, Gt, Le, Ge,
};
struct ExprNode {
    ExprOp op;
    std::int32_t sym;
    std::int64_t num;
};
struct Expr {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool Empty() const { return count == 0; }
};
// A value: known is false while a symbol in it is still undefined; rel counts address symbols
// (1 = an address in the program, 0 = a plain number), which PC-relative optimisation needs.
struct Value {
    std::int64_t v = 0;
    bool known = true;
    std::int8_t rel = 0;
};

// ---------------------------------------------------------------- operands.cpp
// Addressing modes, as bits so instruction rows can hold sets of them.
enum ModeBit : std::uint32_t {
    mDn = 1u << 0,     // d0
    mAn = 1u << 1,     // a0
    mInd = 1u << 2,    // (a0)
    mPost = 1u << 3,   // (a0)+
    mPre = 1u << 4,    // -(a0)
    mDisp = 1u << 5,   // d16(a0)  (d16,a0)
    mIndex = 1u << 6,  // d8(a0,d0.w)  (d8,a0,d0.l)
    mAbsW = 1u << 7,   // $1234.w  (label).w
    mAbsL = 1u << 8,   // label  $FF0000  (label)  label.l
    mPcDisp = 1u << 9, // d16(pc)
    mPcIndex = 1u << 10, // d8(pc,d0.w)
    mImm = 1u << 11,   // #value
    mSR = 1u << 12,    // sr
    mCCR = 1u << 13,   // ccr
    mUSP = 1u << 14,   // usp
    mList = 1u << 15,  // d0-d3/a0 (movem)
};
constexpr std::uint32_t kAll = 0x0FFF;
constexpr std::uint32_t kData = kAll & ~mAn;
constexpr std::uint32_t kMemory = kData & ~mDn;
constexpr std::uint32_t kControl = mInd | mDisp | mIndex | mAbsW | mAbsL | mPcDisp | mPcIndex;
constexpr std::uint32_t kAlterable = mDn | mAn | mInd | mPost | mPre | mDisp | mIndex | mAbsW | mAbsL;
constexpr std::uint32_t kDataAlt = kAlterable & ~mAn;
constexpr std::uint32_t kMemAlt = kDataAlt & ~mDn;
constexpr std::uint32_t kCtrlAlt = kControl & ~(mPcDisp | mPcIndex);

enum class Syntax : std::uint8_t { Dn, An, Ind, Post, Pre, Disp, Index, Abs, PcDisp, PcIndex, Imm, SR, CCR, USP, List };

// One operand as written; the final mode of Abs (word, long or PC-relative) and of Disp with a
// zero displacement is chosen on each pass from values and options.
struct Operand {
    Syntax syntax = Syntax::Dn;
    std::uint8_t reg = 0;        // data/address register number, base register
    std::uint8_t indexReg = 0;   // 0-7 data, 8-15 address
    bool indexLong = false;
    std::uint8_t absSize = 0;    // 0 unspecified, 2 .w written, 4 .l written
    std::uint16_t regList = 0;   // bit 0 d0 .. bit 15 a7
    Expr expr;                   // displacement, address or immediate
};

// ---------------------------------------------------------------- instructions.cpp
enum class Kind : std::uint8_t {
    Inherent, Move, Movea, Moveq, Movem, Movep, Arith, ArithA, ArithI, ArithQ, Logic, Eor, Cmp, Cmpa, Cmpm,
    Extended, Shift, Branch, DBcc, Scc, Bit, Unary, Chk, MulDiv, Exg, Ext, Jump, Lea, Pea, Link, Unlk, Swap,
    Tas, Trap, Stop, Nbcd,
};
enum SizeBit : std::uint8_t { sB = 1, sW = 2, sL = 4, sS = 8 };
struct InstrRow {
    const char* name;
    Kind kind;
    std::uint16_t opcode;
    std::uint8_t sizes;     // sizes that may be written
    std::uint8_t defSize;   // size when none is written (0 for none)
    std::uint32_t src;      // modes allowed for the first operand
    std::uint32_t dst;      // modes allowed for the second operand
};
const InstrRow* FindInstruction(std::string_view lowerName);
// Every mnemonic of the table, in table order (for the IDE's colouring).
std::vector<std::string_view> InstructionNames();

// ---------------------------------------------------------------- options
struct OptFlags {
    bool pcRelative : 1 = false;   // op+
    bool shortBranch : 1 = false;  // os+
    bool absWord : 1 = false;      // ow+
    bool zeroDisp : 1 = false;     // oz+
    bool addQuick : 1 = false;     // oaq+
    bool subQuick : 1 = false;     // osq+
    bool moveQuick : 1 = false;    // omq+
    bool autoEven : 1 = false;     // ae+
};

// ---------------------------------------------------------------- statements
enum class StmtKind : std::uint8_t {
    Label, Instr, Dc, Dcb, Ds, Even, Cnop, Align, Org, Obj, Objend, Equ, Set, Rs, RsSet, Incbin,
};
struct Statement {
    StmtKind kind = StmtKind::Label;
    std::uint8_t size = 0;        // 1, 2, 4 or 0; branches: 1 for .s/.b
    OptFlags opt;
    std::uint16_t operandCount = 0;
    std::int32_t label = -1;      // symbol defined at this statement (address label, or equ/set target)
    const InstrRow* row = nullptr;
    std::uint32_t operandFirst = 0;  // into Assembler::operands (instructions) or exprs (data)
    std::uint32_t loc = 0;           // into Assembler::locs
    std::uint32_t length = 0;        // bytes, from the last pass
    std::int32_t address = 0;        // from the last pass
};

struct DataItem {       // one dc item: an expression or a string
    Expr expr;
    std::string_view text;
    bool isString = false;
};

// ---------------------------------------------------------------- symbols
enum class SymKind : std::uint8_t { Undefined, Label, Equ, Set, Register };
struct Symbol {
    std::string name;
    SymKind kind = SymKind::Undefined;
    bool hasValue = false;    // a value exists (from this or an earlier pass)
    bool referenced = false;
    std::int8_t rel = 0;
    std::int64_t value = 0;
};

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        std::uint64_t h = 1469598103934665603ull;
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};
template <typename T>
using NameMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

struct Macro {
    std::string name;
    std::vector<std::string> params;   // named parameters, in order
    std::vector<std::string_view> body;
    std::vector<std::uint32_t> bodyLines;
    std::uint32_t file = 0;
};

struct LineFields;

class Assembler {
public:
    explicit Assembler(const AssembleOptions& options);
    AssembleResult Run();

    // ---- diagnostics
    void Report(Msg id, const SourceLoc& loc, std::string_view arg = {});
    void ReportAt(Msg id, std::uint32_t locIndex, std::string_view arg = {});
    bool TooManyErrors() const { return errorCount_ >= options_.errorLimit; }

    // ---- expressions (expression.cpp)
    // Parses text into the node pool; on failure reports at loc and returns false.
    bool ParseExpression(std::string_view text, Expr& out, const SourceLoc& loc);
    bool FastExpression(std::string_view text);
    Value Evaluate(const Expr& e, std::int64_t pc, bool report, std::uint32_t locIndex);
    // Value while reading, where * has no address yet: unknown when the expression uses *.
    Value EvaluateWhileReading(const Expr& e, std::uint32_t locIndex);
    // Value during reading: labels not yet placed make it unknown.
    bool EvaluateNow(std::string_view text, std::int64_t& value, const SourceLoc& loc, bool mustBeKnown);

    // ---- symbols
    std::int32_t SymbolId(std::string_view name);   // creates an undefined entry when new
    std::int32_t FindSymbol(std::string_view name) const;
    std::string QualifiedName(std::string_view name) const;
    bool IsLocalName(std::string_view name) const;
    bool DefineSymbol(std::string_view name, SymKind kind, const SourceLoc& loc, std::int32_t& id);
    int RegisterAlias(std::string_view name) const;   // equr name -> 0..15, or -1

    // ---- operands (operands.cpp)
    bool ParseOperand(std::string_view text, Operand& op, const SourceLoc& loc, bool listAllowed);

    // ---- reading (reader.cpp)
    void ReadFile(const std::string& path, const SourceLoc* from);
    void ReserveFor(std::string_view text);
    void ProcessLine(std::string_view line, std::uint32_t file, std::uint32_t lineNo);

    // ---- directives (directives.cpp), one handler per row of the directive table
    struct DirectiveArgs {
        std::string_view label;
        std::string_view size;
        std::string_view operands;
        const SourceLoc& loc;
    };
    bool ApplyOption(std::string_view option, const SourceLoc& loc);
    void PlaceLabel(std::string_view label, const SourceLoc& loc, bool needsEven);
    void DoInclude(const DirectiveArgs& a);
    void DoIncbin(const DirectiveArgs& a);
    void DoEqu(const DirectiveArgs& a);
    void DoSet(const DirectiveArgs& a);
    void DoEqur(const DirectiveArgs& a);
    void DoReg(const DirectiveArgs& a);
    bool RegisterListOf(std::string_view text, std::uint16_t& mask) const;
    void DoRs(const DirectiveArgs& a);
    void DoRsSet(const DirectiveArgs& a);
    void DoRsReset(const DirectiveArgs& a);
    void DoDc(const DirectiveArgs& a);
    void DoDcb(const DirectiveArgs& a);
    void DoDs(const DirectiveArgs& a);
    void DoEven(const DirectiveArgs& a);
    void DoCnop(const DirectiveArgs& a);
    void DoAlign(const DirectiveArgs& a);
    void DoOrg(const DirectiveArgs& a);
    void DoObj(const DirectiveArgs& a);
    void DoObjend(const DirectiveArgs& a);
    void DoEnd(const DirectiveArgs& a);
    void DoOpt(const DirectiveArgs& a);
    void DoRept(const DirectiveArgs& a);
    void DoEndr(const DirectiveArgs& a);
    void DoMacro(const DirectiveArgs& a);
    void DoEndm(const DirectiveArgs& a);
    void DoMexit(const DirectiveArgs& a);
    void DoShift(const DirectiveArgs& a);
    void DoInform(const DirectiveArgs& a);
    void DoFail(const DirectiveArgs& a);
    void DoNothing(const DirectiveArgs& a);
    void DefineValue(const DirectiveArgs& a, StmtKind kind, SymKind symKind);
    int DataSize(const DirectiveArgs& a, int defaultSize);

    // ---- passes (passes.cpp)
    bool RunPasses();
    std::uint32_t EncodeInstruction(const Statement& st, std::int64_t pc, bool emit, std::uint8_t* out);

    // state shared by the stages ------------------------------------------------------------
    const AssembleOptions& options_;
    std::vector<std::string> fileNames_;
    std::deque<std::string> texts_;           // file contents and generated lines; stable addresses
    std::vector<SourceLoc> locs_;
    std::vector<std::string_view> operandTexts_;  // scratch for one line's operands
    std::vector<Statement> statements_;
    std::vector<Operand> operands_;
    std::vector<ExprNode> nodes_;
    std::vector<Expr> exprs_;                 // directive arguments
    std::vector<DataItem> items_;
    std::vector<std::vector<std::uint8_t>> blobs_;
    std::vector<Symbol> symbols_;
    NameMap<std::int32_t> symbolIndex_;
    NameMap<int> registerAliases_;
    NameMap<std::uint16_t> registerLists_;    // reg names for movem
    NameMap<std::unique_ptr<Macro>> macros_;
    std::vector<Diagnostic> diagnostics_;
    int errorCount_ = 0;
    int warningCount_ = 0;
    bool tooManyReported_ = false;

    OptFlags opt_;
    bool caseSensitive_ = true;
    bool blanksInOperands_ = false;
    std::string scope_;        // last global label, for local labels
    std::int32_t rsSymbol_ = -1;

    // reader state
    struct CondLevel { bool active; bool taken; bool parentActive; SourceLoc loc; };
    std::vector<CondLevel> conds_;
    int depth_ = 0;
    bool ended_ = false;
    std::size_t lineCount_ = 0;
    // capture of a macro or rept body
    enum class Capture : std::uint8_t { None, Macro, Rept };
    Capture capture_ = Capture::None;
    int captureNesting_ = 0;
    std::unique_ptr<Macro> captureMacro_;
    std::int64_t reptCount_ = 0;
    SourceLoc captureLoc_;
    // macro invocation state
    struct MacroFrame {
        const Macro* macro;
        std::vector<std::string> args;
        std::string sizeText;
        std::uint32_t unique;
        bool exit = false;
        std::size_t condDepth;
    };
    std::vector<MacroFrame*> macroStack_;
    std::uint32_t uniqueCounter_ = 0;

    // pass state
    int passes_ = 0;
    std::int64_t passShift_ = 0;
    std::int64_t lastSize_ = 0;   // bytes of the last pass, to size the output once  // how far the current statement moved since the last pass
    struct Chunk { std::int64_t origin; std::vector<std::uint8_t> bytes; };
    std::vector<Chunk> chunks_;

    // helpers used by several stages
    void AddStatement(Statement st, const SourceLoc& loc);
    std::uint32_t AddLoc(const SourceLoc& loc);
    void ExpandMacro(const Macro& m, std::string_view sizeText, std::string_view operands, const SourceLoc& loc);
    void ReplayRept(const std::vector<std::string_view>& body, const std::vector<std::uint32_t>& lines,
                    std::uint32_t file, std::int64_t count);
    void FinishCapture(const SourceLoc& loc);
    void CaptureLine(std::string_view line, const SourceLoc& loc);
    bool Conditional(std::string_view lower, const LineFields& f, const SourceLoc& loc);
    void Instruction(const InstrRow& row, const LineFields& f, const SourceLoc& loc);
    bool Pass(bool emit);
    struct PassState;
    void SetLength(PassState& ps, Statement& st, std::int64_t n);
    void Pad(PassState& ps, Statement& st, std::int64_t n);
    bool Known(PassState& ps, const Statement& st, std::uint32_t exprIndex, std::int64_t& out);
    void CheckEven(PassState& ps, const Statement& st, const char* what);
    std::int64_t RepeatCount(PassState& ps, const Statement& st);
    void PassLabel(PassState& ps, Statement& st);
    void PassInstruction(PassState& ps, Statement& st);
    void PassDc(PassState& ps, Statement& st);
    void PassDcb(PassState& ps, Statement& st);
    void PassDs(PassState& ps, Statement& st);
    void PassAlign(PassState& ps, Statement& st);
    void PassOrigin(PassState& ps, Statement& st);
    void PassValue(PassState& ps, Statement& st);
    void PassRs(PassState& ps, Statement& st);
    void PassIncbin(PassState& ps, Statement& st);
    void Output(const std::uint8_t* bytes, std::size_t n, std::int64_t phys);
    void OutputZeros(std::size_t n, std::int64_t phys);
    bool InAddressSpace(std::int64_t phys, std::size_t n);
    // Finds and reads a file; false with the reason in problem (FileNotFound, NotARegularFile,
    // FileTooLarge). limit caps the bytes read (sources and incbin data have their own caps).
    bool LoadFile(const std::string& path, const std::string& fromDir, std::string& resolved, std::string_view& content,
                  std::size_t limit, Msg& problem);
    void ReportFileProblem(Msg problem, const SourceLoc& loc, const std::string& path, std::size_t limit);
    // Counts a line read or made by expansion; false (once reported, and reading ends) past the caps.
    bool WithinExpansionBudget(const SourceLoc& loc, std::size_t bytes);
    std::size_t expandedBytes_ = 0;
    std::size_t incbinBytes_ = 0;
    bool expansionStopped_ = false;
    bool imageOverflow_ = false;   // a pass placed bytes beyond the 24-bit address space
    std::vector<std::string> filesRead_;   // every file read from disk, for the caller's same-file checks
};

using DirectiveHandler = void (Assembler::*)(const Assembler::DirectiveArgs&);
struct DirectiveRow {
    const char* name;
    bool ownsLabel;       // the label names what the directive defines (equ, set, macro...)
    bool needsEven;       // under ae+ the line starts on an even address (word and long data)
    DirectiveHandler handler;
};
const DirectiveRow* FindDirective(std::string_view lowerName);
// Every directive of the table, then the conditional-assembly words the reader knows.
std::vector<std::string_view> DirectiveNames();
std::vector<std::string_view> ConditionalWords();

// ---------------------------------------------------------------- line_fields.cpp
struct LineFields {
    std::string_view label;
    std::string_view mnemonic;
    std::string_view size;      // text after the first '.' of the mnemonic
    std::string_view operands;
    bool labelIndented = false;
};
// Splits a line. knownWord tells whether a word is a mnemonic, directive or macro, so an indented
// "name equ value" can be told from an instruction.
LineFields SplitLine(std::string_view line, bool blanksInOperands);
std::string_view Trim(std::string_view s);
std::vector<std::string_view> SplitOperands(std::string_view text);
void SplitOperandsInto(std::string_view text, std::vector<std::string_view>& out);
bool IsIdentStart(char c);
bool IsIdentChar(char c);
void ToLower(std::string_view in, std::string& out);
int SizeFromText(std::string_view sizeText);   // "b" 1 "w" 2 "l" 4 "s" 1; 0 none; -1 bad
// Register number of a name: d0-d7 -> 0-7, a0-a7/sp -> 8-15, -1 otherwise.
int RegisterNumber(std::string_view name);

}  // namespace tarnwick::assembler::detail
