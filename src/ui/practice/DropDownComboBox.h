#pragma once

#include <QComboBox>
#include <functional>

// A drop-down list that lets its owner refill the items each time the list is
// about to drop down.
class DropDownComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    std::function<void()> OnDropDown;

    void showPopup() override {
        if (OnDropDown)
            OnDropDown();
        QComboBox::showPopup();
    }
};
