// Rich-text boxes and embedded objects: their records, the stored RTF kept
// byte for byte, editing through the installed editor, and the placeholder
// behaviour of embedded objects.
#include "model/FigureRecordSupport.h"

#include "support/FakeDocument.h"

#include "model/pictures/OLEObject.h"
#include "model/pictures/RichText.h"
#include "platform/UiServices.h"

#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// Reads one figure record back from the bytes. With a document the figure goes on its first layer;
// without one the layer is null.
std::unique_ptr<TFigure> Load(const std::vector<std::uint8_t>& bytes, TFigureDocument* document) {
    TMemoryStream s(bytes);
    return TFigure::CreateFromStream(s, document ? document->LayerAt(0) : nullptr, document, true);
}

// Copies the characters into bytes one for one, so RTF text and stored bytes compare directly.
std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// RTF as a foreign writer puts it: a generator, line breaks, words this
// reader ignores. Written back unchanged, none of it may get lost.
const std::string kForeignRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\qc\\f0\\fs22\\lang7 Gr\\'fc\\'dfe \\cf1\\b rot\\cf0\\b0\\par\r\n}\r\n";

class RichTextFigure : public ::testing::Test {
protected:
    // Both classes are registered before each test, so records read back through Load can come
    // back as a TRichText or a TOLEObject.
    void SetUp() override {
        RegisterFigureClass(TRichText::StaticClass());
        RegisterFigureClass(TOLEObject::StaticClass());
    }
    // The editor is set through a static. It is cleared after each test so that a lambda capturing
    // a test's locals, such as the counter in the editing test, cannot run in a later test.
    void TearDown() override { TRichText::SetEditor({}); }

    // Builds a box on the first layer and sets points 1 to 4 to the corners (10,50), (60,50),
    // (60,30), (10,30), a 50 by 20 rectangle. Pen and brush get fixed values so each test starts
    // from the same record.
    std::unique_ptr<TRichText> NewBox() {
        std::unique_ptr<TFigure> figure = NewFigure(TRichText::StaticClass(), Doc.LayerAt(0), &Doc, true);
        auto box = std::unique_ptr<TRichText>(static_cast<TRichText*>(figure.release()));
        const TDoublePoint corners[4] = {DoublePoint(10, 50), DoublePoint(60, 50), DoublePoint(60, 30),
                                         DoublePoint(10, 30)};
        for (int i = 0; i < 4; ++i) box->SetPoint(i + 1, corners[i]);
        box->FPenWidth = 1;
        box->FPenColor = 0;
        box->FPenStyle = 0;
        box->FBrushColor = 0xFFFF;
        box->FBrushStyle = 1;
        return box;
    }

    TFakeDocument Doc{2};
};

TEST_F(RichTextFigure, StartsWithTheHintInEightPoints) {
    auto box = NewBox();
    EXPECT_EQ(box->GetTypeName(), "RichText");
    // A new box holds the hint text, and Edited() stays false for it.
    EXPECT_EQ(box->PlainText(), "Doppelclick zum Bearbeiten");
    EXPECT_TRUE(box->FShowFrame);
    EXPECT_FALSE(box->Edited());
    QTextBlock::iterator it = box->Content().begin().begin();
    EXPECT_EQ(it.fragment().charFormat().fontPointSize(), 8);
    // The stored RTF says the same.
    const std::string rtf(box->RtfBytes().begin(), box->RtfBytes().end());
    // RTF gives font sizes in half points, so the 8-point hint appears as \fs16 directly before
    // its text.
    EXPECT_NE(rtf.find("\\fs16 Doppelclick zum Bearbeiten"), std::string::npos) << rtf;
}

