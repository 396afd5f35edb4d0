#include "app/application.h"

#include "event/fault_texts.h"
#include "fault/fault.h"

#include <exception>

#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>
#include <QWindow>

namespace xadrelo::app {

namespace {

// A modal box comes straight back when minimised: a window manager may
// offer to minimise any window, and while the box waits, the window under it
// takes no input and nothing else on screen says why.
class UnminimiseFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget != nullptr && event->type() == QEvent::WindowStateChange &&
            (widget->windowState() & Qt::WindowMinimized))
            QMetaObject::invokeMethod(
                widget, [widget] { widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized); },
                Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // The desktop entry the program is started from: docks and Wayland
    // compositors match its windows to the launcher by it.
    setDesktopFileName(QStringLiteral(XADRELO_APP_ID));
    // Qt's own texts (the edit boxes' context menu, the standard dialogs) in
    // the language of the rest of the window.
    auto *translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // Handlers run from the event loop (their connections are queued), so an
    // exception that ends one surfaces here and nowhere else. A fault from
    // the event windows' module is known here as a standard exception only:
    // the module keeps its types to itself; its what() is the same line.
    try {
        return QApplication::notify(receiver, event);
    } catch (const xadrelo::fault::Fault &e) {
        showError(QString::fromStdString(xadrelo::event::faultText(e)));
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
    return true;
}

QString Application::titleFromExecutable(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    return name.left(1).toUpper() + name.mid(1).toLower();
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
    // The box belongs to the window it speaks for, and stays on screen.
    if (active != nullptr && active->windowHandle() != nullptr) {
        box.winId();
        box.windowHandle()->setTransientParent(active->windowHandle());
    }
    UnminimiseFilter unminimise;
    box.installEventFilter(&unminimise);
    box.exec();
    // Hand the keyboard back: with no window manager nobody else does, and
    // keys typed next would be lost.
    if (active != nullptr)
        active->activateWindow();
}

} // namespace xadrelo::app
