#include "app/RichTextEditor.h"

#include "model/pictures/RichText.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

TRichTextEditorDialog::TRichTextEditorDialog(QTextDocument& content, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Rich Text Editor"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    FEdit = new QTextEdit(this);
    FEdit->setDocument(&content);
    layout->addWidget(FEdit);

    const auto toggle = [bar](const QString& text, const QString& tip, void (QFont::*turnOn)(bool)) {
        QAction* action = bar->addAction(text);
        action->setToolTip(tip);
        action->setCheckable(true);
        QFont font = action->font();
        (font.*turnOn)(true);
        action->setFont(font);
        return action;
    };
    FBold = toggle(QStringLiteral("F"), QStringLiteral("Fett"), &QFont::setBold);
    connect(FBold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        Merge(format);
    });
    FItalic = toggle(QStringLiteral("K"), QStringLiteral("Kursiv"), &QFont::setItalic);
    connect(FItalic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        Merge(format);
    });
    FUnderline = toggle(QStringLiteral("U"), QStringLiteral("Unterstrichen"), &QFont::setUnderline);
    connect(FUnderline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        Merge(format);
    });
    bar->addSeparator();

    FFont = new QFontComboBox(bar);
    FFont->setToolTip(QStringLiteral("Schriftart"));
    bar->addWidget(FFont);
    connect(FFont, &QFontComboBox::textActivated, this, [this](const QString& family) {
        QTextCharFormat format;
        format.setFontFamilies({family});
        Merge(format);
    });
    FSize = new QComboBox(bar);
    FSize->setToolTip(QStringLiteral("Schriftgröße"));
    FSize->setEditable(true);
    for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
        FSize->addItem(QString::number(size));
    bar->addWidget(FSize);
    connect(FSize, &QComboBox::textActivated, this, [this](const QString& text) {
        bool ok = false;
        const double points = text.toDouble(&ok);
        if (!ok || points <= 0 || points > 1638) return;
        QTextCharFormat format;
        format.setFontPointSize(points);
        Merge(format);
    });
    QAction* color = bar->addAction(QStringLiteral("Farbe…"));
    color->setToolTip(QStringLiteral("Textfarbe"));
    connect(color, &QAction::triggered, this, [this] {
        const QColor chosen =
            QColorDialog::getColor(FEdit->textColor(), this, QStringLiteral("Textfarbe"));
        if (chosen.isValid()) ApplyColor(chosen);
    });
    bar->addSeparator();

    auto* alignments = new QActionGroup(this);
    const struct {
        const char* Text;
        const char* Tip;
        Qt::Alignment Alignment;
    } kAlignments[] = {{"Links", "Linksbündig", Qt::AlignLeft},
                       {"Mitte", "Zentriert", Qt::AlignHCenter},
                       {"Rechts", "Rechtsbündig", Qt::AlignRight},
                       {"Block", "Blocksatz", Qt::AlignJustify}};
    for (const auto& entry : kAlignments) {
        QAction* action = bar->addAction(QString::fromUtf8(entry.Text));
        action->setToolTip(QString::fromUtf8(entry.Tip));
        action->setCheckable(true);
        alignments->addAction(action);
        const Qt::Alignment alignment = entry.Alignment;
        connect(action, &QAction::triggered, this, [this, alignment] { ApplyAlignment(alignment); });
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(FEdit, &QTextEdit::currentCharFormatChanged, this, &TRichTextEditorDialog::ShowFormat);
    ShowFormat(FEdit->currentCharFormat());
    resize(560, 380);
}

void TRichTextEditorDialog::Merge(const QTextCharFormat& format) {
    QTextCursor cursor = FEdit->textCursor();
    if (!cursor.hasSelection()) cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    FEdit->mergeCurrentCharFormat(format);
}

void TRichTextEditorDialog::ApplyColor(const QColor& color) {
    QTextCharFormat format;
    format.setForeground(color);
    Merge(format);
}

void TRichTextEditorDialog::ApplyAlignment(Qt::Alignment alignment) {
    FEdit->setAlignment(alignment);
}

void TRichTextEditorDialog::ShowFormat(const QTextCharFormat& format) {
    FBold->setChecked(format.fontWeight() >= QFont::Bold);
    FItalic->setChecked(format.fontItalic());
    FUnderline->setChecked(format.fontUnderline());
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty()) FFont->setCurrentFont(QFont(families.front()));
    if (format.fontPointSize() > 0) FSize->setEditText(QString::number(format.fontPointSize()));
}

void InstallRichTextEditor(QWidget* owner) {
    QPointer<QWidget> parent(owner);
    TRichText::SetEditor([parent](QTextDocument& content) {
        TRichTextEditorDialog dialog(content, parent.data());
        return dialog.exec() == QDialog::Accepted;
    });
}
