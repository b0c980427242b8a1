// The assembler-output window keeps its one instance; closing only hides it.
#include "tools/assembler_output.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tarnwick::ide {

AssemblerOutput::AssemblerOutput(QWidget* owner)
    : ToolWindow(owner, "Form3", "Snasm68k Error Log", false), Text1_(new QPlainTextEdit(this)) {
    // The base constructor turns delete-on-close on; turning it off here makes close() only hide
    // the window, so the one instance and its text survive to be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Text1_->setObjectName("Text1");
    Text1_->setReadOnly(true);
    // Without wrapping, each assembler line stays on one row, and the monospaced font below keeps
    // its columns aligned.
    Text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    Text1_->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text1_);
    resize(600, 300);
}

void AssemblerOutput::SetText(const QString& text) {
    QString plain = text;
    // CRLF pairs become single LFs before display, so Text() returns the output with LF line ends
    // only.
    plain.replace("\r\n", "\n");
    Text1_->setPlainText(plain);
}

QString AssemblerOutput::Text() const { return Text1_->toPlainText(); }

}  // namespace tarnwick::ide
