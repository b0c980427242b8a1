// Colouring of 68000 assembly: labels, mnemonics, directives, registers, numbers, strings, comments.
#pragma once
#include <array>
#include <functional>

#include "document/themed_lexer.h"

namespace tarnwick::ide {

// The styles an assembly line is coloured with, in the order of AsmLexer::Style.
using AsmStyleSet = std::array<int, 8>;
// Colours one line of assembly through run(length, style); the BASIC lexer colours its ASM blocks
// with it too.
void ScanAssemblyLine(const QByteArray& line, const AsmStyleSet& styles, const std::function<void(int, int)>& run);

class AsmLexer : public ThemedLexer {
    Q_OBJECT
public:
    enum Style { Default, Comment, Mnemonic, Directive, Register, String, Number, Label };
    explicit AsmLexer(QObject* parent = nullptr);
    const char* language() const override { return "68000 Assembly"; }

protected:
    void StyleLine(const QByteArray& line) override;
};

}  // namespace tarnwick::ide
