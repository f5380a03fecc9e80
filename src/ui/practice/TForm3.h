#pragma once

#include <QDialog>
#include <QStringList>

class QScrollArea;
class TForm2;

// The practice-bank list: one button per practice bank, made on every showing
// and destroyed on every closing. A bank's button runs its practice in the
// practice window; when that closes, this window closes too.
// Created once at start-up, hidden, and reused for the whole run.
class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    void SetPracticeWindow(TForm2* practice) { m_practice = practice; }

    QScrollArea* 列表 = nullptr;
    // The names of the buttons of the current showing, in creation order.
    QStringList FBankNames;

    // The widget inside 列表 that holds the bank buttons.
    QWidget* BankArea() const { return m_bankArea; }

    void BuildBankButtons();
    void FreeBankButtons();
    void BankButtonClick(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TForm2* m_practice = nullptr;
    QWidget* m_bankArea = nullptr;
};
