#pragma once

#include "ui/game_list.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;

// The rating window: the inputs of one game and of the player's rating, the
// game list, the five commands and the result.
class TFormRating : public QWidget {
    Q_OBJECT

public:
    explicit TFormRating(QWidget *parent = nullptr);
    ~TFormRating() override;

    // The About dialog, shown modally at start and by "Sobre".
    void setAboutDialog(QDialog *about) { about_ = about; }
    GameList &gameList() { return *gameList_; }

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLineEdit *Edit1, *Edit2, *Edit3;
    QComboBox *ComboBox1;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
    StringGrid *StringGrid1;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void FormShow();
    void Button1Click(); // Insert
    void Button2Click(); // Delete
    void Button3Click(); // Clear
    void Button4Click(); // Calculate
    void Button5Click(); // About
    void StringGrid1SelectCell(StringGrid *sender, int column, int row, bool *canSelect);

private:
    void setResult(const QString &text);
    void showAbout();

    std::unique_ptr<GameList> gameList_;
    QDialog *about_ = nullptr;
    bool shownOnce_ = false;
};

extern TFormRating *FormRating;
