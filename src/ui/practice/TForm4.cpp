/*
 * Lets the user pick a category and a question type, then starts a category practice in TForm2.
 * Each non-spontaneous showing rebuilds the category radio buttons from the database inside a
 * scroll area, and done deletes them again. The type buttons are children of the dialog and the
 * categories are children of the scroll area's widget, so each set is exclusive only within
 * itself. 开始练习 reads both choices, builds the query and runs StartPractice, and this window closes
 * only when a practice ran.
 */
#include "TForm4.h"

#include "TForm2.h"
#include "common/MessageBoxes.h"
#include "lists/PracticeChoices.h"
#include "store/DbError.h"
#include "store/Tdm.h"
#include "ui/Skin.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>

namespace {
constexpr int kCategoryLeft = 32;
constexpr int kCategoryFirstTop = 17;
constexpr int kCategoryStep = 39;  // one pixel less than the height: neighbours overlap
constexpr QSize kCategorySize(100, 40);
// The type row sits below the scroll area, which ends at 58 + 295 = 353.
constexpr int kTypeTop = 361;
}  // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("分类练习列表"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(486, 451);
    setFont(Skin::YouYuan(10.5));

    sLabel1 = new QLabel(QStringLiteral("请选择练习类别"), this);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setGeometry(0, 0, width(), 56);
    sLabel1->setAlignment(Qt::AlignCenter);
    sLabel1->setFont(Skin::YouYuanPx(24, true));
    QPalette heading = sLabel1->palette();
    heading.setColor(QPalette::WindowText, QColor(255, 0, 255));
    sLabel1->setPalette(heading);

    列表 = new QScrollArea(this);
    列表->setObjectName(QStringLiteral("列表"));
    列表->setAccessibleName(QStringLiteral("练习类别"));
    列表->setGeometry(20, 58, 449, 295);
    列表->setWidgetResizable(true);
    m_categoryArea = new QWidget;
    m_categoryArea->setObjectName(QStringLiteral("类别区"));
    列表->setWidget(m_categoryArea);

    // Siblings of one parent, so the four form one group apart from the categories.
    单选题 = AddTypeButton(QStringLiteral("单选题"), 20);
    判断题 = AddTypeButton(QStringLiteral("判断题"), 140);
    多选题 = AddTypeButton(QStringLiteral("多选题"), 272);
    图片题 = AddTypeButton(QStringLiteral("图片题"), 396);

    sBitBtn1 = new QPushButton(QIcon(QStringLiteral(":/icons/media-playback-start.png")),
                               QStringLiteral("开始练习"), this);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    sBitBtn1->setGeometry(125, 397, 100, 40);
    sBitBtn2 = new QPushButton(QIcon(QStringLiteral(":/icons/exit.png")), QStringLiteral("退出"), this);
    sBitBtn2->setObjectName(QStringLiteral("sBitBtn2"));
    sBitBtn2->setGeometry(288, 397, 100, 40);
    for (QPushButton* button : {sBitBtn1, sBitBtn2}) {
        button->setAutoDefault(false);
        button->setIconSize(QSize(24, 24));
    }
    connect(sBitBtn1, &QPushButton::clicked, this, [this] { StartCategoryPractice(); });
    connect(sBitBtn2, &QPushButton::clicked, this, [this] { close(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The width follows the caption's size hint so the text fits, and the height is fixed at 24. The
// caption doubles as the object name.
QRadioButton* TForm4::AddTypeButton(const QString& name, int left) {
    auto* button = new QRadioButton(name, this);
    button->setObjectName(name);
    button->move(left, kTypeTop);
    button->resize(button->sizeHint().width(), 24);
    return button;
}

// A restore from the window system must not rebuild the list; only the show from opening the
// dialog does.
void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        BuildCategoryList();
}

// Closing and both buttons end here, so the next showing rebuilds the list from the current
// database.
void TForm4::done(int result) {
    FreeCategoryList();
    QDialog::done(result);
}

void TForm4::BuildCategoryList() {
    // The names are cleared first, so an early return leaves nothing for FreeCategoryList to look
    // up.
    FCategoryNames.clear();
    if (!dm)
        return;
    QStringList categories;
    try {
        categories = CategoryNames(*dm);
    } catch (const DbError& e) {
        // Shown as any unexpected failure is; the list opens empty.
        Messages().Warning(e.Message());
        return;
    }
    QFont font = Skin::YouYuan(12);
    font.setBold(true);
    int bottom = 0;
    for (int i = 0; i < categories.size(); ++i) {
        const QString& caption = categories[i];
        auto* button = new QRadioButton(caption, m_categoryArea);
        // The name comes from the index, not the caption, so names stay unique even when captions
        // repeat or are empty, and FreeCategoryList finds each button.
        const QString name = QStringLiteral("类别%1").arg(i);
        button->setObjectName(name);
        // A long chapter name does not fit the fixed width; the tip shows it whole.
        button->setToolTip(caption);
        button->setProperty("Tag", i);
        button->setFont(font);
        Skin::UseStarterBlue(button);
        // For example, category 0 starts at top 17 and category 1 at 56.
        button->setGeometry(QRect(QPoint(kCategoryLeft, kCategoryFirstTop + kCategoryStep * i), kCategorySize));
        button->show();
        FCategoryNames << name;
        // With three categories the last top is 17 + 78 = 95 and its bottom() is 134, so bottom is
        // 135 and the minimum height is 152.
        bottom = button->geometry().bottom() + 1;
    }
    // The area grows with the list, so 列表 scrolls when the categories do not fit.
    m_categoryArea->setMinimumHeight(bottom > 0 ? bottom + kCategoryFirstTop : 0);
}

// A name not found gives a null pointer, and deleting null does nothing.
void TForm4::FreeCategoryList() {
    for (const QString& name : FCategoryNames)
        delete m_categoryArea->findChild<QRadioButton*>(name, Qt::FindDirectChildrenOnly);
    m_categoryArea->setMinimumHeight(0);
}

// QRadioButton is auto-exclusive among its siblings, so at most one category is checked. The
// result is empty when none is.
QString TForm4::SelectedCategory() const {
    for (QRadioButton* button : m_categoryArea->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (button->isChecked())
            return button->text();
    return {};
}

// The four type buttons are siblings, so at most one is checked and the order of the tests does
// not matter. None means no type was chosen.
CategoryType TForm4::SelectedType() const {
    if (单选题->isChecked())
        return CategoryType::Single;
    if (判断题->isChecked())
        return CategoryType::Judge;
    if (多选题->isChecked())
        return CategoryType::Multiple;
    if (图片题->isChecked())
        return CategoryType::Picture;
    return CategoryType::None;
}

// On a failed start the window stays open with its choices, ready for another try.
void TForm4::StartCategoryPractice() {
    if (StartCategory(SelectedCategory(), SelectedType()))
        close();
}

bool TForm4::StartCategory(const QString& category, CategoryType type) {
    if (!m_practice || !dm)
        return false;
    const PracticeQuery query = BuildCategorySql(category, type);
    // The progress name joins the category and the query label, so each category and type pair
    // keeps its own saved position.
    const bool practised = m_practice->StartPractice({.caption = QStringLiteral("分类练习"),
                                                      .kind = SessionKind::Category,
                                                      .progressName = category + query.label,
                                                      .load = [&query](QuestionList& list) {
                                                          // StartPractice runs this callback before it
                                                          // returns, while query is still in scope for the
                                                          // reference capture.
                                                          return LoadCategoryQuestions(*dm, list, query);
                                                      }});
    if (!practised)
        // The one message the user gets for any failed start.
        Messages().Warning(QStringLiteral("加载分类题库失败,原因：没有题库！"));
    return practised;
}
