#pragma once

#include "ui/event_window.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class TFormRating;

// Opens tournament report files in event windows, beside the rating window
// or on their own, and takes a player's games from an event window to the
// rating window.
class EventOpener : public QObject {
    Q_OBJECT

public:
    explicit EventOpener(TFormRating &rating, QObject *parent = nullptr);
    ~EventOpener() override;

    // Reads the file and shows its event window. Raises io::FileError, with
    // the reader's line and columns, for a file it cannot read or that is not
    // a tournament report; then no window opens.
    EventWindow *open(const QString &path);
    // Asks for a file, then opens it.
    void askAndOpen();
    // The rating window is the main one: closing it ends the program.
    void makeRatingWindowMain();

    const QList<QPointer<EventWindow>> &windows() const { return windows_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sendToCalculator(const CalculatorGames &games);

    TFormRating &rating_;
    QList<QPointer<EventWindow>> windows_;
    bool ratingIsMain_ = false;
};
