// Splitting a source line into label, mnemonic, size and operand text, and small text helpers.
#include "assembler_internal.h"

namespace tarnwick::assembler::detail {

// A name may begin with a letter, '_', '.', '@' or '?', and digits may only follow. Because '.'
// counts as a name character, WordEnd reads 'move.w' as one word, and SplitLine splits the size
// off afterwards.
bool IsIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '@' || c == '?';
}
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
// Only space and tab are blanks; CR and LF are stripped separately by Trim and SplitLine.
static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// ASCII-only folding: adding 32 turns 'A'..'Z' into 'a'..'z' and leaves every other byte
// unchanged, non-ASCII bytes included.
void ToLower(std::string_view in, std::string& out) {
    out.assign(in);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
}

// Only word is folded, so lower must already be lower case: 'EQU' matches 'equ', but 'equ' never
// matches 'EQU'.
static bool EqualsLower(std::string_view word, std::string_view lower) {
    if (word.size() != lower.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != lower[i]) return false;
    }
    return true;
}

// 0 means no suffix was written and -1 means a suffix that is not a size. The '| 0x20' folds an
// upper-case letter, so 'W' gives 2. 's' gives 1, like 'b', and anything longer than one
// character, such as 'bw', gives -1.
int SizeFromText(std::string_view s) {
    if (s.empty()) return 0;
    if (s.size() != 1) return -1;
    switch (s[0] | 0x20) {
    case 'b': case 's': return 1;
    case 'w': return 2;
    case 'l': return 4;
    default: return -1;
    }
}

// Maps d0..d7 to 0..7 and a0..a7 to 8..15, with sp sharing a7's 15; 'A3' gives 8 + 3 = 11. The
// letter is case-folded, and any other text, 'usp' included, gives -1.
int RegisterNumber(std::string_view n) {
    if (n.size() == 2) {
        char k = static_cast<char>(n[0] | 0x20), d = n[1];
        if (d >= '0' && d <= '7') {
            if (k == 'd') return d - '0';
            if (k == 'a') return 8 + d - '0';
        }
        if (k == 's' && (n[1] | 0x20) == 'p') return 15;
    }
    return -1;
}

// Words that, after an indented first word, make that word a label ("\tname equ 5").
static bool IsDefiningWord(std::string_view w) {
    // A size suffix is ignored, so 'equ.l' or 'SET.w' still counts as a defining word.
    std::size_t dot = w.find('.');
    std::string_view base = dot == std::string_view::npos ? w : w.substr(0, dot);
    return EqualsLower(base, "equ") || EqualsLower(base, "set") || EqualsLower(base, "equr") ||
           EqualsLower(base, "rs") || EqualsLower(base, "macro") || EqualsLower(base, "reg") || w == "=";
}

// The operand field: blanks end it (the rest is a comment) unless they sit inside parentheses or
// quotes, follow or precede a comma, or ws+ allows blanks.
static std::string_view ScanOperands(std::string_view s, bool blanks) {
    // depth counts open parentheses and quote holds the open quote character. A quote that is
    // never closed makes the rest of the line part of the operands.
    int depth = 0;
    char quote = 0;
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') { quote = c; continue; }
        if (c == ';') break;
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (IsBlank(c) && depth <= 0 && !blanks) {
            // A blank run is kept when the character just before or just after it is a comma. In
            // 'd0, d1 loop' the blank after the comma is skipped, while the one before 'loop' ends
            // the field at 'd0, d1'. Setting i to j - 1 lets the loop's ++i land on the first
            // non-blank.
            std::size_t j = i;
            while (j < s.size() && IsBlank(s[j])) ++j;
            std::size_t k = i;
            while (k > 0 && IsBlank(s[k - 1])) --k;
            bool afterComma = k > 0 && s[k - 1] == ',';
            bool beforeComma = j < s.size() && s[j] == ',';
            if (!afterComma && !beforeComma) break;
            i = j - 1;
        }
    }
    // The trim drops blanks left before a ';' comment or, when blanks are allowed, at the end of
    // the line.
    return Trim(s.substr(0, i));
}

static std::size_t SkipBlanks(std::string_view s, std::size_t p) {
    while (p < s.size() && IsBlank(s[p])) ++p;
    return p;
}
static std::size_t WordEnd(std::string_view s, std::size_t p) {
    while (p < s.size() && IsIdentChar(s[p])) ++p;
    return p;
}

