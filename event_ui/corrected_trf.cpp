/*
 * Exports a copy of the tournament's report with values taken from a FIDE rating list, and tells
 * the user what changed. The caller makes the button and switches it with the list; the export
 * itself asks for a target, refuses the source file, writes the copy and then shows one line for
 * each correction. Nothing is kept between calls: the source is read from disk again each time.
 * Failures leave as exceptions, so the caller must catch them.
 */
#include "event_ui/corrected_trf.h"

#include "event/corrected_report.h"
#include "event_ui/window_parts.h"
#include "io/files.h"
#include "trf/tournament_report.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace xadrelo::ui {

QPushButton *makeCorrectedTrfButton(QWidget *parent)
{
    // The ampersand marks R as the mnemonic; the accessible name below is spelled without it.
    auto *button = new QPushButton(QStringLiteral("TRF co&rrigido…"), parent);
    button->setObjectName(QStringLiteral("CorrectedTrfButton"));
    button->setAccessibleName(QStringLiteral("Exportar TRF corrigido…"));
    return button;
}

// To be called again whenever a list comes into or goes out of force. The tooltip only names the
// shortcut; no key is bound here.
void enableCorrectedTrf(QPushButton *button, bool listInForce)
{
    button->setEnabled(listInForce);
    button->setToolTip(listInForce ? QStringLiteral("Exportar TRF corrigido: o arquivo do torneio com os valores da "
                                                    "lista FIDE em vigor (Ctrl+Shift+S)")
                                   : QStringLiteral("Sem lista FIDE em vigor, não há com o que corrigir"));
}

// Returns one text for each correction, in the order they were found; empty when there are none.
QStringList writeCorrectedTrf(const QString &sourcePath, const xadrelo::lists::PlayerList &list,
                              xadrelo::event::RatingType type, const QString &target)
{
    const std::string source = sourcePath.toStdString();
    const std::string bytes = xadrelo::io::readWholeFile(source, xadrelo::trf::kMaxReportBytes);
    std::vector<xadrelo::event::TrfCorrection> corrections;
    std::string corrected;
    try {
        const xadrelo::trf::Event event = xadrelo::trf::readTournamentReport(bytes);
        corrections = xadrelo::event::trfCorrections(event, list, type);
        corrected = xadrelo::event::correctedReport(bytes, event, corrections);
    } catch (xadrelo::trf::ReportError &e) {
        e.nameFile(QFileInfo(sourcePath).fileName().toStdString());
        throw;
    }
    // Written only once reading and correcting have succeeded, so a report error leaves an
    // existing target untouched.
    xadrelo::io::replaceFile(target.toStdString(), corrected);
    QStringList lines;
    for (const xadrelo::event::TrfCorrection &c : corrections)
        lines << QString::fromStdString(xadrelo::event::correctionText(c));
    return lines;
}

namespace {

void showCorrections(QWidget *parent, const QString &target, const QStringList &lines)
{
    // On the stack: exec blocks until it is closed, and the child widgets go with it.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CorrectionsDialog"));
    dialog.setWindowTitle(QStringLiteral("TRF corrigido"));
    auto *layout = new QVBoxLayout(&dialog);
    const QString name = QFileInfo(target).fileName();
    const QString said = lines.isEmpty() ? QStringLiteral("%1 gravado: nada a corrigir, o arquivo é o mesmo.").arg(name)
                         : lines.size() == 1
                             ? QStringLiteral("%1 gravado com uma correção:").arg(name)
                             : QStringLiteral("%1 gravado com %2 correções:").arg(name).arg(lines.size());
    auto *summary = new QLabel(said, &dialog);
    // Keeps a file name that looks like markup from being rendered as rich text.
    summary->setTextFormat(Qt::PlainText);
    layout->addWidget(summary);
    if (!lines.isEmpty()) {
        auto *list = new QPlainTextEdit(lines.join(QLatin1Char('\n')), &dialog);
        list->setObjectName(QStringLiteral("Corrections"));
        list->setReadOnly(true);
        list->setLineWrapMode(QPlainTextEdit::NoWrap);
        layout->addWidget(list);
        dialog.resize(560, 360);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // Close has the reject role, so without this connection the button would not end the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
}

} // namespace

void exportCorrectedTrfAsked(QWidget *parent, const QString &sourcePath, const xadrelo::lists::PlayerList &list,
                             xadrelo::event::RatingType type)
{
    QFileDialog dialog(parent, QStringLiteral("Exportar TRF corrigido"));
    dialog.setObjectName(QStringLiteral("CorrectedTrfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QFileInfo source(sourcePath);
    // The copy keeps the source's extension: "open.2024.txt" suggests "open.2024-corrigido.txt",
    // and a source without one gets "trf".
    const QString suffix = source.suffix().isEmpty() ? QStringLiteral("trf") : source.suffix();
    dialog.setNameFilters({QStringLiteral("Relatório de torneio (*.%1)").arg(suffix)});
    dialog.setDefaultSuffix(suffix);
    dialog.setDirectory(source.absolutePath());
    dialog.selectFile(source.completeBaseName() + QStringLiteral("-corrigido.") + suffix);
    focusFileName(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A target not on disk yet has an empty canonical path and so differs from an existing source;
    // one that exists is compared with links resolved.
    const QString target = dialog.selectedFiles().front();
    // Writing over the file the event came from would lose what it said.
    if (QFileInfo(target).canonicalFilePath() == source.canonicalFilePath())
        throw xadrelo::io::FileError(target.toStdString() +
                                     ": é o próprio arquivo do torneio; escolha outro nome para o corrigido");
    // The argument is evaluated first, so the summary opens only after the file is written, and
    // not at all if writing throws.
    showCorrections(parent, target, writeCorrectedTrf(sourcePath, list, type, target));
}

} // namespace xadrelo::ui
