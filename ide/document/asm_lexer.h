// Colouring of 68000 assembly: labels, mnemonics, directives, registers, numbers, strings, comments.
#pragma once
#include "document/themed_lexer.h"

namespace tarnwick::ide {

class AsmLexer : public ThemedLexer {
    Q_OBJECT
public:
    enum Style { Default, Comment, Mnemonic, Directive, Register, String, Number, Label };
    explicit AsmLexer(QObject* parent = nullptr);
    const char* language() const override { return "68000 Assembly"; }

protected:
    void StyleLine(const QByteArray& line) override;

private:
    void StyleOperands(const QByteArray& line, int i);
};

}  // namespace tarnwick::ide
