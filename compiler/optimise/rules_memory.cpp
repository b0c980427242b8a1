// Operations straight on memory and stores without a register in between: the value goes
// where the statement puts it, through the same memory reads and writes in the same order.
#include <array>
#include <string>

#include "optimise/peephole.h"
#include "optimise/rules.h"

namespace tarnwick::optimise {
namespace {

// The operations that take a data register or an immediate as source and memory as destination.
constexpr std::array<std::string_view, 7> kMemoryOperations{"add", "sub", "and", "or", "eor", "addq", "subq"};

bool IsMemoryOperation(std::string_view base) {
    for (std::string_view op : kMemoryOperations)
        if (op == base) return true;
    return false;
}

// A source that the operation can take with memory as destination.
bool IsRegisterOrImmediate(const std::string& operand) {
    return IsDataRegister(operand) || ImmediateValue(operand).has_value();
}

// A plain operand a value can be read from without an effect of its own (a variable, a data
// register, an immediate): no port, no auto-increment.
bool IsQuietSource(const std::string& operand) {
    return IsWorkRamVariable(operand) || IsDataRegister(operand) || ImmediateValue(operand).has_value();
}

bool IsStackPush(const std::string& operand) { return operand == "-(a7)" || operand == "-(sp)"; }

}  // namespace

// move.s M,dN; OP.s X,dN; move.s dN,M  ->  OP.s X,M
// M a variable, X a data register other than dN or an immediate; dN and the flags (the store
// clears V and C, the operation sets them) are unread afterwards.
bool OperateOnMemory(CodeText& code, std::size_t at) {
    if (at + 2 >= code.size()) return false;
    const AsmLine& load = code[at];
    if (load.base != "move" || load.size == 0 || load.operands.size() != 2 || !IsWorkRamVariable(load.operands[0]) ||
        !IsDataRegister(load.operands[1]))
        return false;
    const std::string memory = load.operands[0];
    const std::string reg = load.operands[1];
    const AsmLine& op = code[at + 1];
    if (!IsMemoryOperation(op.base) || op.size != load.size || op.operands.size() != 2 || op.operands[1] != reg ||
        op.operands[0] == reg || !IsRegisterOrImmediate(op.operands[0]))
        return false;
    const AsmLine& store = code[at + 2];
    if (store.base != "move" || store.size != load.size || store.operands != std::vector<std::string>{reg, memory})
        return false;
    const CodeView view = code.View();
    if (!RegisterDeadAfter(view, at + 2, reg) || !FlagsDeadAfter(view, at + 2)) return false;
    code.Replace(at, 3, {FormatInstruction(op.base, op.size, {op.operands[0], memory})});
    return true;
}

// moveq #c,dN (or move.l); OP.s dN,X  ->  OP.s #c,X
// for add, sub, and, or, eor and cmp (same operation, same flags) when dN is unread afterwards.
bool ConstantOperand(CodeText& code, std::size_t at) {
    if (at + 1 >= code.size()) return false;
    const auto load = AsConstantLoad(code[at]);
    if (!load) return false;
    const AsmLine& op = code[at + 1];
    const bool known = (IsMemoryOperation(op.base) && op.base.back() != 'q') || op.base == "cmp";
    if (!known || op.size == 0 || op.operands.size() != 2 || op.operands[0] != load->reg) return false;
    const std::string& dest = op.operands[1];
    if (Mentions(dest, load->reg) || IsAddressRegister(dest) || (op.base == "cmp" && !IsDataRegister(dest))) return false;
    if (!RegisterDeadAfter(code.View(), at + 1, load->reg)) return false;
    code.Replace(at, 2, {FormatInstruction(op.base, op.size, {ImmediateText(load->value, op.size), dest})});
    return true;
}

// move.s S,dN; move.s dN,D  ->  move.s S,D     (a constant load may be of another size)
// when dN is unread afterwards; S is read and D written as before, the flags come from the
// same value.
bool StoreThrough(CodeText& code, std::size_t at) {
    if (at + 1 >= code.size()) return false;
    const AsmLine& load = code[at];
    const AsmLine& store = code[at + 1];
    if (store.base != "move" || store.size == 0 || store.operands.size() != 2) return false;
    const auto constant = AsConstantLoad(load);
    std::string source;
    if (constant) {
        source = ImmediateText(constant->value, store.size);
    } else if (load.base == "move" && load.size == store.size && load.operands.size() == 2 &&
               IsDataRegister(load.operands[1]) && IsQuietSource(load.operands[0])) {
        source = load.operands[0];
    } else {
        return false;
    }
    const std::string reg = load.operands.back();
    const std::string& dest = store.operands[1];
    if (store.operands[0] != reg || Mentions(source, reg) || Mentions(dest, reg) || IsAddressRegister(dest)) return false;
    // Memory to memory keeps to variables and the stack (no port is read twice or written early).
    if (!IsDataRegister(dest) && !IsWorkRamVariable(dest) && !IsStackPush(dest)) return false;
    if (!RegisterDeadAfter(code.View(), at + 1, reg)) return false;
    code.Replace(at, 2, {FormatInstruction("move", store.size, {source, dest})});
    return true;
}

// A load into a data register that nothing reads (the register is written again or unread
// to the end) goes, when its source is quiet and the flags it sets are unread.
bool DeadLoad(CodeText& code, std::size_t at) {
    const AsmLine& line = code[at];
    const bool load = (line.base == "move" || line.base == "moveq" || line.base == "clr") &&
                      !line.operands.empty() && IsDataRegister(line.operands.back());
    if (!load) return false;
    if (line.base == "move" && (line.operands.size() != 2 || !IsQuietSource(line.operands[0]))) return false;
    const std::string& reg = line.operands.back();
    if (line.operands.size() == 2 && Mentions(line.operands[0], reg)) return false;
    const CodeView view = code.View();
    if (!RegisterDeadAfter(view, at, reg) || !FlagsDeadAfter(view, at)) return false;
    code.Replace(at, 1, {});
    return true;
}

}  // namespace tarnwick::optimise