LineFields SplitLine(std::string_view line, bool blanksInOperands) {
    LineFields f;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.empty() || line[0] == '*' || line[0] == ';') return f;
    std::size_t p = 0;
    // Text in the first column is a label, and any number of colons after it are skipped, so
    // 'name::' gives 'name'.
    if (!IsBlank(line[0])) {
        std::size_t e = WordEnd(line, 0);
        f.label = line.substr(0, e);
        p = e;
        while (p < line.size() && line[p] == ':') ++p;
    }
    p = SkipBlanks(line, p);
    if (p >= line.size() || line[p] == ';' || line[p] == '*') return f;  // no mnemonic starts with '*'
    if (line[p] == '=') {  // "name = value" or "name=value"
        f.mnemonic = line.substr(p, 1);
        // An assignment's value is always scanned with blanks allowed, whatever blanksInOperands
        // says, so 'x = 1 + 2' keeps '1 + 2'.
        f.operands = ScanOperands(line.substr(p + 1), true);
        return f;
    }
    std::size_t e = WordEnd(line, p);
    if (e == p) {  // not a word: treat the rest as an unknown mnemonic
        f.mnemonic = line.substr(p, 1);
        return f;
    }
    std::string_view word = line.substr(p, e - p);
    if (f.label.empty() && e < line.size() && line[e] == ':') {  // indented "name:"
        f.label = word;
        f.labelIndented = true;
        p = e;
        while (p < line.size() && line[p] == ':') ++p;
        p = SkipBlanks(line, p);
        if (p >= line.size() || line[p] == ';') return f;
        e = WordEnd(line, p);
        word = line.substr(p, e - p);
        if (word.empty()) { f.mnemonic = line.substr(p, 1); return f; }
    } else if (f.label.empty()) {
        std::size_t q = SkipBlanks(line, e);
        if (q < line.size() && line[q] == '=') {  // indented "name = value"
            f.label = word;
            f.mnemonic = line.substr(q, 1);
            f.operands = ScanOperands(line.substr(q + 1), true);
            return f;
        }
        std::size_t qe = WordEnd(line, q);
        if (q > e && qe > q && IsDefiningWord(line.substr(q, qe - q))) {
            f.label = word;
            f.labelIndented = true;
            p = q;
            e = qe;
            word = line.substr(p, e - p);
        }
    }
    // The search starts at 1 so a leading dot stays part of the name. Only the first later dot
    // splits, so 'dc.b' gives 'dc' and 'b', while 'a.b.c' leaves size 'b.c', which SizeFromText
    // rejects with -1.
    std::size_t dot = word.find('.', 1);
    if (dot != std::string_view::npos) {
        f.mnemonic = word.substr(0, dot);
        f.size = word.substr(dot + 1);
    } else {
        f.mnemonic = word;
    }
    if (e < line.size() && !IsBlank(line[e]) && line[e] != ';') {
        // mnemonic glued to something odd, e.g. "dc.b'x'": keep the rest as operands
        f.operands = ScanOperands(line.substr(e), blanksInOperands);
        return f;
    }
    p = SkipBlanks(line, e);
    if (p < line.size()) f.operands = ScanOperands(line.substr(p), blanksInOperands);
    return f;
}

// Convenience form that returns a new vector; a loop can call SplitOperandsInto instead to reuse
// one.
std::vector<std::string_view> SplitOperands(std::string_view text) {
    std::vector<std::string_view> out;
    SplitOperandsInto(text, out);
    return out;
}

// Commas split operands only outside quotes and parentheses, so '#1,(a0,d0.w)' gives '#1' and
// '(a0,d0.w)'. Blank text gives no entries, while 'a,,b' or a trailing comma gives an empty entry.
// out is cleared first so a caller can reuse one vector, and the views point into text's buffer,
// which must outlive them.
void SplitOperandsInto(std::string_view text, std::vector<std::string_view>& out) {
    out.clear();
    text = Trim(text);
    if (text.empty()) return;
    int depth = 0;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') quote = c;
        else if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (c == ',' && depth <= 0) {
            out.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    out.push_back(Trim(text.substr(start)));
}

}  // namespace tarnwick::assembler::detail
