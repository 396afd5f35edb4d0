#pragma once

#include "event/norm_certificate.h"

#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QPagedPaintDevice;
class QPrinter;
class QPushButton;
class QTextBrowser;
class QTextDocument;

namespace xadrelo::ui {

// The norm certificate of one player: the fields of FIDE's norm report form
// (event::normCertificate) laid out as one document, which the dialog
// shows, saves as a PDF of one A4 page and prints. A choice of norm when
// the player is checked for more than one.
class NormCertificateDialog : public QDialog {
    Q_OBJECT

public:
    explicit NormCertificateDialog(std::vector<xadrelo::event::NormCertificate> certificates,
                                   QWidget *parent = nullptr);
    ~NormCertificateDialog() override;

    // The norm shown (index in the certificates given).
    void showNorm(int index);
    const xadrelo::event::NormCertificate &shown() const { return certificates_[static_cast<std::size_t>(shown_)]; }
    // The shown certificate as a document, as the screen, the PDF and the
    // printer lay it out.
    QString html() const;

    // Writes the shown certificate to path as a PDF of one A4 page, the file
    // replaced only once fully written.
    void writePdf(const QString &path) const;
    // Lays it out on one A4 page of the device, the type shrunk if it must.
    void paintOnPage(QPagedPaintDevice &device) const;

private slots:
    void savePdfAsked();
    void printAsked();

private:
    std::vector<xadrelo::event::NormCertificate> certificates_;
    int shown_ = 0;
    QComboBox *choice_;
    QTextBrowser *view_;
    QPushButton *saveButton_;
    QPushButton *printButton_;
};

} // namespace xadrelo::ui
