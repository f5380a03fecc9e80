#pragma once

#include "lists/PracticeLoaders.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TForm2;

// Category practice: a radio button per category of the bank, rebuilt on
// every showing and destroyed on every closing, and four question-type radio
// buttons that keep their choice from one showing to the next. "开始练习"
// loads the matching practice questions and runs them in the practice window.
// Created once at start-up, hidden, and reused for the whole run.
class TForm4 : public QDialog {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);

    void SetPracticeWindow(TForm2* practice) { m_practice = practice; }

    QLabel* sLabel1 = nullptr;
    QScrollArea* 列表 = nullptr;
    QRadioButton* 单选题 = nullptr;
    QRadioButton* 判断题 = nullptr;
    QRadioButton* 多选题 = nullptr;
    QRadioButton* 图片题 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* sBitBtn2 = nullptr;
    // The names of the category radio buttons of the current showing.
    QStringList FCategoryNames;

    // The widget inside 列表 that holds the category radio buttons.
    QWidget* CategoryArea() const { return m_categoryArea; }

    void BuildCategoryList();
    void FreeCategoryList();
    QString SelectedCategory() const;
    CategoryType SelectedType() const;
    void StartCategoryPractice();
    // The start behind "开始练习", for any category and type: loads the
    // practice and runs it, or names the failure. True when it ran.
    bool StartCategory(const QString& category, CategoryType type);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QRadioButton* AddTypeButton(const QString& name, int left);

    TForm2* m_practice = nullptr;
    QWidget* m_categoryArea = nullptr;
};
