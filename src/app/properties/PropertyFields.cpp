/*
 * Builds the editor widgets for the property panel's rows and routes confirmed input to the row's
 * OnCommit through the base class's Commit. Create picks a widget by the row's kind: a combo box
 * for fixed choices, an editable combo box of installed font families for font names, and a line
 * edit for every other kind. The line edit gets a colour swatch or a file button where the row
 * calls for one. Show can be called again at any time to refresh the value; line and font fields
 * then leave the text alone while the user is editing it, so a refresh during typing does not
 * discard input.
 */
#include "app/properties/PropertyFields.h"

#include "app/properties/PropertyChoices.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QToolButton>

namespace {

// Zero margins let the field fill its grid cell flush with the labels, and the 2-pixel spacing
// separates the edit from an added button.
QHBoxLayout* PropFieldLayout(QWidget* field) {
    auto* layout = new QHBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return layout;
}

// Numbers, texts, colours and file names in a line; Enter or leaving the
// field confirms what was typed.
class TPropertyLineField : public TPropertyField {
public:
    TPropertyLineField(const TPropertyRow& row, QWidget* parent) : TPropertyField(parent) {
        QHBoxLayout* layout = PropFieldLayout(this);
        FEdit = new QLineEdit(this);
        FEdit->setMinimumWidth(40);
        // Numbers stand right-aligned; a value that is only shown has the
        // window's background, so that it does not look editable.
        if (row.Kind == TPropertyKind::Length || row.Kind == TPropertyKind::Angle ||
            row.Kind == TPropertyKind::Integer || !row.Unit.isEmpty())
            FEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (row.Kind == TPropertyKind::ReadOnly) {
            FEdit->setReadOnly(true);
            QPalette shown = FEdit->palette();
            shown.setColor(QPalette::Base, shown.color(QPalette::Window));
            FEdit->setPalette(shown);
        }
        layout->addWidget(FEdit, 1);
        // editingFinished fires on Enter and again on losing focus. The modified flag limits the
        // commit to text the user actually changed, so Enter followed by a click elsewhere commits
        // once. The flag is cleared before Commit so that the Show after the panel's re-read is
        // not blocked by the focus-and-modified guard.
        connect(FEdit, &QLineEdit::editingFinished, this, [this] {
            if (!FEdit->isModified()) return;
            FEdit->setModified(false);
            Commit(FEdit->text());
        });
        if (row.Kind == TPropertyKind::Color) AddColorButton(layout);
        // Read-only picture rows, which the model produces when not every selected figure is a
        // raster picture, get no browse button.
        if (row.Id == TPropertyId::PictureFile && row.Kind != TPropertyKind::ReadOnly) AddFileButton(layout);
        // Runs after the swatch is created, so the swatch's icon is painted for the initial value
        // too.
        Show(row);
    }

    void Show(const TPropertyRow& row) override {
        // While the edit has focus and unconfirmed changes, a refresh keeps the typed text;
        // otherwise the row's value replaces it.
        if (FEdit->hasFocus() && FEdit->isModified()) return;
        FEdit->setText(row.Value);
        FEdit->setPlaceholderText(row.Differs ? DiffersText() : QString());
        // Cursor at 0 shows the start of long values such as file paths.
        FEdit->setCursorPosition(0);
        if (FSwatch) {
            QColor shown(Qt::transparent);
            QString unused;
            // The swatch stays transparent when the figures differ, when the text is no colour, or
            // when the parsed value is negative.
            if (!row.Differs)
                if (const std::optional<TColor> color = PropertyChoices::ParseColor(row.Value, unused))
                    if (*color >= 0) shown = ColorToQColor(*color);
            QPixmap swatch(14, 14);
            swatch.fill(shown);
            FSwatch->setIcon(QIcon(swatch));
            // FColor seeds the colour dialog, so a transparent swatch starts the dialog at white.
            FColor = shown.alpha() == 0 ? QColor(Qt::white) : shown;
        }
    }

    QWidget* Editor() const override { return FEdit; }

private:
    void AddColorButton(QHBoxLayout* layout) {
        FSwatch = new QToolButton(this);
        FSwatch->setObjectName(QStringLiteral("colorButton"));
        FSwatch->setToolTip(QStringLiteral("Farbe wählen…"));
        layout->addWidget(FSwatch);
        connect(FSwatch, &QToolButton::clicked, this, [this] {
            const QColor picked = QColorDialog::getColor(FColor, this, QStringLiteral("Farbe wählen"));
            // A cancelled dialog returns an invalid colour and commits nothing. A picked colour
            // goes through ColorText, so it reaches the model in the same text form as a typed
            // colour.
            if (picked.isValid()) Commit(PropertyChoices::ColorText(QColorToColor(picked)));
        });
    }

