// Line-by-line styling shared by the BASIC and the assembly lexers.
#include "document/themed_lexer.h"

#include <Qsci/qsciscintilla.h>

#include "app/editor_settings.h"

namespace tarnwick::ide {

// A point size of zero or less leaves the size QFont picks by default; only a positive size is
// set.
QFont EditorFont(int pointSize, bool bold) {
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (pointSize > 0) font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// Until the settings are applied the lexer shows the settings' defaults.
ThemedLexer::ThemedLexer(const std::vector<StyleRow>& styles, QObject* parent)
    : QsciLexerCustom(parent), styles_(styles) {
    const EditorSettings defaults = EditorSettings::Defaults();
    foreground_ = ColourFromValue(defaults.foreground);
    background_ = ColourFromValue(defaults.background);
    font_ = EditorFont(defaults.fontSize, defaults.useBoldFont);
    // ApplyStyles reads foreground_, background_ and font_ through defaultColor and defaultFont,
    // so it has to run after all three are set.
    ApplyStyles();
}

// Each change re-applies every style, so a style whose colour is 0 follows the new text colour at
// once.
void ThemedLexer::SetBaseColours(std::uint32_t foreground, std::uint32_t background) {
    foreground_ = ColourFromValue(foreground);
    background_ = ColourFromValue(background);
    ApplyStyles();
}

void ThemedLexer::SetBaseFont(int pointSize, bool bold) {
    font_ = EditorFont(pointSize, bold);
    ApplyStyles();
}

// Each style gets its row colour (or the text colour), the common background and the settings'
// font with the row's bold and italic. STYLE_DEFAULT is set as well, so the editor area beyond the
// text takes the same paper and font.
void ThemedLexer::ApplyStyles() {
    setDefaultColor(foreground_);
    setDefaultPaper(background_);
    setDefaultFont(font_);
    for (int style = 0; style < static_cast<int>(styles_.size()); ++style) {
        setColor(defaultColor(style), style);
        setPaper(background_, style);
        setFont(defaultFont(style), style);
    }
    setPaper(background_, QsciScintillaBase::STYLE_DEFAULT);
    setColor(foreground_, QsciScintillaBase::STYLE_DEFAULT);
    setFont(font_, QsciScintillaBase::STYLE_DEFAULT);
}

QString ThemedLexer::description(int style) const {
    if (style < 0 || style >= static_cast<int>(styles_.size())) return {};
    return QString::fromLatin1(styles_[style].description);
}

QColor ThemedLexer::defaultColor(int style) const {
    // For example, kDefaultStyle (colour 0) and any style number outside the table fall back to
    // the settings' text colour, while kLabelStyle keeps its own colour.
    if (style < 0 || style >= static_cast<int>(styles_.size()) || styles_[style].colour == 0) return foreground_;
    return QColor::fromRgb(styles_[style].colour);
}

QColor ThemedLexer::defaultPaper(int) const { return background_; }

QFont ThemedLexer::defaultFont(int style) const {
    QFont font = font_;
    if (style >= 0 && style < static_cast<int>(styles_.size())) {
        // A row can only force bold on; a row with bold false keeps whatever the settings chose.
        // Italic comes from the row either way.
        if (styles_[style].bold) font.setBold(true);
        font.setItalic(styles_[style].italic);
    }
    return font;
}

void ThemedLexer::StyleRun(int length, int style) {
    if (length > 0) setStyling(length, style);
}

int ThemedLexer::StyleQuoted(const QByteArray& line, int i, int style) {
    const int start = i;
    // The caller has to place i on the opening quote. For example, for the line "ab"c with i at 0,
    // the loop stops at 3, the closing quote makes it 4, and 4 bytes are styled. Without a closing
    // quote, the run goes to the line's end.
    const char quote = line[i++];
    while (i < line.size() && line[i] != quote) ++i;
    if (i < line.size()) ++i;
    StyleRun(i - start, style);
    return i;
}

void ThemedLexer::styleText(int start, int end) {
    QsciScintilla* edit = editor();
    if (!edit) return;
    int line = 0, index = 0;
    // The start is moved back to the beginning of its line, so StyleLine always gets whole lines.
    edit->lineIndexFromPosition(start, &line, &index);
    int position = edit->positionFromLineIndex(line, 0);
    startStyling(position);
    while (position < end && line < edit->lines()) {
        int length = edit->SendScintilla(QsciScintillaBase::SCI_LINELENGTH, line);
        QByteArray bytes = edit->bytes(position, position + length);
        bytes.truncate(length);  // the range comes back with a terminating NUL
        int content = bytes.size();
        while (content > 0 && (bytes[content - 1] == '\n' || bytes[content - 1] == '\r')) --content;
        // The state comes from the line above, stored by an earlier pass. This lets styling resume
        // correctly even when a call starts in the middle of the text.
        lineState_ = line > 0 ? int(edit->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1)) : 0;
        StyleLine(bytes.left(content));
        edit->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, lineState_);
        // The stripped line end is styled as style 0. For example, "PRINT\r\n" has length 7 and
        // content 5, so 2 bytes get style 0.
        StyleRun(length - content, 0);
        position += length;
        ++line;
    }
}

}  // namespace tarnwick::ide
