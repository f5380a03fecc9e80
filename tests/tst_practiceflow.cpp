// Whole practices driven through the real windows, from the main window's
// buttons to the result window, with the bank checked afterwards.
#include "BankFixture.h"
#include "FakeMessages.h"
#include "ProgramWindows.h"
#include "ModalDriver.h"
#include "app/AppWindows.h"
#include "ui/main/TForm1.h"
#include "ui/practice/TForm10.h"
#include "ui/practice/TForm2.h"
#include "store/Tdm.h"
#include "ui/QuestionView.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <QtTest>

class TestPracticeFlow : public QObject {
    Q_OBJECT

    std::unique_ptr<BankFixture> m_bank;
    std::unique_ptr<ProgramWindows> m_program;

    // Inside the practice window: answer the question on display with `button`
    // (0 = leave it), move on, then end with "确定".
    void PractiseAndConfirm(QList<int> buttons, QStringList* shownNumbers = nullptr) {
        QWidget* starter = QApplication::activeModalWidget();
        ModalDriver::OnNextModal([this, buttons, shownNumbers, starter](QWidget* modal) {
            auto* practice = qobject_cast<TForm2*>(modal);
            QVERIFY(practice);
            if (shownNumbers)
                *shownNumbers << practice->View->题号->text();
            for (int button : buttons) {
                if (button)
                    practice->View->答题[button - 1]->click();
                practice->下一题->click();
            }
            ModalDriver::OnNextModal([](QWidget* result) {
                auto* form = qobject_cast<TForm10*>(result);
                QVERIFY(form);
                form->确定->click();
            });
            practice->结束->click();
            // It stood above the window that opened it, not merely above the main window.
            QCOMPARE(practice->windowHandle()->transientParent(), starter->windowHandle());
        });
    }

    qint64 ErrorNum(const QString& id) {
        return m_bank->Scalar("select ErrorNum from BankTestlib where TitleID='" + id + "'").toLongLong();
    }

private slots:
    void init() {
        m_bank = std::make_unique<BankFixture>();
        const QStringList sections{"法律法规", "法律法规", "火灾预防", "火灾预防"};
        for (int i = 0; i < 4; ++i) {
            QuestionRow row;
            row.TitleID = QString("Q%1").arg(i + 1);
            row.ExamName = "安全法规";
            row.Sections = sections[i];
            row.Subjects = i < 2 ? "01" : "02";
            row.TitleAnswer = "A";
            m_bank->AddQuestion(row);
        }
        m_program = std::make_unique<ProgramWindows>(*m_bank);
    }
    void cleanup() {
        m_program->CheckClean();
        m_program.reset();
        m_bank.reset();
    }

    void bankPracticeResumes() {
        for (int round = 0; round < 2; ++round) {
            QStringList shown;
            if (round == 1)
                m_program->messages->Answer({true});  // resume
            ModalDriver::OnNextModal([&](QWidget* modal) {
                auto* button = modal->findChild<QPushButton*>("安全法规");
                QVERIFY(button);
                PractiseAndConfirm(round == 0 ? QList<int>{1, 2} : QList<int>{2}, &shown);
                button->click();
            });
            m_program->main->试题练习->click();
            QCOMPARE(shown, QStringList{round == 0 ? "1" : "3"});
        }
        // First round: Q1 right, Q2 wrong, ended on question 3; second: Q3 wrong, ended on question 4.
        QCOMPARE(ErrorNum("Q1"), 0);
        QCOMPARE(ErrorNum("Q2"), 1);
        QCOMPARE(ErrorNum("Q3"), 1);
        QCOMPARE(m_bank->Scalar("select count(*) from VerInfo").toInt(), 1);
        QCOMPARE(m_bank->Scalar("select Ver from VerInfo where Name='安全法规'").toInt(), 3);
        QCOMPARE(m_program->messages->Log(), QStringList{"Q:是否要加载到上次练习进度？"});
    }

    void categoryPracticeSavesUnderItsLabel() {
        ModalDriver::OnNextModal([&](QWidget* modal) {
            QRadioButton* chapter = nullptr;
            for (QRadioButton* radio : modal->findChildren<QRadioButton*>())
                if (radio->text() == "火灾预防")
                    chapter = radio;
            QVERIFY(chapter);
            chapter->setChecked(true);
            PractiseAndConfirm({2});
            modal->findChild<QPushButton*>("sBitBtn1")->click();
        });
        m_program->main->分类练习->click();
        QCOMPARE(ErrorNum("Q3"), 1);
        QCOMPARE(m_bank->Scalar("select count(*) from VerInfo").toInt(), 1);
        QCOMPARE(m_bank->Scalar("select Name from VerInfo").toString(), QString("火灾预防"));
        QCOMPARE(m_bank->Scalar("select Ver from VerInfo").toInt(), 1);
    }

    void reviewClearsMarksAndSavesNothing() {
        m_bank->Exec("update BankTestlib set ErrorNum=1, ErrorTitle='Y' where TitleID in ('Q2','Q4')");
        ModalDriver::OnNextModal([&](QWidget* modal) {
            auto* chapter = modal->findChild<QComboBox*>("章节");
            auto* count = modal->findChild<QComboBox*>("答错次数");
            QVERIFY(chapter && count);
            chapter->addItem("全部章节");
            chapter->setCurrentText("全部章节");
            count->setCurrentIndex(0);
            ModalDriver::OnNextModal([&](QWidget* practiceModal) {
                auto* practice = qobject_cast<TForm2*>(practiceModal);
                QVERIFY(practice);
                QVERIFY(practice->删除错题->isVisible());
                QCOMPARE(practice->Questions().Count(), 2);
                practice->View->答题[0]->click();  // Q2 right now
                practice->下一题->click();
                ModalDriver::OnNextModal([](QWidget* result) { qobject_cast<TForm10*>(result)->确定->click(); });
                practice->结束->click();
            });
            modal->findChild<QPushButton*>("sBitBtn1")->click();
            modal->findChild<QPushButton*>("sBitBtn2")->click();
        });
        m_program->main->错题练习1->click();
        QCOMPARE(ErrorNum("Q2"), 0);
        QCOMPARE(ErrorNum("Q4"), 1);
        QCOMPARE(m_bank->Scalar("select count(*) from VerInfo").toInt(), 0);
    }
};

QTEST_MAIN(TestPracticeFlow)
#include "tst_practiceflow.moc"
