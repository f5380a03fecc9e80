// The exam engine without a window: answer card, answers, countdown, and the
// scoring that writes the marks and finds the band.
#include "BankFixture.h"
#include "Records.h"
#include "exam/ExamEngine.h"
#include "exam/ExamScoring.h"
#include "lists/MarksWriter.h"
#include "store/Tdm.h"

#include <QtTest>

namespace {
// Replaces whatever the list held with count questions numbered from 0, all of one type, one right
// answer and one point value; FinishLoad runs once, after the last push, so whatever it derives
// from the list sees every record.
void Fill(QuestionList& list, int count, const QString& type = "单选", const QString& right = "A",
          double value = 1) {
    list.Clear();
    for (int i = 0; i < count; ++i)
        list.FQuestions.push_back(Record(i, type, right, value));
    list.FinishLoad();
}

// Answers in paper order: "" leaves a question unanswered.
void Answer(QuestionList& list, const QStringList& answers) {
    // Only the first answers.size() questions are touched: Answer(list, {"B"}) further down
    // changes Q1 and leaves the rest as they were.
    for (int i = 0; i < answers.size(); ++i)
        list.At(i).StoreAnswer(answers[i]);
}
}  // namespace

// Every slot gets a fresh bank of ten questions, Q1 to Q10, from init, so marks written by one
// test never reach the next.
class TestExam : public QObject {
    Q_OBJECT

    std::unique_ptr<BankFixture> m_bank;
    std::unique_ptr<Tdm> m_module;

    // The coalesce turns a null ErrorTitle into an empty field, so rows never written still take
    // their place between the commas: ten such rows read ",,,,,,,,,".
    QString ErrorTitles() {
        return m_bank->Scalar("select group_concat(coalesce(ErrorTitle, ''), ',') from BankTestlib").toString();
    }

private slots:
    // The scoring tests expect question i of a Fill list to meet bank row Q(i+1); a paper longer
    // than ten has questions without a row.
    void init() {
        m_bank = std::make_unique<BankFixture>();
        for (int i = 1; i <= 10; ++i) {
            QuestionRow row;
            row.TitleID = QString("Q%1").arg(i);
            m_bank->AddQuestion(row);
        }
        m_module = m_bank->Open();
    }
    void cleanup() {
        m_module.reset();
        m_bank.reset();
        // scoreFormat changes the default locale, and resetting it to C here keeps FormatScore in
        // the C format for the tests that follow.
        QLocale::setDefault(QLocale::c());
    }

