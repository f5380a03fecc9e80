#pragma once

#include <QRect>
#include <array>
#include <functional>

class QKeyEvent;
class QObject;
class QPushButton;
class QWidget;
class QuestionView;

// The answer and navigation controls of the practice and the exam window,
// built and mapped in one place, so the two windows and the keys and the
// buttons all act alike. A block holds the view's four answer buttons and
// 提交 beside the window's 上一题, 下一题 and end button (结束 or 交卷). The
// keys: Enter checks a multiple-choice answer (only while 提交 is enabled);
// on the numeric keypad 0-3 press the answer buttons A-D (对/错) the question
// shows, 4 goes back, 5 ends, 6 goes on; the main keyboard's digits do nothing.
class AnswerControls {
public:
    // What each control does in the window.
    std::function<void(int button)> Answer;  // 1..4
    std::function<void()> Check;             // 提交
    std::function<void()> Previous;
    std::function<void()> Next;
    std::function<void()> End;

    struct Layout {
        std::array<QRect, 4> answers;
        QRect previous;
        QRect next;
        QRect check;
        QRect end;
        const char* endName;  // the end button's name and caption
        int iconSize;
    };
    struct Buttons {
        QPushButton* previous = nullptr;
        QPushButton* next = nullptr;
        QPushButton* end = nullptr;
    };
    // Lays the block out on `block` and wires every button to its action;
    // context is the window, which outlives the connections.
    Buttons Build(QWidget* block, QuestionView& view, const Layout& layout, QObject* context) const;

    // Acts on a key pressed in a window that shows view.
    void HandleKey(const QKeyEvent* key, const QuestionView& view) const;
};
