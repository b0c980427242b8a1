// Source preparation: one source line becomes the flat token array that every generator reads.
// Each statement starts with a Statement or Assignment token, keyword arguments are split at
// their separators, blanks outside string literals are dropped, and IF ... THEN,
// FOR ... TO ... STEP and DIM ... AS are rewritten into fixed token shapes.
#include "pipeline/normalise.h"

#include <cctype>
#include <optional>
#include <string>

#include "core/quote_scan.h"
#include "core/symbols.h"
#include "pipeline/spaced_target.h"
#include "statements/generators.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

constexpr std::string_view kTooManyTokens = MessageText(Message::TooManyTokens);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

constexpr std::string_view kOpenString = MessageText(Message::StringHasNoClosingQuote);

// Characters that end and start an operand: a blank between two of them joins two operands.
bool IsOperandEnd(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '&' || c == '%' || c == '.' ||
           c == '"' || c == ')';
}
bool IsOperandStart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '"' || c == '#' || c == '&' || c == '.';
}

// The upper-cased text of `count` characters at `pos` (shorter at the end of the text).
std::string UpperAt(const std::string& text, std::size_t pos, std::size_t count) {
    if (pos >= text.size()) return "";
    return ToUpper(std::string_view(text).substr(pos, count));
}

// True when `word` (upper case) stands at pos and is followed by a blank.
bool WordThenBlankAt(const std::string& text, std::size_t pos, std::string_view word) {
    return UpperAt(text, pos, word.size()) == word && pos + word.size() < text.size() &&
           IsBlank(text[pos + word.size()]);
}

// True when `word` (upper case) is exactly the rest of the text from pos.
bool WordEndsLineAt(const std::string& text, std::size_t pos, std::string_view word) {
    return pos + word.size() == text.size() && UpperAt(text, pos, word.size()) == word;
}

class Normaliser {
public:
    Normaliser(CompileState& state, const std::string& line) : state_(state), text_(line) {}

    int Run() {
        for (auto& token : state_.line.Tokens) token = Token{};
        state_.line.LineLabel.clear();
        state_.line.JoinedOperands.clear();
        ReadLabel();
        if (!stopped_) StatementLoop();
        return count_ - 1;
    }

private:
    enum class Next { Statement, Stop };

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Here() const { return text_[pos_]; }

    bool Fail(std::string_view message) {
        ReportCompileError(state_, message);
        stopped_ = true;
        return false;
    }

    bool Store(TokenKind kind, std::string text) {
        if (count_ >= kTokenSlots) return Fail(kTooManyTokens);
        state_.line.Tokens[count_++] = Token{kind, std::move(text)};
        return true;
    }
    bool Store(std::string text) { return Store(TokenKind::Argument, std::move(text)); }
    bool StoreStatement(std::string word) { return Store(TokenKind::Statement, std::move(word)); }

    void SkipBlanks() {
        while (!AtEnd() && IsBlank(Here())) ++pos_;
    }

    // Appends a character of an argument; a blank dropped between two operands is remembered,
    // since an expression must not read "a b" as the one name "ab".
    // "a % b" is a remainder, not the suffix of "a%": a "%" after a blank ends no operand.
    void Append(std::string& word, char c) {
        const bool operandEnds = IsOperandEnd(word.empty() ? ' ' : word.back()) &&
                                 !(!word.empty() && word.back() == '%' && lastAfterBlank_);
        if (blankDropped_ && !word.empty() && operandEnds && IsOperandStart(c))
            state_.line.JoinedOperands.emplace_back(count_, word.size());
        lastAfterBlank_ = blankDropped_;
        blankDropped_ = false;
        word += c;
    }

    // A character of a string literal is kept as it is; the opening quote starts an operand.
    bool AppendLiteral(QuoteScan& quotes, std::string& word, char c) {
        const bool opens = quotes.Opens(c);
        if (!quotes.InLiteral(c)) return false;
        if (opens) Append(word, c);
        else word += c;
        return true;
    }

