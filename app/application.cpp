#include "app/application.h"

#include "arith/errors.h"
#include "io/files.h"

#include <exception>

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // Handlers run from the event loop (their connections are queued), so an
    // exception that ends one surfaces here and nowhere else.
    try {
        return QApplication::notify(receiver, event);
    } catch (const xadrelo::CalculationError &e) {
        showError(QString::fromStdString(e.message()));
    } catch (const xadrelo::io::FileError &e) {
        showError(QString::fromStdString(e.message()));
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
    return true;
}

QString Application::titleFromExecutable(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    return name.left(1) + name.mid(1).toLower();
}

QString Application::messageForBox(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

void Application::showError(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, titleFromExecutable(applicationFilePath()), messageForBox(message),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    QPointer<QWidget> active = activeWindow();
    box.exec();
    // Hand the keyboard back: with no window manager nobody else does, and
    // keys typed next would be lost.
    if (active != nullptr)
        active->activateWindow();
}