    // Columns come from (width - 15) / 40 and rows from count / columns rounded up. 1366 gives
    // 1351 / 40 = 33 columns, and 100 questions need 4 rows; 1920 gives 47 columns and 3 rows; 66
    // questions fill exactly 2 rows of 33. A width of 40 gives 0 by the formula, yet one column is
    // expected, so at least one column is kept.
    void cardGeometry_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("100 on 1366") << 100 << 1366 << 33 << 4;
        QTest::newRow("100 on 1920") << 100 << 1920 << 47 << 3;
        QTest::newRow("rows just full") << 66 << 1366 << 33 << 2;
        QTest::newRow("one question") << 1 << 1366 << 33 << 1;
        QTest::newRow("narrower than a cell") << 3 << 40 << 1 << 3;
    }
    void cardGeometry() {
        QFETCH(int, count);
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, rows);
        ExamEngine engine;
        Fill(engine.List, count);
        engine.BuildAnswerCard(engine.List.FLastIndex, width);
        QCOMPARE(engine.CardColumns, columns);
        QCOMPARE(engine.CardRows, rows);
        const AAskInfo& last = engine.List.At(count - 1);
        // The card is filled row by row, so a question's index equals row * columns + column: for
        // the last of 100 on 33 columns that is 3 * 33 + 0 = 99.
        QCOMPARE(last.ARow * columns + last.ACol, count - 1);
        QCOMPARE(engine.QuestionAtCell(last.ARow, last.ACol), count - 1);
        if (last.ACol + 1 < columns)
            QCOMPARE(engine.QuestionAtCell(last.ARow, last.ACol + 1), -1);  // behind the last question
    }

    void hundredQuestionsOn1366() {
        ExamEngine engine;
        Fill(engine.List, 100);
        // The answer is stored before the card is built, and the cell text still shows it
        // afterwards, so building the card keeps stored answers.
        engine.List.At(33).StoreAnswer("B");
        engine.BuildAnswerCard(99, 1366);
        const AAskInfo& q34 = engine.List.At(33);
        QCOMPARE((QList<int>{q34.ARow, q34.ACol}), (QList<int>{1, 0}));
        // ACellID is the column and then the row as decimal text: question 34 sits at column 0,
        // row 1, giving "01".
        QCOMPARE(q34.ACellID, QString("01"));
        QCOMPARE(q34.ACellCaption, QString("34"));
        QCOMPARE(ExamEngine::CellText(q34), QString("34\nB"));
        QCOMPARE(ExamEngine::CellText(engine.List.At(0)), QString("1\n"));
        const AAskInfo& q100 = engine.List.At(99);
        QCOMPARE((QList<int>{q100.ARow, q100.ACol}), (QList<int>{3, 0}));
        // Index 12 sits at column 12, row 0, giving "120"; sharedCellIdFindsItsOwnCell shows two
        // cells whose joined digits collide.
        QCOMPARE(engine.List.At(12).ACellID, QString("120"));
    }

    // Column 1 row 10 and column 11 row 0 both have ACellID 110; each cell
    // still finds its own question.
    void sharedCellIdFindsItsOwnCell() {
        ExamEngine engine;
        Fill(engine.List, 140);
        // 15 + 12 * 40 = 495 pixels gives (495 - 15) / 40 = 12 columns, and 140 questions fill 12
        // rows, the last ending at column 7 of row 11.
        engine.BuildAnswerCard(139, 15 + 12 * 40);
        QCOMPARE(engine.CardColumns, 12);
        QCOMPARE(engine.List.At(121).ACellID, QString("110"));
        QCOMPARE(engine.List.At(11).ACellID, QString("110"));
        // SelectCardQuestion takes the row first. Index 121 = 10 * 12 + 1 is found from its
        // position, although index 11 carries the same ACellID.
        QVERIFY(engine.SelectCardQuestion(10, 1));
        QCOMPARE(engine.List.FCurrentIndex, 121);
        QVERIFY(engine.SelectCardQuestion(0, 11));
        QCOMPARE(engine.List.FCurrentIndex, 11);
        // Row 11, column 8 would be index 140, one past the last question, so the call fails and
        // FCurrentIndex keeps its value.
        QVERIFY(!engine.SelectCardQuestion(11, 8));  // empty cell: position stays
        QCOMPARE(engine.List.FCurrentIndex, 11);
        // Clearing the title makes QuestionAtCell pass over index 5 at row 0, column 5, so the
        // lookup depends on the title as well as the position.
        engine.List.At(5).AskTitle.clear();  // a question without a title is never found
        QCOMPARE(engine.QuestionAtCell(0, 5), -1);
    }

    // As the rows use them, kind 0 is single choice, 1 true/false and 2 multiple choice. Single
    // choice keeps one pressed button, so pressing it again releases it. Multiple choice reads the
    // pressed buttons in button order, so clicks 3, 0, 2 give "ACD".
    void answerButtons_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("answer");
        QTest::newRow("single: the last click wins") << 0 << QList<int>{0, 1} << "B";
        QTest::newRow("single: a second click releases") << 0 << QList<int>{1, 1} << "";
        QTest::newRow("multiple: button order, not click order") << 2 << QList<int>{3, 0, 2} << "ACD";
        QTest::newRow("multiple: release one") << 2 << QList<int>{3, 0, 3} << "A";
        QTest::newRow("true/false") << 1 << QList<int>{0, 1} << "错";
    }
    void answerButtons() {
        QFETCH(int, kind);
        QFETCH(QList<int>, clicks);
        QFETCH(QString, answer);
        ExamEngine engine;
        engine.FQuestionKind = kind;
        // For true/false the answer text comes from Captions, so button 1 yields the second
        // caption, "错", rather than a letter.
        if (kind == 1)
            engine.Captions = {"对", "错", "C", "D"};
        for (int button : clicks)
            engine.ToggleAnswer(button);
        QCOMPARE(engine.CollectAnswer(), answer);
    }

    // MoveNext and MovePrevious both store the pressed buttons into the current question before
    // moving. On the last question MoveNext stores and returns false; on the first question
    // MovePrevious returns false.
    void storingJudges() {
        ExamEngine engine;
        Fill(engine.List, 3, "多选", "AB");
        engine.Start();
        engine.FQuestionKind = 2;
        engine.ToggleAnswer(0);
        engine.ToggleAnswer(1);
        QVERIFY(engine.MoveNext());  // AB: right
        QCOMPARE(engine.List.At(0).IsError, QString("N"));
        // Pressed can be set directly: A alone against the right answer AB marks question 1 wrong.
        engine.Pressed = {true, false, false, false};
        QVERIFY(engine.MoveNext());  // A: wrong
        engine.Pressed = {};
        // Question 2 is stored empty, an unanswered question, which leaves its IsError at "N" as
        // checked below.
        QVERIFY(!engine.MoveNext());  // on the last: stores, stays
        QCOMPARE(engine.List.FCurrentIndex, 2);
        QVERIFY(engine.MovePrevious());
        // Clearing question 1's answer on the way back empties AskAnswer, but IsError stays "Y": a
        // question judged wrong in this exam stays wrong.
        engine.Pressed = {};  // the wrong answer cleared
        engine.MovePrevious();
        QCOMPARE(engine.List.At(1).AskAnswer, QString());
        QCOMPARE(engine.List.At(1).IsError, QString("Y"));
        QCOMPARE(engine.List.At(2).IsError, QString("N"));
        engine.List.FCurrentIndex = 0;
        QVERIFY(!engine.MovePrevious());
        QCOMPARE(engine.List.FCurrentIndex, 0);
        // Index 3 lies past the last of three questions, so storing fails.
        QVERIFY(!engine.StoreAnswer(3));
    }

    // Each tick takes one second off and shows the rest as hours:minutes:seconds: 5400 - 1 = 5399
    // shows as 01:29:59, and 40000 - 1 = 39999 as 11:06:39. The tick that reaches zero hands in. A
    // start of 0 or less hands in on the first tick and shows zero, never a negative time.
    void countdown_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("handIn");
        QTest::newRow("90 minutes, first tick") << 5400 << 1 << "剩余时间:01:29:59" << false;
        QTest::newRow("60 minutes, one second left") << 3600 << 3599 << "剩余时间:00:00:01" << false;
        QTest::newRow("60 minutes, time is up") << 3600 << 3600 << "剩余时间:00:00:00" << true;
        QTest::newRow("more than ten hours") << 40000 << 1 << "剩余时间:11:06:39" << false;
        QTest::newRow("no time") << 0 << 1 << "剩余时间:00:00:00" << true;
        QTest::newRow("less than none") << -300 << 1 << "剩余时间:00:00:00" << true;
    }
    void countdown() {
        QFETCH(int, seconds);
        QFETCH(int, ticks);
        QFETCH(QString, text);
        QFETCH(bool, handIn);
        ExamEngine engine;
        engine.FExamSeconds = seconds;
        engine.Start();
        ExamEngine::TickResult last;
        for (int i = 0; i < ticks; ++i) {
            last = engine.Tick();
            // No tick before the last may hand in, so the hand-in falls exactly on tick number
            // `ticks`.
            if (i + 1 < ticks)
                QVERIFY(!last.handIn);
        }
        QCOMPARE(last.text, text);
        QCOMPARE(last.handIn, handIn);
    }

    void secondExamStartsFull() {
        ExamEngine engine;
        engine.FExamSeconds = 3600;
        engine.Start();
        int ticks = 0;
        // 3599 ticks leave time and the 3600th hands in, so the loop counts one less than the
        // exam's seconds.
        while (!engine.Tick().handIn)
            ++ticks;
        QCOMPARE(ticks + 1, 3600);
        // Start must reset the countdown, FExamOver and the current question. Otherwise a second
        // exam would begin with no time left, already over, on question 6.
        engine.FExamOver = true;
        engine.List.FCurrentIndex = 5;
        engine.Start();
        QCOMPARE(engine.Tick().text, QString("剩余时间:00:59:59"));
        QVERIFY(!engine.FExamOver);
        QCOMPARE(engine.List.FCurrentIndex, 0);
    }

    // 7 right, 2 wrong, 1 unanswered, 10 points each.
    void scoreAndMarks() {
        // Q1, Q9 and Q10 start marked wrong 3 times. A right answer (Q1) sets ErrorNum to 0 and
        // ErrorTitle to N. A wrong one adds one: Q8 goes from 0 to 1 and Q9 from 3 to 4. The
        // unanswered Q10 keeps 3 and reads Y.
        m_bank->Exec("update BankTestlib set ErrorNum=3, ErrorTitle='Y' where TitleID in ('Q1','Q9','Q10')");
        QuestionList list;
        Fill(list, 10, "单选", "A", 10);
        Answer(list, {"A", "A", "A", "A", "A", "A", "A", "B", "C", ""});
        ExamMarks marks;
        const ExamScore score = marks.ScoreExam(*m_module, list);
        // Right() is checked beside the stored counts; total 10 = 7 right + 2 wrong + 1
        // unanswered.
        QCOMPARE((QList<int>{score.total, score.Right(), score.wrong, score.unanswered}), (QList<int>{10, 7, 2, 1}));
        QCOMPARE(score.score, 70.0);
        QVERIFY(score.written);
        QCOMPARE(ErrorNums(*m_bank, 10), (QList<qint64>{0, 0, 0, 0, 0, 0, 0, 1, 4, 3}));
        QCOMPARE(ErrorTitles(), QString("N,N,N,N,N,N,N,Y,Y,Y"));
    }

    // 80 questions worth 0.5, of which the bank holds only the first 10:
    // a question without a row scores all the same.
    void halfPointsAndClearedWrongAnswers() {
        QuestionList list;
        Fill(list, 80, "单选", "A", 0.5);
        for (int i = 0; i < 75; ++i)
            list.At(i).StoreAnswer("A");
        // Index 9 goes from A to B and then to empty. The wrong B is remembered, so it counts as
        // wrong, not as unanswered.
        list.At(9).StoreAnswer("B");
        list.At(9).StoreAnswer("");  // wrong, then cleared: still wrong
        list.At(79).StoreAnswer("A");
        ExamMarks marks;
        const ExamScore score = marks.ScoreExam(*m_module, list);
        // Right answers are indices 0 to 74 less index 9, plus index 79: 75 at 0.5 each is 37.5.
        // Indices 75 to 78 stay unanswered. Only rows Q1 to Q10 exist, so only index 9's mark
        // reaches the bank.
        QCOMPARE(FormatScore(score.score), QString("37.5"));
        QCOMPARE((QList<int>{score.Right(), score.wrong, score.unanswered}), (QList<int>{75, 1, 4}));
        QCOMPARE(ErrorNums(*m_bank, 10).last(), 1);
    }

    // The result window may be closed through its frame and the paper handed
    // in again: what is in the bank already is not written twice.
    void eachJudgementIsWrittenOnce() {
        QuestionList list;
        Fill(list, 4);
        Answer(list, {"A", "B", "C", ""});
        ExamMarks marks;
        marks.ScoreExam(*m_module, list);
        QCOMPARE(ErrorNums(*m_bank, 4), (QList<qint64>{0, 1, 1, 0}));
        // A second ScoreExam on the same ExamMarks skips judgements it has already written, while
        // its tallies still cover the whole paper.
        const ExamScore again = marks.ScoreExam(*m_module, list);
        QCOMPARE(ErrorNums(*m_bank, 4), (QList<qint64>{0, 1, 1, 0}));
        QCOMPARE((QList<int>{again.Right(), again.wrong, again.unanswered}), (QList<int>{1, 2, 1}));
        // Changed judgements are written: Q2 now right, Q1 now wrong, Q4 answered wrong.
        Answer(list, {"D", "A", "C", "B"});
        // Q3 is still wrong and not counted again, so it stays at 1. The others change: Q1 from 0
        // to 1, Q2 from 1 to 0 and Q4 from 0 to 1.
        marks.ScoreExam(*m_module, list);
        QCOMPARE(ErrorNums(*m_bank, 4), (QList<qint64>{1, 0, 1, 1}));
        // A new exam writes every judgement afresh.
        marks.Reset();
        marks.ScoreExam(*m_module, list);
        QCOMPARE(ErrorNums(*m_bank, 4), (QList<qint64>{2, 0, 2, 2}));
    }

    // The writer tells, question by question, what it judged and whose mark
    // went into the write: what a caller tallies and keeps a history of.
    void marksWriterReportsEachQuestion() {
        QuestionList list;
        Fill(list, 4);
        Answer(list, {"A", "B", "", "C"});
        list.At(3).StoreAnswer("");  // wrong, then cleared: still wrong
        const auto report = [](const MarksWriter::Report& report) {
            QStringList seen;
            for (const MarksWriter::Question& question : report.questions)
                seen << question.key + ':' + QString("WRU").at(int(question.judged)) + (question.marked ? "*" : "");
            return seen.join(' ');
        };
        MarksWriter writer;
        // Q3, unanswered, is not marked. Q4 was answered C and then cleared, and is still judged
        // wrong and marked.
        QCOMPARE(report(writer.Write(*m_module, list)), QString("Q1:R* Q2:W* Q3:U Q4:W*"));
        // Nothing changed since the last write, so nothing is marked.
        QCOMPARE(report(writer.Write(*m_module, list)), QString("Q1:R Q2:W Q3:U Q4:W"));
        Answer(list, {"B"});
        // Only Q1 changes, from right to wrong, and only it is marked; after the three writes the
        // bank counts read 1, 1, 0, 1.
        QCOMPARE(report(writer.Write(*m_module, list)), QString("Q1:W* Q2:W Q3:U Q4:W"));
        QCOMPARE(ErrorNums(*m_bank, 4), (QList<qint64>{1, 1, 0, 1}));
    }

    // The cells a review after hand-in paints red: wrong, unanswered, and
    // answered wrongly before the answer was cleared.
    void reviewCellsAreWrongAndUnanswered() {
        ExamEngine engine;
        Fill(engine.List, 5);
        Answer(engine.List, {"A", "B", "", "C", ""});
        engine.List.At(3).StoreAnswer("");
        // A width of 15 plus three cells gives three columns, so index 3 wraps to column 0, row 1.
        // The points are (column, row): index 1 wrong, 2 unanswered, 3 wrong then cleared, 4
        // unanswered. The right index 0 is left out.
        engine.BuildAnswerCard(4, 15 + 3 * ExamEngine::CellWidth);
        QList<QPoint> cells;
        for (const ExamEngine::Cell& cell : engine.CellsToReview())
            cells << QPoint(cell.col, cell.row);
        QCOMPARE(cells, (QList<QPoint>{{1, 0}, {2, 0}, {0, 1}, {1, 1}}));
    }

    // The write of Q4 fails: nothing of the hand-in stays, the tallies still
    // come from the whole paper, and a later hand-in writes it all.
    void failingRowRollsBack_data() {
        QTest::addColumn<QString>("fourth");
        QTest::addColumn<QList<int>>("tallies");  // wrong, unanswered, right, score
        QTest::newRow("failing wrong question") << "B" << QList<int>{2, 1, 3, 3};
        QTest::newRow("failing right question") << "A" << QList<int>{1, 1, 4, 4};
    }
    // Q3 is always wrong and Q2 unanswered; Q1, Q5 and Q6 are right. Q4 joins the wrong ones with
    // B and the right ones with A. At one point each, the score equals the right count.
    void failingRowRollsBack() {
        QFETCH(QString, fourth);
        QFETCH(QList<int>, tallies);
        QuestionList list;
        Fill(list, 6);
        Answer(list, {"A", "", "B", fourth, "A", "A"});
        // The trigger aborts any update of Q4's row, and raise(abort, ...) supplies the text
        // "refused" that score.failure carries.
        m_bank->Exec("create trigger refuse before update on BankTestlib when new.TitleID = 'Q4' "
                     "begin select raise(abort, 'refused'); end");
        ExamMarks marks;
        const ExamScore score = marks.ScoreExam(*m_module, list);
        QVERIFY(!score.written);
        QCOMPARE(score.failure, QString("refused"));
        QCOMPARE((QList<int>{score.wrong, score.unanswered, score.Right(), int(score.score)}), tallies);
        // The whole batch is rolled back. No count rises and all ten ErrorTitles stay empty,
        // including those of rows updated before Q4.
        QCOMPARE(ErrorNums(*m_bank, 6), (QList<qint64>{0, 0, 0, 0, 0, 0}));
        QCOMPARE(ErrorTitles(), QString(",,,,,,,,,"));
        m_bank->Exec("drop trigger refuse");
        // The failed write was undone, and the same ExamMarks does not count it as written, so
        // this time it writes every judgement.
        QVERIFY(marks.ScoreExam(*m_module, list).written);
        QCOMPARE(ErrorNums(*m_bank, 6), (QList<qint64>{0, 0, 1, fourth == "B" ? 1 : 0, 0, 0}));
    }

    // A band holds scores from MinDF up to, but not including, MaxDF. So 60 falls in the second
    // band and not the first, and 100 lies in no band. The third band also covers 60 but is
    // checked after the second.
    void bands_data() {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("band");
        QTest::newRow("below 60") << 59.5 << "不及格";
        QTest::newRow("60 opens the second band") << 60.0 << "及格";
        QTest::newRow("100 is in neither") << 100.0 << "";
        QTest::newRow("below every band") << -1.0 << "";
    }
    void bands() {
        QFETCH(double, score);
        QFETCH(QString, band);
        // Before any dfInfo row exists, the lookup returns no band rather than throwing.
        QCOMPARE(FindScoreBand(*m_module, score).has_value(), false);  // no bands at all
        m_bank->Insert("dfInfo", {{"MinDF", 0}, {"MaxDF", 60}, {"Titles", "不及格"}, {"Msg", "继续努力"}, {"LenMsg", "甲"}});
        m_bank->Insert("dfInfo", {{"MinDF", 60}, {"MaxDF", 100}, {"Titles", "及格"}, {"Msg", "恭喜"}, {"LenMsg", "乙"}});
        m_bank->Insert("dfInfo", {{"MinDF", 50}, {"MaxDF", 70}, {"Titles", "重叠"}, {"Msg", ""}, {"LenMsg", ""}});
        const std::optional<ScoreBand> found = FindScoreBand(*m_module, score);
        QCOMPARE(found ? found->Titles : QString(), band);  // the first match in table order
        if (band == "及格")
            QCOMPARE((QStringList{found->Msg, found->LenMsg}), (QStringList{"恭喜", "乙"}));
    }

    // FormatScore uses the default locale's decimal sign without group separators and drops
    // trailing zeros. 0.1 + 0.2 is not exactly 0.3 in binary, yet it prints as "0.3".
    void scoreFormat_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << "C" << 85.0 << "85";
        QTest::newRow("half") << "C" << 87.5 << "87.5";
        QTest::newRow("zero") << "C" << 0.0 << "0";
        QTest::newRow("sum of tenths") << "C" << 0.1 + 0.2 << "0.3";
        QTest::newRow("no grouping") << "en_US" << 1234.5 << "1234.5";
        QTest::newRow("decimal comma") << "de_DE" << 87.5 << "87,5";
    }
    void scoreFormat() {
        QFETCH(QString, locale);
        QFETCH(double, score);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(FormatScore(score), text);
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, so no test here may open a widget.
QTEST_GUILESS_MAIN(TestExam)
#include "tst_exam.moc"
