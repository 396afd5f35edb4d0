#pragma once

// "Exportar TRF corrigido…": the event's tournament file written again with
// the list in force's values (event::trfCorrections), through a save dialog,
// then a dialog listing the corrections made.

#include "event/rating_type.h"
#include "lists/listed_player.h"

#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

namespace xadrelo::ui {

// The window's button, disabled until there is a list to correct from.
QPushButton *makeCorrectedTrfButton(QWidget *parent);
// Enabled with a list in force, its tooltip saying why not without one.
void enableCorrectedTrf(QPushButton *button, bool listInForce);

// Reads the file at sourcePath again (the window's event came from it),
// writes it corrected at target (replaced only once whole), and returns the
// corrections, a line each. Raises fault::Fault naming the file.
QStringList writeCorrectedTrf(const QString &sourcePath, const xadrelo::lists::PlayerList &list,
                              xadrelo::event::RatingType type, const QString &target);

// The save dialog, opened beside the file with "-corrigido" added to its
// name, then the corrections in a dialog of their own; nothing when
// cancelled.
void exportCorrectedTrfAsked(QWidget *parent, const QString &sourcePath, const xadrelo::lists::PlayerList &list,
                             xadrelo::event::RatingType type);

} // namespace xadrelo::ui
