/*
 * Builds the practice window around a QuestionView in practice mode that reads the engine's own
 * question list, so view and engine share one list.
 */
#include "TForm2.h"

#include "ui/QuestionView.h"

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm2"));
    View = new QuestionView(QuestionView::Mode::Practice, this);
    View->SetList(&Engine.List);
}
TForm2::~TForm2() = default;
void TForm2::SetViewer(TForm13* viewer) { View->SetViewer(viewer); }
void TForm2::答题Click(int) {}
void TForm2::提交Click() {}
void TForm2::上一题Click() {}
void TForm2::下一题Click() {}
void TForm2::题号Click() {}
void TForm2::结束Click() {}
void TForm2::删除错题Click() {}
