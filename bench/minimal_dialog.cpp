// The baseline of bench/startup.sh: the least a Qt Widgets program does to
// put one dialog on screen.

#include <QApplication>
#include <QDialog>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Minimal"));
    QLabel label(QStringLiteral("Minimal"), &dialog);
    dialog.resize(366, 219);
    return dialog.exec();
}
