// The one walk over text that knows string literals: fed a character at a time, it tells
// which characters belong to a "..." literal, so that separators and operators inside one are
// taken as text.
#pragma once

namespace tarnwick {

class QuoteScan {
public:
    // True when c belongs to a string literal: its opening quote, its text or its closing quote.
    bool InLiteral(char c) {
        if (open_) {
            if (c == '"') open_ = false;
            return true;
        }
        if (c != '"') return false;
        open_ = true;
        return true;
    }
    // True when c would open a literal (tested before InLiteral takes it).
    bool Opens(char c) const { return !open_ && c == '"'; }
    // A literal is still open (the text ended inside it).
    bool Open() const { return open_; }

private:
    bool open_ = false;
};

}  // namespace tarnwick