TEST_F(RichTextFigure, ForeignRtfIsStoredAgainByteForByte) {
    auto box = NewBox();
    // LoadRtf keeps the given bytes and fills the content from what it parsed. An empty ReadError
    // means the whole text was read.
    box->LoadRtf(Bytes(kForeignRtf));
    EXPECT_TRUE(box->ReadError().isEmpty());
    EXPECT_EQ(box->PlainText(), QString::fromUtf8("Grüße rot"));
    const std::vector<std::uint8_t> record = Save(*box);

    std::unique_ptr<TFigure> again = Load(record, &Doc);
    auto* read = dynamic_cast<TRichText*>(again.get());
    ASSERT_NE(read, nullptr);
    // The reread record returns the original bytes, including the generator group and line breaks
    // that never show in the plain text.
    EXPECT_EQ(read->RtfBytes(), Bytes(kForeignRtf));
    EXPECT_EQ(read->PlainText(), QString::fromUtf8("Grüße rot"));
    // The \qc in the stored bytes comes back as a centred first block, so the content is parsed
    // from the stored RTF as well as kept.
    EXPECT_EQ(read->Content().begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(Save(*read), record);
    // A copy keeps the bytes too.
    EXPECT_EQ(Save(*read->Clone()), record);
}

TEST_F(RichTextFigure, RecordEndsWithTheContentAndTheFrameSwitch) {
    auto box = NewBox();
    box->FShowFrame = false;
    box->FDimSide14 = true;
    box->FBrushStyle = 0;
    box->FBrushColor = 0x123456;
    const std::vector<std::uint8_t> record = Save(*box);
    // The rectangle items first (90, 20, 91 … 94), then 150 and 91.
    const std::size_t content = record.size() - 2 - (1 + 4 + box->RtfBytes().size());
    // For an RTF of n bytes, tag 150 sits n + 7 bytes before the end: 2 bytes for the frame item,
    // plus 1 for the tag and 4 for the length of the RTF that follows it.
    EXPECT_EQ(record[content], 150);
    EXPECT_EQ(record[record.size() - 2], 91);
    // The frame item is tag 91 and one byte, here 0 because FShowFrame was turned off.
    EXPECT_EQ(record[record.size() - 1], 0);

    std::unique_ptr<TFigure> again = Load(record, &Doc);
    auto* read = static_cast<TRichText*>(again.get());
    EXPECT_FALSE(read->FShowFrame);
    EXPECT_TRUE(read->FDimSide14);
    EXPECT_EQ(read->FBrushColor, 0x123456);
    EXPECT_EQ(Save(*read), record);
}

TEST_F(RichTextFigure, DamagedRtfKeepsItsBytesAndShowsWhatReads) {
    auto box = NewBox();
    // The cut ends after "ro", before any closing brace, so the parser reaches the end of the
    // bytes early.
    const std::string cut = kForeignRtf.substr(0, kForeignRtf.find("rot") + 2);
    box->LoadRtf(Bytes(cut));
    EXPECT_TRUE(box->ReadError().contains("vorzeitig")) << box->ReadError().toStdString();
    // Text parsed up to the cut still shows, while the stored bytes stay exactly the cut bytes.
    EXPECT_EQ(box->PlainText(), QString::fromUtf8("Grüße ro"));
    EXPECT_EQ(box->RtfBytes(), Bytes(cut));

    // Bytes that are no RTF at all are shown as they are.
    box->LoadRtf(Bytes("nur Text \xe4"));
    // Bytes without an RTF header set a read error, yet they are still shown as text.
    EXPECT_FALSE(box->ReadError().isEmpty());
    EXPECT_EQ(box->PlainText(), QString::fromUtf8("nur Text ä"));
    // Save, load and save again give equal records, even for unreadable content.
    EXPECT_EQ(Save(*Load(Save(*box), &Doc)), Save(*box));
}

TEST_F(RichTextFigure, EditingThroughTheEditorReplacesTheContent) {
    auto box = NewBox();
    box->LoadRtf(Bytes(kForeignRtf));
    int shown = 0;
    // This editor appends " neu" in bold at 20 points at the end and confirms by returning true.
    TRichText::SetEditor([&shown](QTextDocument& content) {
        ++shown;
        QTextCursor cursor(&content);
        cursor.movePosition(QTextCursor::End);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(20);
        cursor.insertText(QStringLiteral(" neu"), bold);
        return true;
    });
    // A confirmed change marks the box as edited and writes the RTF anew from the content, so it
    // no longer equals the foreign bytes.
    box->Edit();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(box->Edited());
    EXPECT_EQ(box->PlainText(), QString::fromUtf8("Grüße rot neu"));
    EXPECT_NE(box->RtfBytes(), Bytes(kForeignRtf));

    // The new text is what the record holds, with its formatting.
    std::unique_ptr<TFigure> again = Load(Save(*box), &Doc);
    auto* read = static_cast<TRichText*>(again.get());
    EXPECT_EQ(read->PlainText(), QString::fromUtf8("Grüße rot neu"));
    // Walks the first block's fragments and keeps the last one, which should be the appended text.
    QTextBlock::iterator last = read->Content().begin().begin();
    QTextFragment fragment;
    for (; !last.atEnd(); ++last) fragment = last.fragment();
    EXPECT_EQ(fragment.text(), " neu");
    EXPECT_EQ(fragment.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(fragment.charFormat().fontPointSize(), 20);
    EXPECT_EQ(Save(*read), Save(*box));
}

TEST_F(RichTextFigure, CancelOrAnUnchangedTextKeepsTheStoredBytes) {
    auto box = NewBox();
    box->LoadRtf(Bytes(kForeignRtf));
    // Neither a cancel (false) nor a confirm that changed nothing marks the box as edited or
    // rewrites the foreign bytes.
    for (const bool confirm : {false, true}) {
        TRichText::SetEditor([confirm](QTextDocument&) { return confirm; });
        box->Edit();
        EXPECT_FALSE(box->Edited()) << confirm;
        EXPECT_EQ(box->RtfBytes(), Bytes(kForeignRtf)) << confirm;
    }
    // A cancelled edit leaves the text alone even when the editor changed its copy.
    TRichText::SetEditor([](QTextDocument& content) {
        content.setPlainText(QStringLiteral("weg"));
        return false;
    });
    box->Edit();
    EXPECT_EQ(box->PlainText(), QString::fromUtf8("Grüße rot"));
}

TEST_F(RichTextFigure, WithoutAnEditorTheUserIsTold) {
    auto box = NewBox();
    // The scripted services record every message shown while the scope lives. TearDown left no
    // editor installed, so Edit can only inform the user.
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    box->Edit();
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].Caption, "Rich Text Editor");
    EXPECT_FALSE(box->Edited());
}

