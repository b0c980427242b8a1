// The assembler's pipeline in one place:
//   assembler.cpp   the run from source to result, and the symbol table
//   reader.cpp      lines from files, include/macro/rept/conditional expansion (done once)
//   line_fields.cpp split a line into label, mnemonic, size and operand text
//   expression.cpp  expressions compiled to postfix nodes, evaluated on every pass
//   operands.cpp    one operand record per addressing mode
//   instructions.cpp the instruction set as data rows
//   encoder.cpp     instruction words from a row and resolved operands
//   directives.cpp  directive rows and their handlers
//   passes.cpp      addresses and sizes over passes until nothing moves, then the image
//   diagnostics.cpp the messages as data rows, and the table of lines they quote
#pragma once

#include "tarnwick/assembler.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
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
    UserMessage, UserWarning, UserError, UserFail, MissingLabel, BadFileName,
    TooManyErrors, MacroRedefined, BadRegister, DisplacementRange, ShiftOutsideMacro,
    CountNegative, AbsoluteWordRange, SetLabelConflict, ImageTooLarge, NotARegularFile, FileTooLarge,
    ExpansionTooLarge, AddressBeyond24Bits, FileShrank, FileChanged,
};
struct MsgRow {
    Msg id;
    const char* name;  // the id's name, the manual's anchor of the message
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

// Every line read or made by expansion, numbered in reading order (its loc). Lines that follow each
// other in one text are kept as one run, so a line costs nothing until a message asks for its text.
class LineTable {
public:
    // follows: the line comes right after the last one added, in the same text.
    std::uint32_t Add(std::string_view text, std::uint32_t file, std::uint32_t line, bool follows);
    SourceLoc At(std::uint32_t loc) const;

private:
    // A run holds at most this many lines, so finding a line's text reads at most that many lines.
    static constexpr std::uint32_t kRunLines = 64;
    struct Run {
        const char* begin;  // the first line's text
        const char* end;    // the end of the last line's text
        std::uint32_t file;
        std::uint32_t firstLine;
        std::uint32_t firstLoc;
    };
    std::vector<Run> runs_;
    std::uint32_t count_ = 0;
};

// ---------------------------------------------------------------- expression.cpp
enum class ExprOp : std::uint8_t {
    Num, Sym, Pc, Neg, Com, Add, Sub, Mul, Div, Mod, Shl, Shr, And, Xor, Or, Eq, Ne, Lt, Gt, Le, Ge,
};
// One postfix node: a number (values are 32-bit), a symbol's id, or an operator.
struct ExprNode {
    ExprOp op;
    std::int32_t value;
};
// An expression in four bytes. Most are one number or one symbol, held in the handle itself;
// longer ones are postfix nodes in the pool, after a first node that holds their count.
struct Expr {
    enum Tag : std::uint32_t { kEmpty = 0, kNumber = 1, kSymbol = 2, kPool = 3 };
    static constexpr std::uint32_t kPayload = 0x3FFFFFFF;
    std::uint32_t bits = 0;

    Tag Which() const { return static_cast<Tag>(bits >> 30); }
    bool Empty() const { return bits == 0; }
    std::int32_t Number() const { return static_cast<std::int32_t>(bits << 2) >> 2; }  // kNumber
    std::uint32_t Index() const { return bits & kPayload; }                          // kSymbol, kPool
    static bool FitsNumber(std::int64_t v) { return v >= -(1 << 29) && v < (1 << 29); }
    static Expr OfNumber(std::int32_t v) { return {kNumber << 30 | (static_cast<std::uint32_t>(v) & kPayload)}; }
    static Expr OfSymbol(std::int32_t id) { return {kSymbol << 30 | static_cast<std::uint32_t>(id)}; }
    static Expr OfPool(std::size_t first) { return {kPool << 30 | static_cast<std::uint32_t>(first)}; }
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

// One operand as written, in eight bytes; the final mode of Abs (word, long or PC-relative) and of
// Disp with a zero displacement is chosen on each pass from values and options.
struct Operand {
    Syntax syntax = Syntax::Dn;
    std::uint8_t reg = 0;        // data/address register number, base register
    std::uint8_t indexReg = 0;   // 0-7 data, 8-15 address
    std::uint8_t absSize : 3 = 0;  // 0 unspecified, 2 .w written, 4 .l written
    bool indexLong : 1 = false;
    Expr expr;                   // displacement, address or immediate; a register list's mask as a number

