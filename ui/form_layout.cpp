/*
 * Builds a form's controls from a table of specifications and places windows on the screen.
 * Controls are created and named in one pass and labels tied to their buddies by name in a second.
 * Centring needs the size of the window's frame, so when that is not yet known an event filter
 * waits for it, centres once and removes itself.
 */
#include "ui/form_layout.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QEvent>
#include <QScreen>

#include <algorithm>

// The form owns the controls, and their object names are the keys for finding them later, so names
// should be unique within the form.
void createControls(QWidget *form, std::span<const ControlSpec> controls)
{
    for (const ControlSpec &entry : controls) {
        QWidget *control = nullptr;
        const QString caption = QString::fromUtf8(entry.caption);
        // A new kind needs a case here, or control stays null and is dereferenced below.
        switch (entry.kind) {
        case ControlKind::Label:
            control = new QLabel(caption, form);
            break;
        case ControlKind::Edit:
            control = new QLineEdit(form);
            break;
        case ControlKind::ComboBox:
            control = new QComboBox(form);
            break;
        case ControlKind::Button:
            control = new QPushButton(caption, form);
            break;
        case ControlKind::Bevel: {
            auto *bevel = new QFrame(form);
            bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            control = bevel;
            break;
        }
        }
        control->setObjectName(QString::fromLatin1(entry.name));
        control->setGeometry(entry.geometry);
    }
    // Buddies after every control exists: a label may precede its control.
    for (const ControlSpec &entry : controls) {
        if (entry.kind != ControlKind::Label)
            continue;
        auto *label = form->findChild<QLabel *>(QString::fromLatin1(entry.name));
        // An empty buddy name means none; the pointer itself must not be null.
        if (*entry.buddy != '\0')
            label->setBuddy(form->findChild<QWidget *>(QString::fromLatin1(entry.buddy)));
    }
}

void fitLabel(QLabel *label)
{
    if (label->wordWrap())
        label->resize(label->width(), label->heightForWidth(label->width())); // wraps within its width
    else
        label->resize(label->sizeHint());
}

void centreOnScreen(QWidget *window)
{
    const QRect screen = window->screen()->geometry();
    const QSize size = window->frameGeometry().size();
    // A window larger than the screen would get a negative offset; the floor of 0 keeps its top
    // left corner visible.
    window->move(screen.x() + std::max(0, (screen.width() - size.width()) / 2),
                 screen.y() + std::max(0, (screen.height() - size.height()) / 2));
}

namespace {

class FrameCentring : public QObject {
public:
    explicit FrameCentring(QWidget *window) : QObject(window), window_(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // No event says the frame became known; these come after the
        // window manager has taken the window (it moves, paints or
        // activates it), and the frame is looked up when asked for.
        const QEvent::Type type = event->type();
        const bool after = type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint ||
                           type == QEvent::WindowActivate || type == QEvent::ActivationChange;
        // Until the frame is known, the frame geometry has the same size as the window itself.
        if (watched == window_ && after && window_->frameGeometry().size() != window_->size()) {
            centreOnScreen(window_);
            // Deletion is deferred because this object is still running its own handler.
            deleteLater();
            window_->removeEventFilter(this);
        }
        return false;
    }

private:
    QWidget *window_;
};

} // namespace

void centreFrameWhenKnown(QWidget *window)
{
    if (window->frameGeometry().size() != window->size())
        return; // known already, and used by centreOnScreen
    // The window is the filter's parent and deletes it if the frame never appears.
    new FrameCentring(window);
}

QFont pixelFont(const char *family, int pixels, QFont::StyleHint hint, bool bold)
{
    QFont font(QString::fromLatin1(family));
    // Pixels, not points, keep the text in proportion to control geometry given in pixels.
    font.setPixelSize(pixels);
    font.setStyleHint(hint);
    font.setBold(bold);
    return font;
}