TEST_F(RichTextFigure, RubberBoxBecomesAnUprightBoxWithTheDefaults) {
    // Runs once with y growing upward and once with y growing downward.
    for (const TVertZero zero : {TVertZero::vzBottom, TVertZero::vzTop}) {
        Doc.VertZero = zero;
        std::unique_ptr<TFigure> rubber = CreateRubber(TRichText::StaticClass(), 40, 10);
        ASSERT_NE(rubber, nullptr);
        rubber->RubberClick(2, 10, 30); // dragged up and to the left
        std::unique_ptr<TFigure> box = CommitRubber(TRichText::StaticClass(), &Doc, Doc.LayerAt(0), rubber.get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Class().Name, "TRichText");
        const bool down = zero == TVertZero::vzTop;
        // Point 1 takes the smaller x, 10, and the upper y in the document's direction: 30 with
        // zero at the bottom, 10 with zero at the top. Point 3 takes the opposite corner.
        EXPECT_EQ(box->GetPoint(1).X, 10);
        EXPECT_EQ(box->GetPoint(1).Y, down ? 10 : 30);
        EXPECT_EQ(box->GetPoint(3).X, 40);
        EXPECT_EQ(box->GetPoint(3).Y, down ? 30 : 10);
        EXPECT_EQ(box->FPenColor, Doc.Defaults().PenColor);
        EXPECT_EQ(box->FBrushStyle, static_cast<int>(Doc.Defaults().BrushStyle));
    }
}

TEST_F(RichTextFigure, EmbeddedObjectKeepsItsStorageAndCannotBeOpened) {
    std::unique_ptr<TFigure> figure = NewFigure(TOLEObject::StaticClass(), Doc.LayerAt(0), &Doc, true);
    auto* ole = static_cast<TOLEObject*>(figure.get());
    EXPECT_EQ(ole->GetTypeName(), "OLEObject");
    for (int i = 1; i <= 4; ++i) ole->SetPoint(i, DoublePoint(i * 3.0, i * 2.0));

    // Without an object there is no tag 150.
    const std::vector<std::uint8_t> empty = Save(*ole);
    std::unique_ptr<TFigure> emptyAgain = Load(empty, &Doc);
    EXPECT_FALSE(static_cast<TOLEObject*>(emptyAgain.get())->HasObject());
    EXPECT_EQ(Save(*emptyAgain), empty);

    // The storage contains 150 and 91, values also used as tags in the rich-text record. A reader
    // scanning for tags inside it would misread the record, so the equal round trip shows that the
    // length prefix is used instead.
    std::vector<std::uint8_t> storage = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0, 0, 150, 91, 0xFF};
    ole->SetObjectBytes(storage);
    const std::vector<std::uint8_t> record = Save(*ole);
    // Storage adds one tag byte, four length bytes and its 13 bytes, so the record grows by 18.
    EXPECT_EQ(record.size(), empty.size() + 1 + 4 + storage.size());
    std::unique_ptr<TFigure> again = Load(record, &Doc);
    auto* read = static_cast<TOLEObject*>(again.get());
    EXPECT_TRUE(read->HasObject());
    EXPECT_EQ(read->ObjectBytes(), storage);
    EXPECT_EQ(Save(*read), record);
    EXPECT_EQ(Save(*read->Clone()), record);

    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    // Edit cannot open the object. It shows exactly one message and leaves the record unchanged.
    read->Edit();
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_TRUE(ui.Calls()[0].Text.contains("nicht geöffnet werden"));
    EXPECT_EQ(Save(*read), record);
}

} // namespace