    // A word at column 1 is a label; it ends at a blank, a ":" (consumed) or a comment.
    void ReadLabel() {
        if (AtEnd() || IsBlank(Here())) return;
        std::string label;
        while (!AtEnd()) {
            const char c = Here();
            if (IsBlank(c)) break;
            if (c == ':') {
                ++pos_;
                break;
            }
            if (c == '\'') {
                stopped_ = true;
                break;
            }
            label += c;
            ++pos_;
        }
        state_.line.LineLabel = label;
    }

    // State A: statements separated by colons until a comment or the end of the line.
    void StatementLoop() {
        while (!stopped_) {
            while (!AtEnd() && (IsBlank(Here()) || Here() == ':')) ++pos_;
            if (AtEnd() || Here() == '\'') return;
            if (ReadStatement() == Next::Stop) return;
        }
    }

    Next ReadStatement() {
        if (const auto target = FindSpacedTarget(text_, pos_); target && !ReadsAsStatement(*target))
            return ReadSpacedTarget(*target);
        std::string word;
        while (!AtEnd() && !IsBlank(Here()) && Here() != ':' && Here() != '=' && Here() != '\'') word += text_[pos_++];
        if (AtEnd() || Here() == '\'') {
            StoreStatement(word);
            return Next::Stop;
        }
        if (Here() == ':') {
            ++pos_;
            return StoreStatement(word) ? Next::Statement : Next::Stop;
        }
        if (Here() == '=') {
            if (word.empty()) return Fail(MessageText(Message::MissingLeftSide)), Next::Stop;
            return ReadAssignment(word);
        }
        // A blank ended the word.
        if (!StoreStatement(word)) return Next::Stop;
        SkipBlanks();
        if (AtEnd() || Here() == '\'') return Next::Stop;
        if (Here() == ':') return Next::Statement;
        if (Here() == '=') {
            --count_;
            return ReadAssignment(word);
        }
        const std::string keyword = ToUpper(word);
        if (keyword == "LET" || keyword == "CONST") return Next::Statement;
        if (keyword == "IF" || keyword == "ELSEIF") return ReadIf();
        if (keyword == "FOR") return ReadFor();
        if (keyword == "DIM") return ReadDim();
        return ReadArguments(TokenKind::Argument, keyword == "REM");
    }

    // "PRINT (a) = b" and "REM (x) = 1" stay statements: only a name that is no statement
    // keyword may stand before a blank in a target.
    static bool ReadsAsStatement(const SpacedTarget& target) {
        return target.blankAfterName && FindKeyword(ToUpper(target.name)) != nullptr;
    }

    // "a(i + 1) = 5", "a (i) = 5", "x += 1": the target without its blanks, as if typed so.
    Next ReadSpacedTarget(const SpacedTarget& target) {
        std::string word;
        QuoteScan quotes;
        blankDropped_ = false;
        for (; pos_ < target.end; ++pos_) {
            const char c = Here();
            if (AppendLiteral(quotes, word, c)) continue;
            if (IsBlank(c)) blankDropped_ = true;
            else Append(word, c);
        }
        if (target.operation != 0) word += target.operation;
        pos_ = target.equals;
        return ReadAssignment(word);
    }

    // pos_ is on the "=" of "target = value".
    Next ReadAssignment(const std::string& target) {
        if (pos_ + 1 >= text_.size()) return Fail(MessageText(Message::MissingRightSide)), Next::Stop;
        ++pos_;
        if (!Store(TokenKind::Assignment, target)) return Next::Stop;
        return ReadArguments(TokenKind::Argument);
    }

