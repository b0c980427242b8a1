#include "differential/random_program.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "differential/random_expressions.h"
#include "differential/random_source.h"

namespace tarnwick::emulator::differential {
namespace {

// Limits that keep a program's literal code to a few frames of work.
constexpr long long kWorkBudget = 9000;   // cost units (ExpressionWriter::TakeCost) for the whole run
constexpr long long kMaxExecutions = 160; // how often the innermost statement may run
constexpr int kHandshakes = 3;            // exchanges with the vertical blank routine (a frame each)
constexpr int kSubroutines = 3;
constexpr int kMaxLoopDepth = 3;
constexpr int kMaxIndent = 6;

// Where a kind of statement may stand: anywhere, where another block may open, where another
// loop fits the limits, in the main program (not in a subroutine), where a handshake with the
// interrupt routine fits, inside a loop.
enum class Where { Anywhere, Nesting, Looping, MainProgram, Handshaking, InLoop };

// Where a statement stands.
struct Context {
    bool inSubroutine = false;
    int indent = 1;
    int loopDepth = 0;
    long long executions = 1;            // how often it runs at most
    std::vector<bool> loopIsFor;         // the loops around it, innermost last
    std::string exitLabel;               // a label just after an enclosing loop, or ""
    ExpressionScope scope;
};

class ProgramWriter {
public:
    explicit ProgramWriter(std::uint64_t seed) : random_(seed), expressions_(random_) {}
    RandomProgram Write(std::uint64_t seed);

private:
    void Line(const Context& context, const std::string& text);
    void Label(const std::string& name) { text_ += name + ":\n"; }
    std::string NewLabel(const char* stem) { return stem + std::to_string(labels_++); }
    bool Affordable(const Context& context, long long cost) const { return budget_ >= cost * context.executions; }
    void Charge(const Context& context, long long cost) { budget_ -= cost * context.executions; }

    void Block(Context context, int statements);
    void Statement(Context& context);
    bool Allowed(Where where, const Context& context) const;
    void Assignment(Context& context);
    void Step(Context& context);
    void ArrayWrite(Context& context);
    void StringAssignment(Context& context);
    void IfBlock(Context& context);
    void IfLine(Context& context);
    std::string SimpleStatement(Context& context);
    void ForLoop(Context& context);
    void WhileLoop(Context& context);
    void LoopBody(Context& context, long long iterations, const std::string& exitLabel);
    void LoopLeave(Context& context);
    void Handshake(Context& context);
    void Gosub(Context& context);
    void ThroughAddress(Context& context);

    void Opening();
    void Subroutines();
    void VerticalBlankRoutine();
    std::string LoopVariable(const Context& context, bool isLong) const;

