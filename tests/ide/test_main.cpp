// Runs every registered Qt Test class (or the one TARNWICK_IDE_TEST_CLASS names) on the offscreen platform.
#include <QApplication>
#include <QTest>

#include "test_registry.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // TARNWICK_IDE_TEST_CLASS=HelpTests runs that class alone.
    const QString only = qEnvironmentVariable("TARNWICK_IDE_TEST_CLASS");
    int failures = 0;
    for (auto& make : tarnwick::ide::test::TestClasses()) {
        std::unique_ptr<QObject> suite = make();
        if (!only.isEmpty() && only != QString(suite->metaObject()->className()).section("::", -1)) continue;
        failures += QTest::qExec(suite.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