    // Arguments split at "," and ";" (depth 0, outside literals), blanks dropped; the first one
    // is of the given kind (ForStep after STEP), the others are arguments.
    Next ReadArguments(TokenKind kind, bool remark = false) {
        std::string word;
        int depth = 0;
        QuoteScan quotes;
        blankDropped_ = false;
        while (!AtEnd()) {
            const char c = text_[pos_++];
            if (AppendLiteral(quotes, word, c)) continue;
            switch (c) {
                case '(':
                    ++depth;
                    Append(word, c);
                    break;
                case ')':
                    if (depth == 0) return Fail(MessageText(Message::NoOpenParenthesisFound)), Next::Stop;
                    --depth;
                    Append(word, c);
                    break;
                case ',':
                case ';':
                    if (depth > 0) {
                        Append(word, c);
                        break;
                    }
                    if (c == ';') word += ';';
                    if (!Store(kind, std::move(word))) return Next::Stop;
                    word.clear();
                    kind = TokenKind::Argument;
                    blankDropped_ = false;
                    if (const auto next = AfterSeparator()) return *next;
                    break;
                case ':':
                case '\'':
                    if (depth != 0) return Fail(MessageText(Message::NoCloseParenthesisWithOpen)), Next::Stop;
                    if (!Store(kind, std::move(word))) return Next::Stop;
                    return c == ':' ? Next::Statement : Next::Stop;
                case ' ':
                case '\t':
                    blankDropped_ = true;
                    break;
                default:
                    Append(word, c);
            }
        }
        if (quotes.Open()) {
            // A remark may hold any text; elsewhere an open string would swallow what follows.
            if (!remark) return Fail(kOpenString), Next::Stop;
            word += '"';
        }
        if (depth > 0) return Fail(MessageText(Message::ExtraOpenParentheses)), Next::Stop;
        Store(kind, std::move(word));
        return Next::Stop;
    }

    // After "," or ";": further separators give empty arguments or ";" tokens. Returns how the
    // statement goes on when it ended here, or nothing when the next argument starts.
    std::optional<Next> AfterSeparator() {
        while (true) {
            SkipBlanks();
            if (AtEnd() || Here() == '\'') {
                Store("");
                return Next::Stop;
            }
            const char c = Here();
            if (c == ',' || c == ';') {
                ++pos_;
                if (!Store(c == ',' ? "" : ";")) return Next::Stop;
                continue;
            }
            if (c == ':') {
                ++pos_;
                return Store("") ? Next::Statement : Next::Stop;
            }
            return std::nullopt;
        }
    }

    // IF / ELSEIF condition THEN [statements [ELSE statements]]
    Next ReadIf() {
        std::string condition;
        QuoteScan quotes;
        blankDropped_ = false;
        while (true) {
            if (AtEnd()) return Fail(quotes.Open() ? kOpenString : MessageText(Message::IfWithoutThen)), Next::Stop;
            const char c = Here();
            if (AppendLiteral(quotes, condition, c)) {
                ++pos_;
                continue;
            }
            if (c == '\'') return Fail(MessageText(Message::IfWithoutThen)), Next::Stop;
            if (c == ':') return Fail(MessageText(Message::UnexpectedColon)), Next::Stop;
            if (IsBlank(c)) {
                if (WordThenBlankAt(text_, pos_ + 1, "THEN")) break;
                if (WordEndsLineAt(text_, pos_ + 1, "THEN")) {
                    Store(std::move(condition));
                    return Next::Stop;  // a block IF
                }
                blankDropped_ = true;
                ++pos_;
                continue;
            }
            Append(condition, c);
            ++pos_;
        }
        if (!Store(std::move(condition))) return Next::Stop;
        pos_ += 6;  // the blank, "THEN" and its blank
        if (SplitSingleLineElse()) return Next::Statement;  // ELSE ends the line: no ENDIF
        while (!AtEnd() && (IsBlank(Here()) || Here() == ':')) ++pos_;
        if (AtEnd() || Here() == '\'') return Next::Stop;  // a block IF
        CloseSingleLineIf();
        return Next::Statement;
    }

    // "ELSE" between blanks becomes a statement of its own. True when ELSE ends the line. An
    // apostrophe or ELSE inside a string literal is text, not a comment or the ELSE.
    bool SplitSingleLineElse() {
        QuoteScan quotes;
        for (std::size_t i = pos_; i < text_.size(); ++i) {
            if (quotes.InLiteral(text_[i])) continue;
            if (text_[i] == '\'') return false;
            if (!IsBlank(text_[i])) continue;
            if (WordThenBlankAt(text_, i + 1, "ELSE")) {
                text_ = text_.substr(0, i + 1) + ":ELSE:" + text_.substr(i + 6);
                return false;
            }
            if (WordEndsLineAt(text_, i + 1, "ELSE")) {
                text_ = text_.substr(0, i + 1) + ":ELSE";
                return true;
            }
        }
        return false;
    }

