// The tokens of one normalised line: each has a kind (what the normaliser recognised it as) and
// its text (without blanks outside string literals).
#pragma once
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick {

// Line shapes: a statement is a Statement token and its Argument tokens; "x = v" is an
// Assignment (text "x", "x+" or "x-" for += and -=) and the value; "x++" / "x--" is a Statement
// whose text ends in "++" / "--"; "IF c THEN" is Statement IF and the condition; "DIM a AS t" is
// Statement DIM, the name and the type; "FOR v = a TO b STEP c" is Statement FOR, ForVariable,
// ForStart, ForEnd and ForStep (the last two may be missing).
enum class TokenKind : std::uint8_t {
    Argument,     // an argument of the statement before it
    Statement,    // a statement keyword (or an increment "x++")
    Assignment,   // the target of "target = value"
    ForVariable,  // FOR's loop variable
    ForStart,     // FOR's start value
    ForEnd,       // the value after TO
    ForStep,      // the value after STEP
};

struct Token {
    TokenKind kind = TokenKind::Argument;
    std::string text;

    bool Is(TokenKind k) const { return kind == k; }
    // The statement keyword `upperKeyword` in any letter case.
    bool IsStatement(std::string_view upperKeyword) const;
    // An increment or decrement statement ("x++", "x--").
    bool IsIncrement() const;
    // Still an argument of the statement before it: not a statement, assignment or increment.
    bool IsArgument() const;
    bool operator==(const Token&) const = default;
};

inline bool Token::IsStatement(std::string_view upperKeyword) const {
    if (kind != TokenKind::Statement || text.size() != upperKeyword.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != upperKeyword[i]) return false;
    return true;
}

inline bool Token::IsIncrement() const {
    return text.size() >= 2 && (text.ends_with("++") || text.ends_with("--"));
}

inline bool Token::IsArgument() const {
    return kind != TokenKind::Statement && kind != TokenKind::Assignment && !IsIncrement();
}

}  // namespace tarnwick
