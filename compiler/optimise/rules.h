// The peephole rules, by family; each is described where it is defined with the lines it
// takes and the lines it gives.
#pragma once
#include <cstddef>

namespace tarnwick::optimise {

class CodeText;

// rules_array.cpp: array elements without the register save around the index.
bool ArrayReadWithoutSave(CodeText& code, std::size_t at);
bool ArrayWriteWithoutSave(CodeText& code, std::size_t at);

// rules_quick.cpp: quick and immediate instruction forms.
bool MoveQuick(CodeText& code, std::size_t at);
bool ClearQuick(CodeText& code, std::size_t at);
bool AddSubQuick(CodeText& code, std::size_t at);
bool LoadAddress(CodeText& code, std::size_t at);
bool DoubleInsteadOfShift(CodeText& code, std::size_t at);

// rules_word.cpp: 16-bit values without clearing the upper word.
bool WordLoadWithoutClear(CodeText& code, std::size_t at);

// rules_compare.cpp: comparisons that branch on the flags.
bool TruthValueBranch(CodeText& code, std::size_t at);
bool ConstantCompare(CodeText& code, std::size_t at);
bool RightConstantCompare(CodeText& code, std::size_t at);
bool MemoryCompare(CodeText& code, std::size_t at);

// rules_memory.cpp: operations on memory and stores without a register in between.
bool OperateOnMemory(CodeText& code, std::size_t at);
bool ConstantOperand(CodeText& code, std::size_t at);
bool StoreThrough(CodeText& code, std::size_t at);
bool DeadLoad(CodeText& code, std::size_t at);

// rules_fold.cpp: arithmetic on constants done by the compiler.
bool FoldConstant(CodeText& code, std::size_t at);

}  // namespace tarnwick::optimise
