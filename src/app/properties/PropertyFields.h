#pragma once
// The fields of the property panel, one per row: a line for numbers and
// texts (with a colour or file button where the row wants one), a list for
// the choices and the layers, an editable list of the installed fonts, and a
// read-only line. A field shows the row's value, or "(verschieden)" as a
// placeholder where the figures differ, and hands what the user typed to
// OnCommit when it is confirmed (Enter, leaving the field, a picked entry).

#include "app/properties/PropertyRow.h"

#include <QWidget>
#include <functional>

class TPropertyField : public QWidget {
public:
    // The field for the row's kind.
    static TPropertyField* Create(const TPropertyRow& row, QWidget* parent);

    // Shows the row's value; a field the user is typing in keeps the typed text.
    virtual void Show(const TPropertyRow& row) = 0;
    // The widget that takes the focus and the typing.
    virtual QWidget* Editor() const = 0;

    std::function<void(const QString& text)> OnCommit;

protected:
    using QWidget::QWidget;
    void Commit(const QString& text) {
        if (OnCommit) OnCommit(text);
    }
};