    // The statements after THEN end with an ENDIF, placed before a trailing comment.
    void CloseSingleLineIf() {
        QuoteScan quotes;
        std::size_t comment = text_.size();
        for (std::size_t i = pos_; i < text_.size(); ++i) {
            if (!quotes.InLiteral(text_[i]) && text_[i] == '\'') {
                comment = i;
                break;
            }
        }
        text_.insert(comment, ":ENDIF");
    }

    // FOR var = start TO end [STEP step]
    Next ReadFor() {
        std::string word;
        QuoteScan quotes;
        while (true) {
            if (AtEnd()) return Fail(MessageText(Message::ForWithoutTo)), Next::Stop;
            const char c = Here();
            if (quotes.InLiteral(c)) {
                word += c;
                ++pos_;
                continue;
            }
            if (c == '\'') return Fail(MessageText(Message::ForWithoutTo)), Next::Stop;
            if (c == ':') return Fail(MessageText(Message::UnexpectedColon)), Next::Stop;
            if (c == '=') {
                if (!Store(TokenKind::ForVariable, word)) return Next::Stop;
                word.clear();
                ++pos_;
                continue;
            }
            if (IsBlank(c)) {
                if (WordThenBlankAt(text_, pos_ + 1, "TO")) break;
                if (WordEndsLineAt(text_, pos_ + 1, "TO")) {
                    Store(TokenKind::ForStart, word);
                    return Next::Stop;
                }
                ++pos_;
                continue;
            }
            word += c;
            ++pos_;
        }
        if (!Store(TokenKind::ForStart, word)) return Next::Stop;
        pos_ += 4;  // the blank, "TO" and its blank
        return ReadForEnd();
    }

    Next ReadForEnd() {
        std::string word;
        QuoteScan quotes;
        blankDropped_ = false;
        while (!AtEnd()) {
            const char c = Here();
            if (AppendLiteral(quotes, word, c)) {
                ++pos_;
                continue;
            }
            if (c == '\'') break;
            if (c == ':') {
                ++pos_;
                return Store(TokenKind::ForEnd, std::move(word)) ? Next::Statement : Next::Stop;
            }
            if (IsBlank(c)) {
                if (WordThenBlankAt(text_, pos_ + 1, "STEP")) {
                    if (!Store(TokenKind::ForEnd, std::move(word))) return Next::Stop;
                    pos_ += 6;  // the blank, "STEP" and its blank
                    return ReadArguments(TokenKind::ForStep);
                }
                if (WordEndsLineAt(text_, pos_ + 1, "STEP")) return Fail(MessageText(Message::MissingStepArgument)), Next::Stop;
                blankDropped_ = true;
                ++pos_;
                continue;
            }
            Append(word, c);
            ++pos_;
        }
        if (quotes.Open()) return Fail(kOpenString), Next::Stop;
        Store(TokenKind::ForEnd, std::move(word));
        return Next::Stop;
    }

    // DIM name AS type
    Next ReadDim() {
        std::string name;
        while (true) {
            if (AtEnd() || Here() == '\'' || Here() == ':') return Fail(MessageText(Message::DimWithoutAs)), Next::Stop;
            const char c = Here();
            if (IsBlank(c)) {
                if (WordThenBlankAt(text_, pos_ + 1, "AS")) break;
                ++pos_;
                continue;
            }
            name += c;
            ++pos_;
        }
        if (!Store(std::move(name))) return Next::Stop;
        pos_ += 4;  // the blank, "AS" and its blank
        return ReadArguments(TokenKind::Argument);
    }

    CompileState& state_;
    std::string text_;  // working copy: ELSE and ENDIF may be spliced in
    std::size_t pos_ = 0;
    int count_ = 0;
    bool stopped_ = false;
    bool blankDropped_ = false;  // a blank was dropped since the last character appended
    bool lastAfterBlank_ = false;  // the last character appended followed a dropped blank
};

}  // namespace

int NormaliseLine(CompileState& state, const std::string& line) {
    Normaliser normaliser(state, line);
    return normaliser.Run();
}

std::vector<std::string> SplitSourceLines(std::string_view text) {
    std::vector<std::string> lines;
    // A UTF-8 byte order mark that some editors put first is no part of the program.
    std::size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace tarnwick
