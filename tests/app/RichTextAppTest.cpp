// Rich-text boxes in the program: the editor dialog edits a box's text,
// quellin lists the boxes with their text, renders them and writes their
// stored RTF back unchanged.
#include "app/QuellinProcess.h"
#include "app/RichTextEditor.h"
#include "document/VXDrawing.h"
#include "model/figures/FigureClass.h"
#include "model/pictures/OLEObject.h"
#include "model/pictures/RichText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The RTF is stored in the test drawing and has to come back byte for byte after conversion. Its
// \cf1 picks the first colour-table entry, red 255, green 0, blue 0, which the pixel count at the
// end looks for.
const std::string kStored = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                            "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Fremd 1.0;}\\viewkind4\\uc1\r\n"
                            "\\pard\\f0\\fs40\\cf1 Gr\\'fc\\'dfe aus der Datei, ein recht langer Text\\par\r\n}\r\n";

// Builds a box the way a drag does. A rubber figure starts at (x1, y1), gets a click with 2 at
// (x2, y2) and is committed to layer 0. It is then added without an undo step. The raw pointer is
// taken before made is moved away.
template <typename T> T* AddBox(TVXDrawing& doc, double x1, double y1, double x2, double y2) {
    std::unique_ptr<TFigure> rubber = CreateRubber(T::StaticClass(), x1, y1);
    rubber->RubberClick(2, x2, y2);
    std::unique_ptr<TFigure> made = CommitRubber(T::StaticClass(), &doc, doc.LayerAt(0), rubber.get());
    T* box = static_cast<T*>(made.get());
    doc.AddFigure(std::move(made), false, TInsertReason::irCreate, kNoUndoStep);
    return box;
}

// Each format acts on the whole selected text. The checks read the character format of the first
// fragment in the first block, and that block's alignment.
TEST(RichTextEditorDialog, FormatsTheSelectionAndTheParagraph) {
    QTextDocument content;
    content.setPlainText(QStringLiteral("Hallo Welt"));
    TRichTextEditorDialog dialog(content);
    EXPECT_EQ(dialog.windowTitle(), "Rich Text Editor");
    dialog.TextEdit()->selectAll();
    dialog.BoldAction()->trigger();
    dialog.ItalicAction()->trigger();
    dialog.SizeBox()->setEditText(QStringLiteral("20"));
    // setEditText alone only changes the shown text. Emitting textActivated is what the dialog
    // reacts to, as if the user had picked 20.
    emit dialog.SizeBox()->textActivated(QStringLiteral("20"));
    dialog.ApplyColor(QColor(0, 128, 0));
    dialog.ApplyAlignment(Qt::AlignHCenter);
    const QTextCharFormat format = content.begin().begin().fragment().charFormat();
    EXPECT_EQ(format.fontWeight(), QFont::Bold);
    EXPECT_TRUE(format.fontItalic());
    EXPECT_EQ(format.fontPointSize(), 20);
    EXPECT_EQ(format.foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(content.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// Double-click editing as the program does it: the installed editor opens,
// the user makes the text bold and confirms; the box then stores new RTF.
TEST(RichTextEditorDialog, EditingABoxThroughTheInstalledEditor) {
    TVXDrawing doc;
    TRichText* box = AddBox<TRichText>(doc, 10, 10, 80, 40);
    // box->Edit runs the dialog modally and returns only once it closes, so the zero timer set
    // below fires inside that modal loop. It finds the dialog as the active modal widget and
    // drives it. If no dialog opens, seen stays false and the ASSERT fails.
    InstallRichTextEditor(nullptr);
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<TRichTextEditorDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        dialog->TextEdit()->selectAll();
        dialog->TextEdit()->insertPlainText(QStringLiteral("Neu"));
        dialog->TextEdit()->selectAll();
        dialog->BoldAction()->trigger();
        dialog->accept();
    });
    box->Edit();
    // Setting an empty editor afterwards keeps later tests from opening the dialog.
    TRichText::SetEditor({});
    ASSERT_TRUE(seen);
    EXPECT_TRUE(box->Edited());
    EXPECT_EQ(box->PlainText(), "Neu");
    const std::string rtf(box->RtfBytes().begin(), box->RtfBytes().end());
    // Bold text shows up in the stored RTF as the control word \b directly before the word.
    EXPECT_NE(rtf.find("\\b Neu"), std::string::npos) << rtf;
}

TEST(RichTextBatch, ListsRendersAndKeepsTheStoredText) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("reich.qld"));
    {
        TVXDrawing doc;
        // The drawing is saved without a preview.
        doc.SetSaveWithPreview(false);
        TRichText* text = AddBox<TRichText>(doc, 10, 80, 110, 50);
        text->LoadRtf(std::vector<std::uint8_t>(kStored.begin(), kStored.end()));
        TOLEObject* ole = AddBox<TOLEObject>(doc, 20, 40, 60, 10);
        ole->SetObjectBytes({1, 2, 3, 4, 5});
        ASSERT_TRUE(doc.SaveToFile(source));
    }
    // --list prints one line starting with "figure " for each figure, in drawing order, with its
    // index and class. The filter keeps only those lines.
    const TRun list = RunQuellin({QStringLiteral("--list"), source});
    ASSERT_EQ(list.Status, 0) << list.Err.toStdString();
    const QStringList figures =
        QString::fromUtf8(list.Out).split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^figure ")));
    ASSERT_EQ(figures.size(), 2) << list.Out.toStdString();
    EXPECT_TRUE(figures[0].startsWith(QStringLiteral("figure 0 TRichText "))) << figures[0].toStdString();
    // The listed text is cut off and ends with an ellipsis, so only the start of the box's text is
    // compared.
    EXPECT_TRUE(figures[0].endsWith(QString::fromUtf8(" text \"Grüße aus der Datei, ein recht langer Te…\"")))
        << figures[0].toStdString();
    EXPECT_TRUE(figures[1].startsWith(QStringLiteral("figure 1 TOLEObject "))) << figures[1].toStdString();

    // The stored RTF goes back into the new drawing byte for byte.
    const QString copy = dir.filePath(QStringLiteral("kopie.qld"));
    // Converting to another .qld writes the drawing anew. The test then looks for the stored RTF
    // unchanged inside the new file's bytes.
    ASSERT_EQ(RunQuellin({QStringLiteral("--convert"), source, copy}).Status, 0);
    QFile written(copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains(QByteArray::fromStdString(kStored)));

    // The picture shows the red text.
    const QString png = dir.filePath(QStringLiteral("reich.png"));
    const TRun convert = RunQuellin({QStringLiteral("--convert"), source, png});
    ASSERT_EQ(convert.Status, 0) << convert.Err.toStdString();
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF0000) ++red;
    EXPECT_GT(red, 300);
    // The rendered picture is also written to the working directory under a fixed name.
    image.save(QStringLiteral("richtext_quellin.png"));
}

} // namespace