    // The registers as a movem mask, bit 0 d0 .. bit 15 a7 (one bit for a single register).
    std::uint16_t RegList() const {
        if (syntax == Syntax::Dn) return static_cast<std::uint16_t>(1u << reg);
        if (syntax == Syntax::An) return static_cast<std::uint16_t>(1u << (reg + 8));
        return syntax == Syntax::List ? static_cast<std::uint16_t>(expr.Number()) : 0;
    }
};
static_assert(sizeof(Operand) == 8);

// ---------------------------------------------------------------- instructions.cpp
enum class Kind : std::uint8_t {
    Inherent, Move, Movea, Moveq, Movem, Movep, Arith, ArithA, ArithI, ArithQ, Logic, Eor, Cmp, Cmpa, Cmpm,
    Extended, Shift, Branch, DBcc, Scc, Bit, Unary, Chk, MulDiv, Exg, Ext, Jump, Lea, Pea, Link, Unlk, Swap,
    Tas, Trap, Stop, Nbcd,
};
enum SizeBit : std::uint8_t { sB = 1, sW = 2, sL = 4, sS = 8 };
enum class Operands : std::uint8_t { None, One, Two, OneOrTwo };
struct InstrRow {
    const char* name;
    Kind kind;
    Operands operands;      // how many operands are written, checked once for every row
    std::uint16_t opcode;
    std::uint8_t sizes;     // sizes that may be written
    std::uint8_t defSize;   // size when none is written (0 for none)
    std::uint32_t src;      // modes allowed for the first operand
    std::uint32_t dst;      // modes allowed for the second operand
};
// The instruction table, in the order of its rows; statements name a row by its index.
std::span<const InstrRow> InstructionRows();
const InstrRow* FindInstruction(std::string_view lowerName);
inline const InstrRow& InstructionAt(std::uint8_t index) { return InstructionRows()[index]; }
inline std::uint8_t InstructionIndex(const InstrRow& row) {
    return static_cast<std::uint8_t>(&row - InstructionRows().data());
}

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
    Label, Instr, Dc, Dcb, Ds, Even, Cnop, Align, Org, Obj, Objend, Equ, Set, Rs, RsSet, Incbin, Fixed,
};
// One line's worth of code or data for the passes, in eight bytes: a large program has one per line.
struct Statement {
    StmtKind kind : 5 = StmtKind::Label;
    std::uint8_t size : 3 = 0;    // 1, 2, 4 or 0; branches: 1 for .s/.b
    OptFlags opt;
    std::uint8_t row = 0;         // instructions: the row's index in the instruction table; fixed: FixedCheck bits
    std::uint8_t count = 0;       // operands (instructions; kMoreOperands for more), expressions (dcb, cnop...),
                                  // lines (fixed)
    // By kind: the first operand (instructions), expression (dcb ds cnop align org obj rsset), dc line,
    // definition (equ set rs), binary (incbin) or run of fixed lines; for a label, its symbol.
    std::uint32_t first = 0;
};
static_assert(sizeof(Statement) == 8);
inline Statement StatementOf(StmtKind kind) {
    Statement st;
    st.kind = kind;
    return st;
}
constexpr std::uint8_t kMoreOperands = 255;

// What the passes keep per statement beside its record: its loc, as a step from the statement
// before (the rare long steps apart), and its length in the last pass (the rare long ones apart).
class StatementTrack {
public:
    void Add(std::uint32_t loc, std::uint32_t length);
    std::uint32_t Length(std::size_t i) const;
    bool SetLength(std::size_t i, std::uint32_t n);  // true when it changed
    // The locs in statement order: one call per statement, from the first.
    struct Walk {
        std::size_t farIndex = 0;
        std::uint32_t loc = 0;
    };
    std::uint32_t NextLoc(std::size_t i, Walk& walk) const;
    void Reserve(std::size_t n);
    void Release();

private:
    static constexpr std::uint8_t kFar = 255;
    std::vector<std::uint8_t> locSteps_;
    std::vector<std::uint32_t> farLocs_;
    std::vector<std::uint8_t> lengths_;
    std::unordered_map<std::uint32_t, std::uint32_t> longLengths_;
    std::uint32_t lastLoc_ = 0;
};

// Lines whose bytes depend on nothing but their own text (no symbol, no *, nothing relative to where
// they stand) are made into bytes once, while reading; a run of such lines that follow each other is
// one Fixed statement. Its lines are kept as marks (loc step, length, the even-address check the
// line needs), so a pass that must report at one of them finds it.
enum class FixedCheck : std::uint8_t { None, Instruction, WordData };
enum FixedRunBits : std::uint8_t {
    kCheckAtEven = 1,  // a checked line starts at an even offset in the run: an odd start is reported
    kCheckAtOdd = 2,   // one starts at an odd offset: an even start is reported
};
class FixedRuns {
public:
    // A line's bytes as a new run (closing the one before); where the run starts.
    std::uint32_t Start(std::span<const std::uint8_t> bytes, FixedCheck check, std::uint32_t loc);
    // A line's bytes at the end of the open run.
    void Append(std::span<const std::uint8_t> bytes, FixedCheck check, std::uint32_t loc);
    // Puts the open run's marks after its bytes; nothing joins it afterwards.
    void Close();
    // A run's bytes, all its lines together.
    const std::uint8_t* Bytes(std::uint32_t run) const { return pool_.data() + run; }
    // The lines of a run in order, from its first loc: one Next per line.
    struct Line {
        std::uint32_t loc;
        std::uint32_t length;
        FixedCheck check;
    };
    struct Walk {
        std::uint32_t at;
        std::uint32_t loc;
    };
    Walk Lines(std::uint32_t run, std::uint32_t length, std::uint32_t firstLoc) const {
        return {run + length, firstLoc - 1};
    }
    Line Next(Walk& walk) const;
    void Reserve(std::size_t bytes) { pool_.reserve(bytes); }

private:
    std::uint32_t ReadMark(std::uint32_t& at) const;
    std::vector<std::uint8_t> pool_;   // per run: its bytes, then one mark per line
    std::vector<std::uint8_t> open_;   // the marks of the open run
    std::uint32_t lastLoc_ = 0;
};

struct DataItem {       // one dc item: an expression, or a string whose bytes are in the strings pool
    static constexpr std::uint32_t kNotString = 0xFFFFFFFF;
    Expr expr;
    std::uint32_t textFirst = kNotString;
    std::uint32_t textSize = 0;
    bool IsString() const { return textFirst != kNotString; }
};
struct DcLine {         // the items of one dc line
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};
struct Definition {     // equ, set and rs: the symbol and its value
    std::int32_t label = -1;
    Expr value;
};

// ---------------------------------------------------------------- symbols
enum class SymKind : std::uint8_t { Undefined, Label, Equ, Set, Register };
struct Symbol {
    std::int64_t value = 0;
    std::uint32_t nameFirst = 0;  // in the symbol table's name pool; the name ends where the next begins
    SymKind kind = SymKind::Undefined;
    bool hasValue = false;    // a value exists (from this or an earlier pass)
    bool referenced = false;
    std::int8_t rel = 0;
};
static_assert(sizeof(Symbol) == 16);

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

// The rows of a table (instructions, directives) by their name field.
template <typename Row>
NameMap<const Row*> IndexByName(std::span<const Row> rows) {
    NameMap<const Row*> index;
    for (const Row& row : rows) index.emplace(row.name, &row);
    return index;
}
template <typename Row>
const Row* FindByName(const NameMap<const Row*>& index, std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// The symbols: records in the order they were made (a symbol's id is its place), the names in one
// pool, and an open-addressing index from name to id (a large program has one symbol in a few lines).
class SymbolTable {
public:
    std::int32_t Find(std::string_view name) const;  // -1 when there is none
    std::int32_t Add(std::string_view name);          // a new undefined symbol; the name must be new
    Symbol& operator[](std::int32_t id) { return symbols_[static_cast<std::size_t>(id)]; }
    const Symbol& operator[](std::int32_t id) const { return symbols_[static_cast<std::size_t>(id)]; }
    std::string_view Name(std::int32_t id) const {
        const auto next = static_cast<std::size_t>(id) + 1;
        const std::size_t end = next < symbols_.size() ? symbols_[next].nameFirst : names_.size();
        return std::string_view(names_).substr(symbols_[static_cast<std::size_t>(id)].nameFirst,
                                               end - symbols_[static_cast<std::size_t>(id)].nameFirst);
    }
    std::size_t Size() const { return symbols_.size(); }
    void Reserve(std::size_t count);

private:
    static constexpr std::size_t kNameBytes = 16;     // a name's usual length, for reserving the pool
    std::size_t SlotOf(std::string_view name) const;  // the slot holding name, or the free one for it
    void Rehash(std::size_t slotCount);
    std::vector<Symbol> symbols_;
    std::string names_;
    std::vector<std::int32_t> slots_;  // ids, -1 for a free slot; a power of two, at most three quarters full
};

struct Macro {
    std::string name;
    std::vector<std::string> params;   // named parameters, in order
    std::vector<std::string_view> body;
    std::vector<std::uint32_t> bodyLines;
    std::uint32_t file = 0;
};

// A file's text mapped read-only: pages are read when touched and given back once read, so a large
// source is never whole in memory while views into it stay valid for the run (a page let go is
// read again from the file when a message or a macro needs its text). Another program may cut the
// file short meanwhile: a page past its new end reads as zeros instead of ending the process with
// SIGBUS, and Shrank() tells the run to fail.
class MappedText {
public:
    // The file's first size bytes mapped, or nullptr when it cannot be mapped and guarded (then
    // the caller reads it instead).
    static std::unique_ptr<MappedText> Map(int fd, std::size_t size, std::string path);
    MappedText(const MappedText&) = delete;
    MappedText& operator=(const MappedText&) = delete;
    ~MappedText();
    std::string_view Text() const { return {at_, size_}; }
    const std::string& Path() const { return path_; }
    void LetGo(std::string_view part) const;   // the pages wholly inside part, a view into Text()
    bool Shrank() const;                       // a page was found cut off the file
    // The file's size or modification time differs from when it was mapped: another program wrote
    // into it, and pages read before and after may come from two versions.
    bool Changed() const;

private:
    MappedText(const char* at, std::size_t size, std::string path, int slot, int fd, std::int64_t modifiedNs)
        : at_(at), size_(size), path_(std::move(path)), slot_(slot), fd_(fd), modifiedNs_(modifiedNs) {}
    const char* at_;
    std::size_t size_;
    std::string path_;
    int slot_;  // the guard's record of this mapping
    int fd_;    // kept open to look at the same file at the end (a file renamed over it is no change)
    std::int64_t modifiedNs_;
};

// Lines made by macro expansion, packed into blocks that never move, so views into them stay valid
// for the run without a string per line.
class TextArena {
public:
    std::string_view Keep(std::string_view text);

private:
    static constexpr std::size_t kBlockBytes = 64u << 10;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
};

struct LineFields;

// What the encoder needs of an instruction statement on one pass.
struct EncodeContext {
    const Statement& st;
    std::uint32_t loc;
    std::uint32_t lastLength;   // bytes in the last pass
    std::int64_t lastAddress;   // branches: the address in the last pass
};

class Assembler {
public:
    explicit Assembler(const AssembleOptions& options);
    AssembleResult Run();

    // ---- diagnostics
    void Report(Msg id, const SourceLoc& loc, std::string_view arg = {});
    void ReportAt(Msg id, std::uint32_t loc, std::string_view arg = {});
    bool TooManyErrors() const { return errorCount_ >= options_.errorLimit; }

    // ---- expressions (expression.cpp)
    // Parses text into the node pool; on failure reports at loc and returns false.
    bool ParseExpression(std::string_view text, Expr& out, const SourceLoc& loc);
    Value Evaluate(const Expr& e, std::int64_t pc, bool report, std::uint32_t loc);
    // Value while reading, where * has no address yet: unknown when the expression uses *.
    Value EvaluateWhileReading(const Expr& e, std::uint32_t loc);
    // Value during reading: labels not yet placed make it unknown.
    bool EvaluateNow(std::string_view text, std::int64_t& value, const SourceLoc& loc, bool mustBeKnown);
    // For the expression parser: the node pool, symbols and macros as they stand while reading.
    void AddNode(ExprOp op, std::int32_t value = 0) { nodes_.push_back({op, value}); }
    const Symbol& SymbolAt(std::int32_t id) const { return symbols_[id]; }
    void MarkReferenced(std::int32_t id) { symbols_[id].referenced = true; }
    bool IsMacro(std::string_view name) const { return macros_.find(name) != macros_.end(); }
    // Arguments of the macro call being expanded; -1 outside a macro.
    int MacroArgumentCount() const;

    // ---- symbols
    std::int32_t SymbolId(std::string_view name);   // creates an undefined entry when new
    std::int32_t FindSymbol(std::string_view name) const;
    std::string QualifiedName(std::string_view name) const;
    bool IsLocalName(std::string_view name) const;
    bool DefineSymbol(std::string_view name, SymKind kind, const SourceLoc& loc, std::int32_t& id);
    int RegisterAlias(std::string_view name) const;   // equr name -> 0..15, or -1

    // ---- operands (operands.cpp)
    bool ParseOperand(std::string_view text, Operand& op, const SourceLoc& loc, bool listAllowed);
    bool RegisterListOf(std::string_view text, std::uint16_t& mask) const;

    // ---- encoding (encoder.cpp), for the passes
    const Operand& OperandAt(std::uint32_t index) const { return operands_[index]; }
    int Passes() const { return passes_; }

    // ---- directives (directives.cpp), one handler per row of the directive table
    struct DirectiveArgs {
        std::string_view label;
        std::string_view size;
        std::string_view operands;
        const SourceLoc& loc;
    };
    void DoInclude(const DirectiveArgs& a);
    void DoIncbin(const DirectiveArgs& a);
    void DoEqu(const DirectiveArgs& a);
    void DoSet(const DirectiveArgs& a);
    void DoEqur(const DirectiveArgs& a);
    void DoReg(const DirectiveArgs& a);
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

private:
    bool FastExpression(std::string_view text, Expr& out);
    Expr ExpressionFromPool(std::size_t first);
    Value SymbolValue(std::int32_t id, bool report, std::uint32_t loc);

    // ---- reading (reader.cpp)
    void ReadFile(const std::string& path, const SourceLoc* from);
    void ReserveFor(std::string_view text, const MappedText* mapped);
    void ProcessLine(std::string_view line, std::uint32_t file, std::uint32_t lineNo, bool followsLast = false);
    void AddStatement(Statement st);
    // Adds a line that needs no pass to make its bytes; false (nothing added) when the encoder had
    // something to say about it, which the passes then say in their place.
    bool AddFixedInstruction(const Statement& st);
    bool AddFixedData(const std::vector<DataItem>& items, std::size_t first, int size);
    void AddFixed(std::span<const std::uint8_t> bytes, FixedCheck check);
    bool StandsAlone(const InstrRow& row, const Statement& st) const;
    void PlaceLabel(std::string_view label, const SourceLoc& loc, bool needsEven);
    void Instruction(const InstrRow& row, const LineFields& f, const SourceLoc& loc);
    void ExpandMacro(const Macro& m, std::string_view sizeText, std::string_view operands, const SourceLoc& loc);
    void ReplayRept(const std::vector<std::string_view>& body, const std::vector<std::uint32_t>& lines,
                    std::uint32_t file, std::int64_t count);
    void FinishCapture();
    void CaptureLine(std::string_view line, const SourceLoc& loc);
    bool Conditional(std::string_view lower, const LineFields& f, const SourceLoc& loc);
    std::string InBaseFolder(const std::string& path) const;
    // Finds and reads a file; false with the reason in problem (FileNotFound, NotARegularFile,
    // FileTooLarge). limit caps the bytes read (sources and incbin data have their own caps).
    bool LoadFile(const std::string& path, const std::string& fromDir, std::string& resolved, std::string_view& content,
                  std::size_t limit, Msg& problem);
    // Keeps a file's text for the run: mapped when it can be, read otherwise.
    std::string_view KeepFileText(int fd, std::size_t size, const std::string& path);
    void ReportShrunkFiles();
    // The mapping of a text LoadFile has just returned, or null when it is not mapped.
    const MappedText* MappingOf(std::string_view text) const;
    void ReportFileProblem(Msg problem, const SourceLoc& loc, const std::string& path, std::size_t limit);
    // Counts a line read or made by expansion; false (once reported, and reading ends) past the caps.
    bool WithinExpansionBudget(const SourceLoc& loc, std::size_t bytes);

    // ---- directive helpers (directives.cpp)
    bool ApplyOption(std::string_view option, const SourceLoc& loc);
    void DefineValue(const DirectiveArgs& a, StmtKind kind, SymKind symKind);
    int DataSize(const DirectiveArgs& a, int defaultSize);
    // A statement whose operands are minCount to maxCount expressions.
    void ExpressionStatement(const DirectiveArgs& a, StmtKind kind, std::uint8_t size, std::size_t minCount,
                             std::size_t maxCount);
    std::uint32_t AddDefinition(std::int32_t label, const Expr& value);

    // ---- passes (passes.cpp)
    bool RunPasses();
    std::uint32_t EncodeInstruction(const EncodeContext& context, std::int64_t pc, bool emit, std::uint8_t* out);
    bool Pass(bool emit);
    struct PassState;
    void SetLength(PassState& ps, std::int64_t n);
    void Pad(PassState& ps, std::int64_t n);
    bool Known(PassState& ps, std::uint32_t exprIndex, std::int64_t& out);
    void CheckEven(PassState& ps, const char* what);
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
    void PassFixed(PassState& ps, Statement& st);
    void NoteOverflow(PassState& ps, std::uint32_t loc);
    void Output(const std::uint8_t* bytes, std::size_t n, std::int64_t phys);
    void OutputZeros(std::size_t n, std::int64_t phys);
    bool InAddressSpace(std::int64_t phys, std::size_t n);
    std::vector<std::uint8_t> ImageFromChunks(std::int64_t lo, std::int64_t hi);
    void ReleasePassRecords();
    static void GiveBackFreedMemory();

    // ---- state shared by the stages
    const AssembleOptions& options_;
    std::vector<std::string> fileNames_;
    std::deque<std::string> texts_;           // file contents read for the run; stable addresses
    std::vector<std::unique_ptr<MappedText>> mappedTexts_;      // files mapped for the run (most files read from disk)
    TextArena expandedLines_;
    LineTable lines_;
    std::uint32_t currentLoc_ = 0;            // the loc of the line being read
    std::vector<std::string_view> operandTexts_;  // scratch for one line's operands
    std::vector<Statement> statements_;
    StatementTrack track_;
    std::vector<std::int32_t> branchAddresses_;   // per branch instruction, in statement order
    FixedRuns fixed_;
    std::vector<std::uint8_t> fixedScratch_;      // one dc line's bytes while it is judged
    std::vector<Operand> operands_;
    std::vector<ExprNode> nodes_;
    std::vector<Expr> exprs_;                 // directive arguments
    std::vector<DataItem> items_;
    std::vector<DcLine> dcLines_;
    std::vector<Definition> defs_;
    std::string strings_;                     // the bytes of dc strings
    std::vector<std::vector<std::uint8_t>> blobs_;
    SymbolTable symbols_;
    NameMap<int> registerAliases_;
    NameMap<std::uint16_t> registerLists_;    // reg names for movem
    NameMap<std::unique_ptr<Macro>> macros_;
    std::vector<Diagnostic> diagnostics_;
    int errorCount_ = 0;
    int warningCount_ = 0;
    bool tooManyReported_ = false;
    bool reported_ = false;    // set by every Report, whether or not it is kept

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
    std::int64_t lastSize_ = 0;   // bytes of the last pass, to size the output once
    struct Chunk { std::int64_t origin; std::vector<std::uint8_t> bytes; };
    std::vector<Chunk> chunks_;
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
// The directive table (conditional-assembly words are the reader's own).
std::span<const DirectiveRow> DirectiveRows();
const DirectiveRow* FindDirective(std::string_view lowerName);
// The conditional-assembly words the reader knows (for the IDE's colouring).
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
// A dc item's value fits its size (bytes and words may be written signed or unsigned).
bool FitsData(std::int64_t v, int size);

}  // namespace tarnwick::assembler::detail
