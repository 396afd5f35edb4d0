#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace xadrelo::app {

// The About dialog: title, version, author, contact and terms of use.
class TFormSobre : public QDialog {
    Q_OBJECT

public:
    explicit TFormSobre(QWidget *parent = nullptr);

    QFrame *Bevel1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QPushButton *Button1;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void Button1Click();

private:
    bool placed_ = false;
};

extern TFormSobre *FormSobre;

} // namespace xadrelo::app
