// The expression compiler: a single left-to-right scan. Each operand is completed (constants,
// function calls, array elements, parenthesised sub-expressions, bit tests) and the operator
// before it is applied at once; only comparisons and logical operators wait for their right side.
#include "expression/expression.h"

#include <cctype>
#include <string>

#include "expression/function_table.h"
#include "expression/operand.h"
#include "core/quote_scan.h"
#include "core/symbols.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// CompileExpression counts each level with NestingGuard; a nested sub-expression or array index
// calls it again, and level 101 is refused as nested too deeply.
constexpr int kMaxNesting = 100;  // sub-expressions, indexes and function arguments in each other

// Messages of text that used to compile into something else than the user meant.
constexpr std::string_view kEndsWithOperator = MessageText(Message::ExpressionEndsWithOperator);
constexpr std::string_view kOperatorsInRow = MessageText(Message::TwoOperatorsInARow);
constexpr std::string_view kStartsWithOperator = MessageText(Message::ExpressionStartsWithOperator);
constexpr std::string_view kPercentInside =
    MessageText(Message::TwoOperatorsPercent);
constexpr std::string_view kMinusBeforeName =
    MessageText(Message::MinusStartsOnlyANumber);

// The operator spelt with more than one character at pos ("[AND]" in any letter case), or None.
// No such spelling begins another, so the first match is the only one.
Operator LongOperatorAt(std::string_view text, std::size_t pos, std::size_t& length) {
    // Every spelling of two or more characters is tried at pos; near the end of the text substr
    // gives a shorter piece, which cannot match. A spelling that opens with "[" is compared with
    // the upper-cased text, so "[and]" matches "[AND]". length is written only on a match.
    for (const OperatorRow& row : kOperators) {
        for (std::string_view spelling : row.spellings) {
            if (spelling.size() < 2) continue;
            const std::string_view here = text.substr(pos, spelling.size());
            if (spelling[0] == '[' ? ToUpper(here) == spelling : here == spelling) {
                length = spelling.size();
                return row.op;
            }
        }
    }
    return Operator::None;
}

// The operator spelt with the one character c, or None.
Operator CharacterOperator(char c) {
    // Only one-character spellings are considered, and the first row holding c wins.
    for (const OperatorRow& row : kOperators)
        for (std::string_view spelling : row.spellings)
            if (spelling.size() == 1 && spelling[0] == c) return row.op;
    return Operator::None;
}

// "-0", "-.5", "-&h10": a sign before something that reads as a number.
bool NumberAfterSign(std::string_view operand) {
    // Only the second character is looked at: "-5" and "-.5" count, but "-x" and a lone "-" do
    // not.
    return operand.size() > 1 && (std::isdigit(static_cast<unsigned char>(operand[1])) || operand[1] == '.' ||
                                  operand[1] == '&');
}

