// Colouring of the BASIC dialect: labels at column 1, keywords, built-in functions, strings,
// numbers and comments ("'" or REM).
#pragma once
#include "document/themed_lexer.h"

namespace tarnwick::ide {

class BasicLexer : public ThemedLexer {
    Q_OBJECT
public:
    enum Style { Default, Comment, Keyword, Function, String, Number, Label };
    explicit BasicLexer(QObject* parent = nullptr);
    const char* language() const override { return "Tarnwick BASIC"; }

protected:
    void StyleLine(const QByteArray& line) override;
};

}  // namespace tarnwick::ide