    RandomSource random_;
    ExpressionWriter expressions_;
    std::string text_;
    long long budget_ = kWorkBudget;
    int handshakes_ = kHandshakes;
    int labels_ = 0;
    int lines_ = 0;
    std::vector<long long> subroutineCosts_;
    std::string sharedInteger_;
    std::string sharedLong_;
};

void ProgramWriter::Line(const Context& context, const std::string& text) {
    text_ += std::string(static_cast<std::size_t>(context.indent), '\t') + text + "\n";
    ++lines_;
}

void ProgramWriter::Block(Context context, int statements) {
    for (int i = 0; i < statements && Affordable(context, 12); ++i) Statement(context);
}

// The statements the generator writes: how often, and where they may stand.
struct StatementKind {
    int weight;
    Where where;
    void (ProgramWriter::*write)(Context&);
};

bool ProgramWriter::Allowed(Where where, const Context& context) const {
    const bool nest = context.indent < kMaxIndent;
    switch (where) {
        case Where::Anywhere: return true;
        case Where::Nesting: return nest;
        case Where::Looping:
            return nest && context.loopDepth < kMaxLoopDepth && context.executions * 2 <= kMaxExecutions;
        case Where::MainProgram: return !context.inSubroutine;
        case Where::Handshaking: return !context.inSubroutine && handshakes_ >= context.executions;
        case Where::InLoop: return !context.loopIsFor.empty();
    }
    return false;
}

void ProgramWriter::Statement(Context& context) {
    static const StatementKind kinds[] = {
        {26, Where::Anywhere, &ProgramWriter::Assignment},
        {10, Where::Anywhere, &ProgramWriter::Step},
        {8, Where::Anywhere, &ProgramWriter::ArrayWrite},
        {8, Where::Anywhere, &ProgramWriter::StringAssignment},
        {8, Where::Nesting, &ProgramWriter::IfBlock},
        {8, Where::Anywhere, &ProgramWriter::IfLine},
        {9, Where::Looping, &ProgramWriter::ForLoop},
        {6, Where::Looping, &ProgramWriter::WhileLoop},
        {6, Where::MainProgram, &ProgramWriter::Gosub},
        {2, Where::Handshaking, &ProgramWriter::Handshake},
        {5, Where::InLoop, &ProgramWriter::LoopLeave},
        {4, Where::Anywhere, &ProgramWriter::ThroughAddress},
    };
    std::vector<int> weights;
    for (const StatementKind& kind : kinds) weights.push_back(Allowed(kind.where, context) ? kind.weight : 0);
    (this->*kinds[random_.Weighted(weights)].write)(context);
}

void ProgramWriter::Step(Context& context) {
    Line(context, random_.Pick(kIntegerVariables) + (random_.Percent(50) ? "++" : "--"));
    Charge(context, 1);
}

void ProgramWriter::Assignment(Context& context) {
    switch (random_.Below(4)) {
        case 0: Line(context, random_.Pick(kLongVariables) + " = " + expressions_.Long(context.scope)); break;
        case 1: {
            // x+=e and x-=e: no blank before the operator.
            const bool isLong = random_.Percent(40);
            const std::string target = isLong ? random_.Pick(kLongVariables) : random_.Pick(kIntegerVariables);
            const std::string value = isLong ? expressions_.Long(context.scope) : expressions_.Integer(context.scope);
            Line(context, target + (random_.Percent(50) ? "+= " : "-= ") + value);
            break;
        }
        default: Line(context, random_.Pick(kIntegerVariables) + " = " + expressions_.Integer(context.scope)); break;
    }
    Charge(context, expressions_.TakeCost());
}

// An index on the left side is a constant, an index variable of the loops, or x0 set just before.
void ProgramWriter::ArrayWrite(Context& context) {
    std::string index = expressions_.SimpleIndex(context.scope);
    if (random_.Percent(40)) {
        Line(context, "x0 = " + expressions_.Integer(context.scope) + " [AND] " + std::to_string(kArrayLast));
        index = "x0";
    }
    if (random_.Percent(50))
        Line(context, "la&(" + index + ") = " + expressions_.Long(context.scope));
    else
        Line(context, "ia(" + index + ") = " + expressions_.Integer(context.scope));
    Charge(context, expressions_.TakeCost() + 1);
}

// Strings are cut to 16 characters after each assignment, so they stay far below their size.
void ProgramWriter::StringAssignment(Context& context) {
    const std::string& target = random_.Pick(kStringVariables);
    Line(context, target + " = " + expressions_.String(context.scope));
    Line(context, target + " = LEFT$(" + target + ", 16)");
    Charge(context, expressions_.TakeCost() + 3);
}

void ProgramWriter::IfBlock(Context& context) {
    Context inner = context;
    inner.indent += 1;
    Line(context, "IF " + expressions_.Condition(context.scope) + " THEN");
    Charge(context, expressions_.TakeCost());
    Block(inner, random_.Between(1, 3));
    const int elseIfs = random_.Weighted({60, 30, 10});
    for (int i = 0; i < elseIfs; ++i) {
        Line(context, "ELSEIF " + expressions_.Condition(context.scope) + " THEN");
        Charge(context, expressions_.TakeCost());
        Block(inner, random_.Between(1, 2));
    }
    if (random_.Percent(50)) {
        Line(context, "ELSE");
        Block(inner, random_.Between(1, 2));
    }
    Line(context, random_.Percent(80) ? "ENDIF" : "END IF");
}

std::string ProgramWriter::SimpleStatement(Context& context) {
    if (!context.inSubroutine && random_.Percent(10)) {
        const int sub = random_.Below(kSubroutines);
        Charge(context, subroutineCosts_[static_cast<std::size_t>(sub)]);
        return "GOSUB sub" + std::to_string(sub);
    }
    if (random_.Percent(20)) return random_.Pick(kIntegerVariables) + "++";
    if (random_.Percent(30)) return random_.Pick(kLongVariables) + " = " + expressions_.Long(context.scope);
    return random_.Pick(kIntegerVariables) + " = " + expressions_.Integer(context.scope);
}

// IF on one line: IF condition THEN statement [ELSE statement].
void ProgramWriter::IfLine(Context& context) {
    std::string text = "IF " + expressions_.Condition(context.scope) + " THEN " + SimpleStatement(context);
    if (random_.Percent(40)) text += " ELSE " + SimpleStatement(context);
    Line(context, text);
    Charge(context, expressions_.TakeCost());
}

std::string ProgramWriter::LoopVariable(const Context& context, bool isLong) const {
    const std::string stem = context.inSubroutine ? (isLong ? "kj" : "j") : (isLong ? "k" : "i");
    return stem + std::to_string(context.loopDepth) + (isLong ? "&" : "");
}

// The header of a FOR loop that runs `iterations` times and ends exactly on its limit: a constant
// range (up, down, across the 16-bit wrap, or a LONG one across 65535), or up to a bound variable.
struct ForHeader {
    std::string range;
    long long iterations = 1;
    bool indexSafe = false;  // the variable stays in 0..15
};

ForHeader BoundRange(RandomSource& random) {
    const std::string& bound = random.Pick(kBoundVariables);
    switch (random.Below(3)) {
        case 0: return {"0 TO " + bound, 8, true};
        case 1: return {"1 TO " + bound + " + 1", 8, true};
        default: return {"0 TO " + bound + " * 2 STEP 2", 8, true};
    }
}

ForHeader ConstantRange(RandomSource& random, long long room, bool isLong) {
    ForHeader header;
    header.iterations = random.Between(1, static_cast<int>(std::min<long long>(room, 12)));
    long long step = random.Pick(std::vector<int>{1, 1, 1, 2, 3, -1, -2});
    if (isLong && step < 0) step = -step;
    long long first = random.Between(0, 20);
    if (random.Percent(20)) first = isLong ? 65530 : 65533;  // across 65535
    long long last = first + (header.iterations - 1) * step;
    if (!isLong) last = ((last % 65536) + 65536) % 65536;
    header.indexSafe = !isLong && std::min(first, last) >= 0 && std::max(first, last) <= kArrayLast &&
                       last == first + (header.iterations - 1) * step;
    header.range = std::to_string(first) + " TO " + std::to_string(last);
    if (step != 1 || random.Percent(15)) header.range += " STEP " + std::to_string(step);
    return header;
}

void ProgramWriter::ForLoop(Context& context) {
    const long long room = kMaxExecutions / context.executions;
    const bool isLong = random_.Percent(20);
    const std::string variable = LoopVariable(context, isLong);
    const ForHeader header = !isLong && room >= 8 && random_.Percent(30) ? BoundRange(random_)
                                                                         : ConstantRange(random_, room, isLong);
    Line(context, "FOR " + variable + " = " + header.range);
    Charge(context, 2);
    Context inner = context;
    inner.loopIsFor.push_back(true);
    (isLong ? inner.scope.longs : inner.scope.integers).push_back(variable);
    if (header.indexSafe) inner.scope.indexes.push_back(variable);
    const std::string exitLabel = random_.Percent(25) ? NewLabel("out") : "";
    LoopBody(inner, header.iterations, exitLabel);
    Line(context, random_.Percent(50) ? "NEXT" : "NEXT " + variable);
    if (!exitLabel.empty()) Label(exitLabel);
}

// WHILE tests its condition after the body; the counter goes up first thing in the body, so
// CONTINUE WHILE cannot skip it.
void ProgramWriter::WhileLoop(Context& context) {
    const long long room = kMaxExecutions / context.executions;
    const std::string counter = (context.inSubroutine ? "e" : "c") + std::to_string(context.loopDepth);
    const int iterations = random_.Between(1, static_cast<int>(std::min<long long>(room, 10)));
    Line(context, counter + " = 0");
    std::string condition = counter + (random_.Percent(70) ? " < " : " <> ") + std::to_string(iterations);
    if (random_.Percent(30)) condition += " [AND] " + expressions_.IntegerComparison(context.scope);
    Line(context, "WHILE " + condition);
    Charge(context, 2 + expressions_.TakeCost());
    Context inner = context;
    inner.loopIsFor.push_back(false);
    inner.scope.integers.push_back(counter);
    if (iterations <= kArrayLast) inner.scope.indexes.push_back(counter);
    const std::string exitLabel = random_.Percent(25) ? NewLabel("out") : "";
    Context counted = inner;
    counted.indent += 1;
    Line(counted, counter + "++");
    LoopBody(inner, iterations, exitLabel);
    Line(context, "WEND");
    if (!exitLabel.empty()) Label(exitLabel);
}

void ProgramWriter::LoopBody(Context& context, long long iterations, const std::string& exitLabel) {
    context.indent += 1;
    context.loopDepth += 1;
    context.executions *= iterations;
    if (!exitLabel.empty()) context.exitLabel = exitLabel;
    Block(context, random_.Between(1, 4));
}

// Leaves the innermost loop, goes on with its test, or jumps past an enclosing loop.
void ProgramWriter::LoopLeave(Context& context) {
    const std::string loop = context.loopIsFor.back() ? "FOR" : "WHILE";
    std::string action = (random_.Percent(60) ? "EXIT " : "CONTINUE ") + loop;
    if (!context.exitLabel.empty() && random_.Percent(40)) action = "GOTO " + context.exitLabel;
    Line(context, "IF " + expressions_.Condition(context.scope) + " THEN " + action);
    Charge(context, expressions_.TakeCost());
}

// Hands values to the vertical blank routine and waits until it has taken them: the routine
// reads them while this loop spins, so what it computes does not depend on the code's speed.
void ProgramWriter::Handshake(Context& context) {
    handshakes_ -= static_cast<int>(context.executions);
    Line(context, "shared& = " + expressions_.Long(context.scope));
    Line(context, "req = " + std::to_string(random_.Between(1, 9)));
    Line(context, "WHILE req <> 0");
    Line(context, "WEND");
    Charge(context, expressions_.TakeCost() + 2);
}

// Reads and writes variables through their addresses: VARPTR& in place, or the pointers p0& (an
// INTEGER variable) and p1& (a LONG one) set at the start.
void ProgramWriter::ThroughAddress(Context& context) {
    const std::string integer = "VARPTR&(" + random_.Pick(kIntegerVariables) + ")";
    const std::string longValue = "VARPTR&(" + random_.Pick(kLongVariables) + ")";
    switch (random_.Below(6)) {
        case 0: Line(context, "POKEINT " + (random_.Percent(50) ? integer : "p0&") + ", " + expressions_.Integer(context.scope)); break;
        case 1: Line(context, random_.Pick(kIntegerVariables) + " = PEEKINT(" + (random_.Percent(50) ? integer : "p0&") + ") + 1"); break;
        case 2: Line(context, "POKELONG " + (random_.Percent(50) ? longValue : "p1&") + ", " + expressions_.Long(context.scope)); break;
        case 3: Line(context, random_.Pick(kLongVariables) + " = PEEKLONG&(" + (random_.Percent(50) ? longValue : "p1&") + ")"); break;
        case 4: Line(context, "POKE " + integer + " + 1, " + random_.Pick(kIntegerVariables)); break;
        default: Line(context, "POKEINT VARPTR&(ia(" + std::to_string(random_.Between(0, kArrayLast)) + ")), " + random_.Pick(kIntegerVariables)); break;
    }
    Charge(context, expressions_.TakeCost() + 2);
}

void ProgramWriter::Gosub(Context& context) {
    const int sub = random_.Below(kSubroutines);
    const long long cost = subroutineCosts_[static_cast<std::size_t>(sub)] + 1;
    if (!Affordable(context, cost + 12)) return;
    Line(context, "GOSUB sub" + std::to_string(sub));
    Charge(context, cost);
}

// `done` first, so that it is the first variable; the interrupt is on before any work starts.
void ProgramWriter::Opening() {
    const Context top;
    Line(top, "done = 0");
    Line(top, "DIM ia(" + std::to_string(kArrayLast) + ") AS INTEGER");
    Line(top, "DIM la(" + std::to_string(kArrayLast) + ") AS LONG");
    for (const std::string& name : kStringVariables) Line(top, "DIM " + name.substr(0, name.size() - 1) + " AS STRING*100");
    Line(top, "tstep = " + std::to_string(random_.Between(1, 5)));
    Line(top, "ON VBLANKGOSUB tick");
    Line(top, "ENABLE INTERRUPTVBLANK");
    for (const std::string& name : kIntegerVariables)
        if (random_.Percent(60)) Line(top, name + " = " + std::to_string(random_.Between(0, 65535)));
    for (const std::string& name : kLongVariables)
        if (random_.Percent(60)) Line(top, name + " = " + std::to_string(random_.Next() % 0x100000000ull));
    for (const std::string& name : kStringVariables)
        if (random_.Percent(50)) Line(top, name + " = \"S" + std::to_string(random_.Between(0, 999)) + "\"");
    for (const std::string& name : kBoundVariables)
        Line(top, name + " = " + expressions_.Integer(top.scope) + " [AND] 7");
    Line(top, "p0& = VARPTR&(" + random_.Pick(kIntegerVariables) + ")");
    Line(top, "p1& = VARPTR&(" + random_.Pick(kLongVariables) + ")");
    expressions_.TakeCost();
}

// Each subroutine is written with its own budget; a GOSUB charges its cost where it stands.
void ProgramWriter::Subroutines() {
    const long long mainBudget = budget_;
    for (int sub = 0; sub < kSubroutines; ++sub) {
        constexpr long long kSubroutineBudget = 160;
        budget_ = kSubroutineBudget;
        Context context;
        context.inSubroutine = true;
        Label("sub" + std::to_string(sub));
        Block(context, random_.Between(1, 5));
        if (random_.Percent(30)) Line(context, "IF " + expressions_.Condition(context.scope) + " THEN RETURN");
        Block(context, random_.Between(0, 2));
        Line(context, "RETURN");
        expressions_.TakeCost();
        subroutineCosts_.push_back(kSubroutineBudget - budget_ + 4);
    }
    budget_ = mainBudget;
}

// Counts frames and, when the main program asks, reads the shared variables.
void ProgramWriter::VerticalBlankRoutine() {
    const Context routine;
    Context inner;
    inner.indent = 2;
    Label("tick");
    Line(routine, "ticks& = ticks& + tstep");
    Line(routine, "IF req <> 0 THEN");
    Line(inner, "seen& = seen& + shared& [XOR] " + sharedLong_);
    Line(inner, "seenx = seenx * 3 + req + " + sharedInteger_ + " + ia(" + std::to_string(random_.Between(0, kArrayLast)) + ")");
    Line(inner, "req = 0");
    Line(routine, "ENDIF");
    Line(routine, "RETURN");
}

RandomProgram ProgramWriter::Write(std::uint64_t seed) {
    sharedInteger_ = random_.Pick(kIntegerVariables);
    sharedLong_ = random_.Pick(kLongVariables);
    text_ = "' A random program, seed " + std::to_string(seed) + "\n";
    Opening();
    std::string opening = std::move(text_);
    text_.clear();
    Subroutines();
    std::string subroutines = std::move(text_);
    text_.clear();
    Context top;
    const int statements = random_.Between(10, 30);
    for (int i = 0; i < statements && Affordable(top, 40); ++i) Statement(top);
    Line(top, "PRINT v0; \" \"; w0&; \" \"; s0$; \" \"; ia(3); \" \"; la&(5)");
    Line(top, "done = 1");
    Line(top, "WHILE 1");
    Line(top, "WEND");
    std::string main = std::move(text_);
    text_.clear();
    VerticalBlankRoutine();
    return {seed, opening + main + subroutines + text_, lines_};
}

}  // namespace

RandomProgram GenerateRandomProgram(std::uint64_t seed) { return ProgramWriter(seed).Write(seed); }

}  // namespace tarnwick::emulator::differential