std::string TrimSpaces(std::string_view text) {
    // Only spaces are trimmed, not other blanks: "  a+b " gives "a+b", and an all-space text gives
    // "".
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// One instance serves each CompileExpression call. It gathers characters into operand_ until an
// operator or the end of the text, then completes that operand and applies previous_, the operator
// met before it. run_ carries the expression's type and the pending comparison and logic, which
// ApplyOperator and Finish share.
class ExpressionCompiler {
public:
    // run_ starts with type None and empty pending texts, so Finish adds nothing unless an
    // operator filled them.
    ExpressionCompiler(CompileState& state, std::string text, Requested requested)
        : state_(state), text_(std::move(text)), requested_(requested), run_{state, ValueType::None, "", "", false} {}

    ValueType Compile() {
        // Set true up front; BitTest clears it.
        state_.WholeValueResult = true;
        if (text_.empty()) return Fail(MessageText(Message::MissingExpression));
        // Trace of "a+b*c": a is gathered and loaded when "+" is found, "+ b" is applied when "*"
        // is found, and "* c" is applied when the text ends with found None.
        while (pos_ < text_.size()) {
            const Operator found = ScanStep();
            if (found == Operator::None && pos_ < text_.size()) continue;
            if (!CheckOperandPresent(found)) return ValueType::None;
            CompleteOperand(found);
            if (state_.CompileFailed) return ValueType::None;
            Apply();
            if (state_.CompileFailed) return ValueType::None;
            if (constantTooWide_) return Fail(MessageText(Message::ConstantExceedsDataWidth));
            // A trailing operator is only possible at the end of the text; found None there means
            // the last character belonged to the operand.
            if (pos_ >= text_.size() && !CheckTrailingOperator(found)) return ValueType::None;
            operand_.clear();
            // The operator just read becomes the one the next operand is applied with.
            if (pos_ < text_.size()) previous_ = found;
        }
        return Finish();
    }

private:
    // Returns None so that callers can write return Fail(...); Compile relies on the report
    // setting CompileFailed.
    ValueType Fail(std::string_view message) {
        ReportCompileError(state_, message);
        return ValueType::None;
    }

    bool constantTooWide_ = false;  // the operand just read is a number beyond 32 bits (or infinite)

    // An empty operand before an operator is only right after a parenthesis (its value is the
    // operand) or before "(" (a parenthesised sub-expression); elsewhere it would become a
    // variable without a name.
    bool CheckOperandPresent(Operator found) {
        // An operator after "(...)" arrives with nothing gathered, because the parenthesis step
        // supplied the operand and left previous_ as Open.
        if (!operand_.empty() || found == Operator::Open) return true;
        if (previous_ == Operator::Open || previous_ == Operator::Close) return true;
        // Examples: "+a" has no previous operator, "a%+b" has Mod before "+", and "a+*b" has two
        // operators in a row.
        if (previous_ == Operator::None) Fail(kStartsWithOperator);
        else if (previous_ == Operator::Mod) Fail(kPercentInside);
        else Fail(kOperatorsInRow);
        return false;
    }

    // An operator as the last character leaves its right operand out; "%" right after a name
    // is that name's type suffix and stays accepted.
    bool CheckTrailingOperator(Operator found) {
        // Called only once the text is used up; ending inside an operand or on a parenthesis is
        // accepted.
        if (found == Operator::None || found == Operator::Open || found == Operator::Close) return true;
        // "a%" ends the scan with found Mod and operand "a", and it is accepted when "a"
        // classifies as an INTEGER variable; "a%+b" was already refused in CheckOperandPresent.
        const bool suffix = found == Operator::Mod && text_.back() == '%' && !operand_.empty() &&
                            current_.kind == OperandClass::IntegerVar;
        if (suffix) return true;
        Fail(kEndsWithOperator);
        return false;
    }

    // Reads one character or operator; returns the operator found, or None.
    Operator ScanStep() {
        // quotes_ persists across steps, so every character of a string literal, operator
        // characters included, goes into the operand.
        if (quotes_.InLiteral(text_[pos_])) {
            operand_ += text_[pos_++];
            return Operator::None;
        }
        // Multi-character spellings are tried first, so such a spelling wins over any
        // one-character operator it starts with.
        std::size_t length = 0;
        const Operator longOperator = LongOperatorAt(text_, pos_, length);
        if (longOperator != Operator::None) {
            pos_ += length;
            return longOperator;
        }
        return ScanCharacter();
    }

    Operator ScanCharacter() {
        const char c = text_[pos_++];
        const Operator op = CharacterOperator(c);
        // A "-" that opens an operand is a sign, as in "-3" or "a*-3". After "(...)" it is not: in
        // "(x)-1" previous_ is Open, so the "-" subtracts.
        const bool negativeSign = c == '-' && operand_.empty() && previous_ != Operator::Open;
        if (op == Operator::None || negativeSign) {
            operand_ += c;
            return Operator::None;
        }
        return op;
    }

    void CompleteOperand(Operator current) {
        std::string index;
        current_.text = operand_;
        // index receives ClassifyOperand's second output and is not used further here.
        current_.kind = ClassifyOperand(current_.text, index);
        // "-x": the dialect negates numbers only; a name would become a variable called "-x".
        if (StartsWith(operand_, "-") && !NumberAfterSign(operand_) && current_.kind != OperandClass::IntegerCon &&
            current_.kind != OperandClass::LongCon)
            return (void)Fail(kMinusBeforeName);
        // Reported once the operand is applied, so a type mismatch on the same operand speaks first.
        constantTooWide_ = current_.kind == OperandClass::LongCon && !FitsLongValue(NumericValue(current_.text));
        // "#NAME" is replaced by the named constant's value before anything else looks at the
        // operand.
        if (StartsWith(operand_, "#") && !SubstituteConstant()) return;
        bool afterParenthesis = false;
        // "(" ends the operand. An empty operand means a parenthesised sub-expression, and a name
        // means a call or an array element; a numeric result ends in d2.
        if (current == Operator::Open) {
            if (!CompileParenthesis()) return;
            afterParenthesis = true;
        }
        // A "." in a numeric operand asks for a bit test: "a.3" tests bit 3 of a. After a
        // parenthesis, operand_ holds only the ".3" that ReadBitSuffix took.
        if (!IsStringClass(current_.kind) && operand_.find('.') != std::string::npos)
            BitTest(afterParenthesis);
    }

    bool SubstituteConstant() {
        // The name is upper-cased before lookup, so "#max" and "#MAX" find the same constant; a
        // result of 0 means not found.
        const std::size_t found = FindConstant(state_, ToUpper(std::string_view(operand_).substr(1)));
        if (found == 0) {
            Fail(MessageText(Message::CannotFindConstantName));
            return false;
        }
        const double value = state_.symbols.ConstantValues[found];
        current_.text = DecimalText(value);
        // Values outside -32768..65535 become LONG: 70000 gives LongCon, while 65535 and -1 stay
        // IntegerCon.
        current_.kind = (value < -32768 || value > 65535) ? OperandClass::LongCon : OperandClass::IntegerCon;
        // operand_ takes the decimal text too, so the bit-test check in CompleteOperand sees the
        // number rather than "#NAME".
        operand_ = current_.text;
        return true;
    }

    // Copies the text up to the matching ")" into ArgumentText and steps past it.
    bool ReadArgumentText() {
        std::string argument;
        // Starts just past "(" at depth 1, and its own QuoteScan keeps parentheses inside string
        // literals from counting. For "f(a(1),2)+b", ArgumentText becomes "a(1),2" and pos_ stops
        // on "+".
        int depth = 1;
        QuoteScan quotes;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            const bool text = quotes.InLiteral(c);
            if (!text && c == '(') ++depth;
            if (!text && c == ')' && --depth == 0) {
                state_.ArgumentText = std::move(argument);
                return true;
            }
            argument += c;
        }
        // The text ran out before the depth returned to 0, so there is no matching ")".
        Fail(MessageText(Message::MissingCloseParenthesis));
        return false;
    }

    bool CompileParenthesis() {
        if (!ReadArgumentText()) return false;
        // A copy is taken because compiling the argument can reach ReadArgumentText again and
        // overwrite state_.ArgumentText.
        const std::string argument = state_.ArgumentText;
        if (operand_.empty()) {
            if (!CompileSubExpression(argument)) return false;
        } else if (!CompileCall(argument)) {
            return false;
        }
        // The name or empty text before "(" is spent, and operand_ may now take a ".n" bit suffix.
        operand_.clear();
        ReadBitSuffix();
        return true;
    }

    bool CompileSubExpression(const std::string& argument) {
        // Only a plain String request is refused here; OnlyString and the other requests go on.
        if (requested_ == Requested::String) {
            Fail(MessageText(Message::NoParenthesisInStringExpressions));
            return false;
        }
        // d0, d1 and d4 hold the outer expression's running value and the operands Finish compares
        // and combines. The nested compile reuses them, so they are saved, and the inner value is
        // moved to d2 before they are restored.
        EmitLine(state_, "\tmovem.l\td0/d1/d4,-(a7)");
        CompileExpression(state_, argument, requested_);
        if (state_.CompileFailed) return false;
        EmitLine(state_, "\tmove.l\td0,d2");
        EmitLine(state_, "\tmovem.l\t(a7)+,d0/d1/d4");
        // An Only... request or none gives a class that no operator takes, as it always has.
        current_.kind = requested_ == Requested::Integer ? OperandClass::IntegerFun
                        : requested_ == Requested::Long  ? OperandClass::LongFun
                                                         : OperandClass::Unclassified;
        return true;
    }

    // A name before "(": a built-in function or an array element.
    bool CompileCall(const std::string& argument) {
        // Table names carry their suffix, so the lookup key adds "$" for a string name or "&" for
        // a LONG one to the name as ClassifyOperand left it.
        const std::string name = ToUpper(current_.text);
        // String functions write their result at a5 and get no register saving.
        if (current_.kind == OperandClass::StringVar) {
            const FunctionRow* row = FindFunction(name + "$");
            if (row == nullptr || row->resultClass != OperandClass::StringFun) return Fail(MessageText(Message::CannotIdentifyFunction)), false;
            row->generator(state_, argument);
            current_.kind = OperandClass::StringFun;
            return !state_.CompileFailed;
        }
        const bool isLong = current_.kind == OperandClass::LongVar;
        // Any other class before "(", such as a number, is refused.
        if (!isLong && current_.kind != OperandClass::IntegerVar) return Fail(MessageText(Message::FunctionsCannotStartWithNumbers)), false;
        const OperandClass resultClass = isLong ? OperandClass::LongFun : OperandClass::IntegerFun;
        // d0/d1/d4 are saved because the generator or the compile of the array index uses them;
        // the value comes back in d2.
        EmitLine(state_, "\tmovem.l\td0/d1/d4,-(a7)");
        const FunctionRow* row = FindFunction(isLong ? name + "&" : name);
        // The row's class must match the name's: "NOT&" serves a LONG name and "NOT" an INTEGER
        // one. A name without a built row falls through to an array element.
        if (row != nullptr && row->resultClass == resultClass) {
            row->generator(state_, argument);
        } else if (!CompileArrayElement(argument, isLong)) {
            return false;
        }
        if (state_.CompileFailed) return false;
        EmitLine(state_, "\tmovem.l\t(a7)+,d0/d1/d4");
        current_.kind = resultClass;
        return true;
    }

    bool CompileArrayElement(const std::string& argument, bool isLong) {
        // An array is known by its "__LONG_" or "__INTEGER_" label, and an undeclared one is
        // reported as an unknown function.
        const std::string label = (isLong ? "__LONG_" : "__INTEGER_") + current_.text;
        if (IsNewVariable(state_, label)) return Fail(MessageText(Message::CannotIdentifyFunction)), false;
        // The index is compiled into d0 and must be INTEGER; a LONG or string index is refused.
        const ValueType type = CompileExpression(state_, argument, Requested::Any);
        if (state_.CompileFailed) return false;
        if (type != ValueType::Integer) return Fail(MessageText(Message::ArgumentsInArrayIntegers)), false;
        if (isLong) {
            // The index is scaled to bytes. LONG elements are 4 apart, so index 3 reads the long
            // at label+12, and the .w index register is sign-extended by the 68000.
            EmitLine(state_, "\tlsl.w\t#2,d0");
            EmitLine(state_, "\tmove.l\t#" + label + ",a0");
            EmitLine(state_, "\tmove.l\t0(d0.w,a0),d2");
        } else {
            // INTEGER elements are 2 apart, so index 3 reads the word at label+6; clearing d2
            // first zero-extends it to a long.
            EmitLine(state_, "\tlsl.w\t#1,d0");
            EmitLine(state_, "\tmove.l\t#" + label + ",a0");
            EmitLine(state_, "\tclr.l\td2");
            EmitLine(state_, "\tmove.w\t0(d0.w,a0),d2");
        }
        return true;
    }

    // ".n" right after ")" is a bit test of the value just computed.
    void ReadBitSuffix() {
        // Only a "." right after ")" starts a suffix.
        if (pos_ >= text_.size() || text_[pos_] != '.') return;
        static constexpr std::string_view kEnds = "+-/*%=><()!";
        // The suffix runs to the next operator character. In "(a+b).3+c", operand_ becomes ".3",
        // pos_ steps past "+", and terminatorConsumed_ tells BitTest to step back so "+" is
        // scanned as an operator.
        const auto end = text_.find_first_of(kEnds, pos_);
        if (end == std::string::npos) {
            // With no operator following, the suffix takes the rest of the text.
            operand_ = text_.substr(pos_);
            pos_ = text_.size();
            return;
        }
        operand_ = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        terminatorConsumed_ = true;
    }

    void BitTest(bool afterParenthesis) {
        // The bit number is the text after the first ".".
        const auto dot = operand_.find('.');
        std::string bit = operand_.substr(dot + 1);
        // A function or parenthesis result is already in d2. Otherwise the text before "." (the
        // "a" of "a.3") must be a numeric constant or a scalar INTEGER or LONG variable, and it is
        // loaded into d2.
        if (current_.kind != OperandClass::IntegerFun && current_.kind != OperandClass::LongFun) {
            std::string value = operand_.substr(0, dot);
            std::string index;
            const OperandClass kind = ClassifyOperand(value, index);
            if (kind == OperandClass::LongCon && !FitsLongValue(NumericValue(value))) return (void)Fail(MessageText(Message::ConstantExceedsDataWidth));
            const bool loadable = IsNumericConstant(kind) || kind == OperandClass::IntegerVar || kind == OperandClass::LongVar;
            if (!loadable || !LoadOperand(state_, {kind, value}, "d2", LoadMode::Plain))
                return (void)Fail(MessageText(Message::ArgumentTypeCannotSupportOperation));
        }
        std::string index;
        const OperandClass bitKind = ClassifyOperand(bit, index);
        if (IsArrayClass(bitKind)) return (void)Fail(MessageText(Message::ArgumentCannotBeFunctionOrArray));
        // A constant bit number goes into the instruction, while a variable one is loaded into d3.
        // On a data register, btst.l takes the bit number modulo 32.
        if (bitKind == OperandClass::IntegerCon || bitKind == OperandClass::LongCon) {
            EmitLine(state_, "\tbtst.l\t#" + DecimalText(NumericValue(bit)) + ",d2");
        } else if (bitKind == OperandClass::IntegerVar || bitKind == OperandClass::LongVar) {
            LoadOperand(state_, {bitKind, bit}, "d3", LoadMode::Plain);
            EmitLine(state_, "\tbtst.l\td3,d2");
        } else {
            return (void)Fail(MessageText(Message::ArgumentTypeCannotSupportOperation));
        }
        // sne sets d2's low byte to $FF when the bit is set, and the mask then leaves 1; a clear
        // bit gives 0.
        EmitLine(state_, "\tsne\td2");
        EmitLine(state_, "\tand.l\t#1,d2");
        // The result is an INTEGER value in d2, like a function's, and is no longer the whole
        // value.
        current_.kind = OperandClass::IntegerFun;
        state_.WholeValueResult = false;
        if (afterParenthesis && terminatorConsumed_) --pos_;  // scan the terminator again
        terminatorConsumed_ = false;
    }

    void Apply() {
        // The first operand fixes the expression type. Later ones go to ApplyOperator with the
        // operator before them, which updates run_.
        if (previous_ == Operator::None) return LoadFirstOperand();
        ApplyOperator(run_, previous_, current_);
    }

    // Fixes the expression type from the first operand and the requested type, then loads it.
    void LoadFirstOperand() {
        const OperandClass kind = current_.kind;
        using enum Requested;
        const Requested r = requested_;
        // A LONG operand refuses an Integer or String request as a mismatch, and OnlyInteger or
        // OnlyString as not LONG; Any, Long and OnlyLong give LONG.
        if (IsLongClass(kind)) {
            if (r == Integer || r == String) return (void)Fail(MessageText(Message::DataTypesDoNotMatch));
            if (r == OnlyInteger || r == OnlyString) return (void)Fail(MessageText(Message::ExpectingLongDataType));
            run_.type = ValueType::Long;
        } else if (IsIntegerClass(kind)) {
            if (r == String) return (void)Fail(MessageText(Message::DataTypesDoNotMatch));
            if (r == OnlyLong || r == OnlyString) return (void)Fail(MessageText(Message::ExpectingIntegerDataType));
            // An INTEGER operand widens to LONG under a Long request, while Any, Integer and
            // OnlyInteger keep INTEGER.
            run_.type = r == Long ? ValueType::Long : ValueType::Integer;
        } else if (IsStringClass(kind)) {
            if (r == OnlyLong || r == OnlyInteger) return (void)Fail(MessageText(Message::ExpectingStringDataType));
            // A string under an Integer or Long request is let through for now; Finish accepts it
            // only if a string comparison turned it into INTEGER.
            stringUnderNumericRequest_ = r == Long || r == Integer;
            run_.type = ValueType::String;
        }
        // Array and Unclassified classes match none of the branches above and leave run_.type
        // None. LoadOperand returns true when it put a number in d0. String constants and
        // variables are pushed instead, and a string function's result is already on the heap.
        if (LoadOperand(state_, current_, "d0", LoadMode::ZeroExtended)) {
            // a number: in d0
        } else if (kind == OperandClass::StringCon || kind == OperandClass::StringVar) {
            PushString(state_, current_);
        } else if (kind != OperandClass::StringFun) {
            Fail(MessageText(Message::CannotIdentifyArgument));
        }
    }

    ValueType Finish() {
        ValueType result = run_.type;
        // A comparison waits for its right operand until the end. Strings go through str_cmp and
        // numbers are compared at the run's width; then the instruction in pendingCompare is
        // applied to d0, and the result is INTEGER.
        if (!run_.pendingCompare.empty()) {
            if (result == ValueType::String) EmitLine(state_, "\tjsr\tstr_cmp");
            else EmitLine(state_, result == ValueType::Long ? "\tcmp.l\td1,d0" : "\tcmp.w\td1,d0");
            EmitLine(state_, "\t" + run_.pendingCompare + "\td0");
            result = ValueType::Integer;
        }
        // Emitted after the comparison, so the pending logical operator combines d4 with the
        // comparison's result, at the width of run_.type.
        if (!run_.pendingLogic.empty())
            EmitLine(state_, "\t" + run_.pendingLogic + (run_.type == ValueType::Long ? ".l" : ".w") + "\td4,d0");
        // For example, a$="x" under an Integer request gives INTEGER, but a$ alone under the same
        // request is a mismatch.
        if (stringUnderNumericRequest_) {
            if (run_.stringCompareSeen) return ValueType::Integer;
            return Fail(MessageText(Message::DataTypesDoNotMatch));
        }
        return result;
    }

    CompileState& state_;
    std::string text_;
    Requested requested_;
    // Shared with ApplyOperator: the run's type plus the comparison and logic still pending.
    ExpressionRun run_;
    // Index of the next character of text_ to scan.
    std::size_t pos_ = 0;
    // Characters gathered for the operand being read.
    std::string operand_;
    Operand current_;
    // The operator waiting for the current operand; it is None until the first operand is loaded.
    Operator previous_ = Operator::None;
    // Remembers across ScanStep calls whether the scan is inside a string literal.
    QuoteScan quotes_;
    bool stringUnderNumericRequest_ = false;
    // Set when ReadBitSuffix stepped past an operator character that BitTest must give back.
    bool terminatorConsumed_ = false;
};

