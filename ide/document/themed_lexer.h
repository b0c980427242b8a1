// Syntax colouring on top of the two colours of the settings: the default style takes the
// settings' text colour, every style the settings' background.
#pragma once
#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <Qsci/qscilexercustom.h>

namespace tarnwick::ide {

class ThemedLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    struct StyleRow {
        const char* description;
        QRgb colour;      // 0: the settings' text colour
        bool bold;        // always bold, whatever the settings say
        bool italic;
    };

    // The styles both languages share, with the same look in each.
    static constexpr StyleRow kDefaultStyle{"Default", 0, false, false};
    static constexpr StyleRow kCommentStyle{"Comment", qRgb(0x9C, 0xC8, 0x9C), false, true};
    static constexpr StyleRow kStringStyle{"String", qRgb(0xFF, 0xB0, 0x60), false, false};
    static constexpr StyleRow kNumberStyle{"Number", qRgb(0xFF, 0x9C, 0xC8), false, false};
    static constexpr StyleRow kLabelStyle{"Label", qRgb(0x80, 0xE0, 0xFF), true, false};

    ThemedLexer(const std::vector<StyleRow>& styles, QObject* parent);

    // Colours in the 0x00BBGGRR order of the settings file.
    void SetBaseColours(std::uint32_t foreground, std::uint32_t background);
    void SetBaseFont(int pointSize, bool bold);

    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;

protected:
    // Styles one line; the text is the line's bytes without its line end.
    virtual void StyleLine(const QByteArray& line) = 0;
    void StyleRun(int length, int style);
    // A number carried from line to line (0 at the top): what the line before left open.
    int LineState() const { return lineState_; }
    void SetLineState(int state) { lineState_ = state; }
    // Styles the quoted text that starts at i (up to the same quote, or the line's end); returns
    // where it ends.
    int StyleQuoted(const QByteArray& line, int i, int style);

private:
    void ApplyStyles();

    std::vector<StyleRow> styles_;
    QColor foreground_;
    QColor background_;
    QFont font_;
    int lineState_ = 0;
};

// The editor's font: "Courier New" or the closest fixed-pitch font.
QFont EditorFont(int pointSize, bool bold);

}  // namespace tarnwick::ide
