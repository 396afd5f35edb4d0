#include "event_ui/norm_certificate_dialog.h"

#include "io/files.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>

namespace xadrelo::ui {

using xadrelo::event::NormCertificate;

namespace {

QString escaped(const std::string &text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

QString fieldsTable(const std::vector<xadrelo::event::CertificateField> &fields)
{
    QString html = QStringLiteral("<table cellspacing=0 cellpadding=1>");
    for (const xadrelo::event::CertificateField &f : fields)
        html += QStringLiteral("<tr><td><b>%1:</b></td><td>%2</td></tr>").arg(escaped(f.label), escaped(f.value));
    return html + QStringLiteral("</table>");
}

QString documentHtml(const NormCertificate &c)
{
    QString html = QStringLiteral("<html><body style=\"font-size:8pt\"><h3>%1</h3>").arg(escaped(c.heading));
    html += QStringLiteral("<table width=\"100%\"><tr><td width=\"50%\" valign=top><b>Torneio</b>%1</td>"
                           "<td width=\"50%\" valign=top><b>Jogador</b>%2</td></tr></table>")
                .arg(fieldsTable(c.event), fieldsTable(c.player));
    html += QStringLiteral("<p><b>Rodadas</b></p><table border=1 cellspacing=0 cellpadding=2 width=\"100%\"><tr>");
    for (const char *title :
         {"Rod.", "Adversário", "ID FIDE", "Título", "Rating usado", "Federação", "Resultado", "Para a norma"})
        html += QStringLiteral("<th>%1</th>").arg(QString::fromUtf8(title));
    html += QStringLiteral("</tr>");
    for (const xadrelo::event::CertificateRound &r : c.rounds) {
        html += QStringLiteral("<tr>");
        for (const std::string *cell :
             {&r.round, &r.opponent, &r.fideId, &r.title, &r.rating, &r.federation, &r.result, &r.status})
            html += QStringLiteral("<td>%1</td>").arg(escaped(*cell));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table><p><b>Critérios</b></p><table cellspacing=0 cellpadding=1>");
    for (const xadrelo::event::CertificateLine &line : c.lines)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                    .arg(escaped(line.text),
                         line.met ? (*line.met ? QStringLiteral("sim") : QStringLiteral("<b>não</b>")) : QString());
    html += QStringLiteral("</table><p><b>%1</b></p></body></html>").arg(escaped(c.verdict));
    return html;
}

QString choiceText(const NormCertificate &c)
{
    return QString::fromStdString(c.heading) + (c.achieved ? QStringLiteral(" (sim)") : QStringLiteral(" (não)"));
}

} // namespace

NormCertificateDialog::NormCertificateDialog(std::vector<NormCertificate> certificates, QWidget *parent)
    : QDialog(parent), certificates_(std::move(certificates))
{
    setObjectName(QStringLiteral("NormCertificateDialog"));
    choice_ = new QComboBox(this);
    choice_->setObjectName(QStringLiteral("NormChoice"));
    for (const NormCertificate &c : certificates_)
        choice_->addItem(choiceText(c));
    choice_->setVisible(certificates_.size() > 1);
    view_ = new QTextBrowser(this);
    view_->setObjectName(QStringLiteral("Certificate"));
    saveButton_ = new QPushButton(QStringLiteral("Salvar &PDF…"), this);
    saveButton_->setObjectName(QStringLiteral("SaveCertificatePdf"));
    printButton_ = new QPushButton(QStringLiteral("&Imprimir…"), this);
    printButton_->setObjectName(QStringLiteral("PrintCertificate"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(saveButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(printButton_, QDialogButtonBox::ActionRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(choice_);
    layout->addWidget(view_, 1);
    layout->addWidget(buttons);

    connect(choice_, &QComboBox::currentIndexChanged, this, &NormCertificateDialog::showNorm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Queued, so that a failure reaches the application's error box from the
    // event loop, never through Qt's own code.
    connect(saveButton_, &QPushButton::clicked, this, &NormCertificateDialog::savePdfAsked, Qt::QueuedConnection);
    connect(printButton_, &QPushButton::clicked, this, &NormCertificateDialog::printAsked, Qt::QueuedConnection);
    resize(860, 720);
    showNorm(0);
}

NormCertificateDialog::~NormCertificateDialog() = default;

void NormCertificateDialog::showNorm(int index)
{
    shown_ = std::clamp(index, 0, static_cast<int>(certificates_.size()) - 1);
    setWindowTitle(QString::fromStdString(shown().heading + " — " + shown().player.front().value) +
                   QStringLiteral(" — Xadrelo"));
    view_->setHtml(html());
}

QString NormCertificateDialog::html() const
{
    return documentHtml(shown());
}

void NormCertificateDialog::paintOnPage(QPagedPaintDevice &device) const
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QTextDocument document;
    document.setHtml(html());
    QPainter painter(&device);
    const QRect page = painter.viewport();
    // Laid out at a width of screen points, then scaled to the page: one page
    // always, however many rounds, the type shrinking if it must.
    const qreal width = 600;
    document.setPageSize(QSizeF(width, 1e6));
    document.setTextWidth(width);
    const QSizeF size = document.size();
    const qreal scale = std::min(page.width() / width, page.height() / size.height());
    painter.scale(scale, scale);
    document.drawContents(&painter);
}

void NormCertificateDialog::writePdf(const QString &path) const
{
    const std::string target = path.toStdString();
    xadrelo::io::replaceFileWith(target, [&](const std::string &temporary) {
        QFile file(QString::fromStdString(temporary));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw xadrelo::io::FileError(target + ": " + file.errorString().toStdString());
        {
            QPdfWriter writer(&file);
            writer.setTitle(QString::fromStdString(shown().heading));
            writer.setCreator(QStringLiteral("Xadrelo"));
            paintOnPage(writer);
        }
        if (!file.flush() || file.error() != QFileDevice::NoError)
            throw xadrelo::io::FileError(target + ": " + file.errorString().toStdString());
    });
}

void NormCertificateDialog::savePdfAsked()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar certificado"),
                                                      QString::fromStdString(shown().heading) + QStringLiteral(".pdf"),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    writePdf(path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf"));
}

void NormCertificateDialog::printAsked()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(shown().heading));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir certificado"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    paintOnPage(printer);
}

} // namespace xadrelo::ui
