// Runs one of the program's bank writes on a bank folder, for tst_crashsafety
// to kill part-way:
//   crash_child <write> <bank folder>
// It prints "ready" just before the write starts and "done <microseconds>"
// when it returns, each line flushed at once so that the parent can time its
// kill from the first; a failure prints "error <message>". Exit codes: 0 the
// write returned (for readonly-marks: the practice got its result), 2 bad
// arguments, 3 the write failed, 4 could not give up root.
#include "practice/PracticeMarks.h"
#include "practice/Progress.h"
#include "lists/QuestionList.h"
#include "store/DbError.h"
#include "store/Tdm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <grp.h>
#include <unistd.h>

namespace {

void Say(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Every loaded question answered: even positions wrongly, odd ones rightly,
// so that every question's mark changes in the marks pass.
void AnswerAll(QuestionList& list) {
    for (int i = 0; i < list.Count(); ++i) {
        AAskInfo& record = list.At(i);
        record.StoreAnswer(i % 2 == 0 ? record.RightAnswer + QStringLiteral("X") : record.RightAnswer);
    }
}

// Root writes to a file whatever its mode says, so a read-only bank is only
// read-only to an ordinary user: become one (nobody) before touching it.
bool GiveUpRoot() {
    if (geteuid() != 0)
        return true;
    const gid_t nobody = 65534;
    return setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 &&
           setresuid(nobody, nobody, nobody) == 0 && geteuid() == nobody;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const QByteArray write = argv[1];
    if (write == "readonly-marks" && !GiveUpRoot())
        return 4;
    QCoreApplication app(argc, argv);

    Tdm module;
    module.BankDirectory = QString::fromLocal8Bit(argv[2]);
    QuestionList list;
    try {
        module.Connect();
        if (write == "marks" || write == "readonly-marks" || write == "delete") {
            list.AppendQuery(module, QStringLiteral("select * from BankTestlib order by rowid"), {});
            list.FinishLoad();
            AnswerAll(list);
        }
    } catch (const DbError& e) {
        Say(QByteArray("error ") + e.what());
        return 3;
    }

    PracticeMarks marks;
    QElapsedTimer timer;
    Say("ready");
    timer.start();
    try {
        if (write == "marks" || write == "readonly-marks") {
            // The result window opens whatever became of the write, so the
            // pass must come back with its counts even when nothing was written.
            const PracticeMarks::Summary summary = marks.Write(module, list);
            Say(QByteArray("summary ") + QByteArray::number(summary.right) + ' ' +
                QByteArray::number(summary.unanswered));
        } else if (write == "progress-new") {
            SaveProgress(module, QStringLiteral("新的练习"), 1234);
        } else if (write == "progress-existing") {
            SaveProgress(module, QStringLiteral("题库练习"), 4321);
        } else if (write == "delete") {
            if (!marks.Delete(module, list, 1))
                return 3;
        } else {
            return 2;
        }
    } catch (const DbError& e) {
        Say(QByteArray("error ") + e.what());
        return 3;
    }
    Say("done " + QByteArray::number(timer.nsecsElapsed() / 1000));
    return 0;
}
