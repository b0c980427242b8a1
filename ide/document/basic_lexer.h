// Colouring of the BASIC dialect: labels at column 1, keywords, built-in functions, strings,
// numbers and comments ("'" or REM); the lines of an ASM ... ENDASM block as assembly.
#pragma once
#include "document/themed_lexer.h"

namespace tarnwick::ide {

class BasicLexer : public ThemedLexer {
    Q_OBJECT
public:
    // The last three colour the assembly of ASM blocks.
    enum Style { Default, Comment, Keyword, Function, String, Number, Label, Mnemonic, Directive, Register };
    explicit BasicLexer(QObject* parent = nullptr);
    const char* language() const override { return "Tarnwick BASIC"; }

protected:
    void StyleLine(const QByteArray& line) override;

private:
    bool StyleAsmBlockLine(const QByteArray& line);
};

}  // namespace tarnwick::ide