    void AddFileButton(QHBoxLayout* layout) {
        auto* browse = new QToolButton(this);
        browse->setObjectName(QStringLiteral("fileButton"));
        browse->setText(QStringLiteral("…"));
        browse->setToolTip(QStringLiteral("Bilddatei wählen…"));
        layout->addWidget(browse);
        connect(browse, &QToolButton::clicked, this, [this] {
            const QString file = QFileDialog::getOpenFileName(
                this, QStringLiteral("Bilddatei wählen"), QString(),
                QStringLiteral("Bilder (*.bmp *.png *.jpg *.jpeg *.gif *.tif *.tiff);;Alle Dateien (*)"));
            // Cancelling yields an empty name, which is not committed.
            if (!file.isEmpty()) Commit(file);
        });
    }

    QLineEdit* FEdit = nullptr;
    QToolButton* FSwatch = nullptr;
    QColor FColor = Qt::white;
};

// One of a fixed list: picking an entry confirms it.
class TPropertyChoiceField : public TPropertyField {
public:
    TPropertyChoiceField(const TPropertyRow& row, QWidget* parent) : TPropertyField(parent) {
        FBox = new QComboBox(this);
        FBox->setMinimumContentsLength(6);
        FBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        FBox->addItems(row.Choices);
        // The placeholder only shows while the current index is -1.
        FBox->setPlaceholderText(DiffersText());
        PropFieldLayout(this)->addWidget(FBox, 1);
        // activated is emitted only for a user pick, not for setCurrentIndex in Show, so
        // refreshing never commits. Re-picking the shown entry still commits, and the model treats
        // equal text as no change.
        connect(FBox, &QComboBox::activated, this, [this](int index) { Commit(FBox->itemText(index)); });
        Show(row);
    }

    void Show(const TPropertyRow& row) override {
        // Index -1 empties the box to the placeholder. findText also returns -1 for a value not in
        // the list, which then looks like a differing value.
        FBox->setCurrentIndex(row.Differs ? -1 : FBox->findText(row.Value));
    }

    QWidget* Editor() const override { return FBox; }

private:
    QComboBox* FBox = nullptr;
};

// A font family: typed, or picked from the installed ones.
class TPropertyFontField : public TPropertyField {
public:
    TPropertyFontField(const TPropertyRow& row, QWidget* parent) : TPropertyField(parent) {
        FBox = new QComboBox(this);
        FBox->setEditable(true);
        // NoInsert keeps typed names out of the list of installed families.
        FBox->setInsertPolicy(QComboBox::NoInsert);
        FBox->setMinimumContentsLength(6);
        FBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        FBox->addItems(QFontDatabase::families());
        PropFieldLayout(this)->addWidget(FBox, 1);
        connect(FBox, &QComboBox::activated, this, [this](int index) { Commit(FBox->itemText(index)); });
        // Typing commits through the inner line edit, with the same modified-flag guard as the
        // line field, while picking an entry commits through activated above.
        connect(FBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
            QLineEdit* edit = FBox->lineEdit();
            if (!edit->isModified()) return;
            edit->setModified(false);
            Commit(edit->text());
        });
        Show(row);
    }

    void Show(const TPropertyRow& row) override {
        QLineEdit* edit = FBox->lineEdit();
        if (edit->hasFocus() && edit->isModified()) return;
        // Only the edit text is set, not the current index, so a family that is not installed is
        // still shown as stored.
        edit->setText(row.Value);
        edit->setPlaceholderText(row.Differs ? DiffersText() : QString());
        edit->setCursorPosition(0);
    }

    QWidget* Editor() const override { return FBox; }

private:
    QComboBox* FBox = nullptr;
};

} // namespace

// Every kind other than Choice and FontName, including read-only, colour and file rows, gets a
// line field. The new widget is created with `parent` as its Qt parent.
TPropertyField* TPropertyField::Create(const TPropertyRow& row, QWidget* parent) {
    switch (row.Kind) {
    case TPropertyKind::Choice: return new TPropertyChoiceField(row, parent);
    case TPropertyKind::FontName: return new TPropertyFontField(row, parent);
    default: return new TPropertyLineField(row, parent);
    }
}