// Keeps the nesting count right however the compilation of one level ends.
struct NestingGuard {
    // Increments on entry and decrements on every way out of CompileExpression, including the
    // early error returns.
    explicit NestingGuard(CompileState& state) : state(state) { ++state.ExpressionDepth; }
    ~NestingGuard() { --state.ExpressionDepth; }
    CompileState& state;
};

bool IsOperandEnd(char c) {
    // Characters that can end an operand: letters, digits, "_", the suffixes "$", "&" and "%",
    // ".", a quote or ")".
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '&' || c == '%' || c == '.' ||
           c == '"' || c == ')';
}

// The operand at the start / end of a text, for messages ("b" of "b+c", "a" of "x+a").
std::string FirstOperand(const std::string& text) {
    // A text that starts with a quote yields the literal with both quotes. Otherwise the result is
    // the run of operand characters up to the first other character or ")": "b+c" gives "b".
    if (!text.empty() && text[0] == '"') return text.substr(0, text.find('"', 1) + 1);
    std::size_t end = 0;
    while (end < text.size() && IsOperandEnd(text[end]) && text[end] != ')') ++end;
    return text.substr(0, end);
}

std::string LastOperand(const std::string& text) {
    // A text that ends in a quote yields the literal from its opening quote, or the whole text if
    // no opening quote is found. Otherwise the result is the run of operand characters back to the
    // last other character or quote: "x+a" gives "a".
    if (!text.empty() && text.back() == '"') {
        const auto open = text.rfind('"', text.size() - 2);
        return open == std::string::npos ? text : text.substr(open);
    }
    std::size_t start = text.size();
    while (start > 0 && IsOperandEnd(text[start - 1]) && text[start - 1] != '"') --start;
    return text.substr(start);
}

}  // namespace

