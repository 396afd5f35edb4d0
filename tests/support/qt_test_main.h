#pragma once

// main() for a Qt Test class: the offscreen platform unless the caller chose
// one (so the same test also runs in a real X server), and a data folder of
// its own, so that no test reads the rating lists a developer imported.

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

#define XADRELO_QTEST_MAIN(TestClass) XADRELO_QTEST_MAIN_WITH(TestClass, QApplication)

#define XADRELO_QTEST_MAIN_WITH(TestClass, ApplicationClass)                                                           \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        if (std::getenv("QT_QPA_PLATFORM") == nullptr)                                                                 \
            setenv("QT_QPA_PLATFORM", "offscreen", 1);                                                                 \
        const QTemporaryDir data;                                                                                      \
        setenv("XDG_DATA_HOME", data.path().toLocal8Bit().constData(), 1);                                             \
        ApplicationClass app(argc, argv);                                                                              \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
