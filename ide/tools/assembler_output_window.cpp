// The assembler-output window keeps its one instance; closing only hides it.
#include "tools/assembler_output_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tarnwick::ide {

AssemblerOutputWindow::AssemblerOutputWindow(QWidget* owner)
    : ToolWindow(owner, "Form3", "Snasm68k Error Log", false), text_(new QPlainTextEdit(this)) {
    // Clears the delete-on-close flag that ToolWindow sets, so closing only hides the window and
    // the same object keeps its contents for the next show.
    setAttribute(Qt::WA_DeleteOnClose, false);
    text_->setObjectName("Text1");
    text_->setReadOnly(true);
    // Long assembler lines scroll sideways instead of wrapping, and the monospaced font set next
    // keeps their columns lined up.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    text_->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    resize(600, 300);
}

void AssemblerOutputWindow::SetText(const QString& text) {
    QString plain = text;
    // Windows-style CRLF line ends are reduced to LF before the text goes into the editor, so
    // Text() reads back with LF only.
    plain.replace("\r\n", "\n");
    text_->setPlainText(plain);
}

QString AssemblerOutputWindow::Text() const { return text_->toPlainText(); }

}  // namespace tarnwick::ide