bool RefuseJoinedOperands(CompileState& state, std::string_view expression) {
    // Trimmed the same way CompileExpression trims, so the search uses the text that gets
    // compiled.
    const std::string text = TrimSpaces(expression);
    if (text.empty()) return true;
    // Each entry names a token of the line and the offset in its text where blank removal joined
    // two operands; tokens out of range are skipped.
    for (const auto& [token, offset] : state.line.JoinedOperands) {
        if (token < 0 || token >= kTokenSlots) continue;
        const std::string& joined = state.line.Tokens[static_cast<std::size_t>(token)].text;
        // Every occurrence is checked, because the text may appear more than once in the token.
        for (auto at = joined.find(text); at != std::string::npos; at = joined.find(text, at + 1)) {
            // The join must fall strictly inside the occurrence, right after an operand character.
            // Source "a b" becomes token "ab" with offset 1; for the expression "ab", 0 < 1 < 2
            // holds with "a" before the join, so the message names "a" and "b".
            if (at < offset && offset < at + text.size() && IsOperandEnd(joined[offset - 1])) {
                ReportCompileError(state, FormatMessage(Message::TwoOperandsWithNothingBetween,
                                                        LastOperand(joined.substr(at, offset - at)),
                                                        FirstOperand(text.substr(offset - at))));
                return false;
            }
        }
    }
    return true;
}

ValueType CompileExpression(CompileState& state, std::string expression, Requested requested) {
    // After an earlier error nothing more is compiled, so a caller's later calls emit no code.
    if (state.CompileFailed) return ValueType::None;
    // Made before the depth check, so the count is restored even when the level is refused.
    NestingGuard guard(state);
    if (state.ExpressionDepth > kMaxNesting) {
        ReportCompileError(state, MessageText(Message::ExpressionNestedTooDeeply));
        return ValueType::None;
    }
    // The whole text of a statement's expression is checked once, at the outermost level.
    if (state.ExpressionDepth == 1 && state.source.DeferredFrom.file < 0 && !RefuseJoinedOperands(state, expression))
        return ValueType::None;
    // Spaces around the text are trimmed, so an all-space expression is reported by Compile as
    // missing.
    ExpressionCompiler compiler(state, TrimSpaces(expression), requested);
    return compiler.Compile();
}

}  // namespace tarnwick
