/*
 * Places a question block's answer, check and navigation buttons and ties both their clicks and
 * keypad keys to the same AnswerControls actions. Build reuses the view's four answer buttons and
 * its check button, creates the previous, next and end buttons, and connects each click through
 * context. HandleKey gives Enter to Check, and keypad 0–3, 4, 5 and 6 to answers, Previous, End
 * and Next.
 */
#include "AnswerControls.h"

#include "Controls.h"
#include "QuestionView.h"
#include "Skin.h"
#include "WindowKeys.h"

#include <QKeyEvent>
#include <QPushButton>

AnswerControls::Buttons AnswerControls::Build(QWidget* block, QuestionView& view, const Layout& layout,
                                              QObject* context) const {
    const auto button = [&](const char* name, const QRect& geometry, const char* icon) {
        const QString text = QString::fromUtf8(name);
        return Controls::Button(block, text, text, geometry, Skin::YouYuanPx(16, true), icon, layout.iconSize);
    };
    for (int i = 0; i < 4; ++i) {
        Controls::Place(view.答题[size_t(i)], block, layout.answers[size_t(i)]);
        // i is captured by value so each button keeps its own index; answers are numbered from
        // one, so button 0 answers 1.
        QObject::connect(view.答题[size_t(i)], &QPushButton::clicked, context, [this, i] { Answer(i + 1); });
    }
    Buttons buttons;
    buttons.previous = button("上一题", layout.previous, "go-previous.png");
    buttons.next = button("下一题", layout.next, "go-next.png");
    Controls::Place(view.提交, block, layout.check);
    view.提交->setIcon(QIcon(QStringLiteral(":/icons/emblem-default.png")));
    view.提交->setIconSize(QSize(layout.iconSize, layout.iconSize));
    buttons.end = button(layout.endName, layout.end, "exit.png");
    Skin::SetTextColor(buttons.end, QColor(255, 0, 0));
    QObject::connect(buttons.previous, &QPushButton::clicked, context, [this] { Previous(); });
    QObject::connect(buttons.next, &QPushButton::clicked, context, [this] { Next(); });
    QObject::connect(view.提交, &QPushButton::clicked, context, [this] { Check(); });
    QObject::connect(buttons.end, &QPushButton::clicked, context, [this] { End(); });
    return buttons;
}

void AnswerControls::HandleKey(const QKeyEvent* key, const QuestionView& view) const {
    // Enter is tested before the keypad check, so it reaches Check from either Enter key, and only
    // while the check button is enabled.
    if (WindowKeys::IsEnter(key)) {
        if (view.提交->isEnabled())
            Check();
        return;
    }
    // Top-row digits carry no keypad modifier and are ignored.
    if (!(key->modifiers() & Qt::KeypadModifier))
        return;
    switch (key->key()) {
    case Qt::Key_0:
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3: {
        // Qt::Key_0 to Key_3 are consecutive, so Key_2 gives button 2, answered as 3.
        const int button = key->key() - Qt::Key_0;
        // A digit for a button the question does not show does nothing.
        if (!view.答题[size_t(button)]->isHidden())
            Answer(button + 1);
        break;
    }
    case Qt::Key_4:
        Previous();
        break;
    case Qt::Key_5:
        End();
        break;
    case Qt::Key_6:
        Next();
        break;
    default:
        break;
    }
}
