#pragma once

#include <QApplication>
#include <QString>

namespace xadrelo::app {

// The application object: it shows every error that escapes a handler in
// an error box and carries on.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The title of the error box: the executable's name without folder and
    // without anything from its first ".", as the windows write the program's
    // name: the first letter upper case, the rest lower case.
    static QString titleFromExecutable(const QString &path);
    // The message as the error box shows it: a period is added when the
    // message is not empty and its last character comes after "." in code.
    static QString messageForBox(const QString &message);

    void showError(const QString &message);
};

} // namespace xadrelo::app
