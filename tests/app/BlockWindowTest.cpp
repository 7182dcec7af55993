// The block window: libraries, preview placement, library files and the
// block actions.

#include "app/windows/BlockDialog.h"
#include "app/windows/BlockLibrary.h"
#include "app/windows/BlockWindow.h"
#include "document/VXDrawing.h"
#include "model/figures/Group.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QStringList Items(const QComboBox& box) {
    QStringList list;
    for (int i = 0; i < box.count(); ++i) list << box.itemText(i);
    return list;
}

QStringList Items(const QListWidget& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i) names << list.item(i)->text();
    return names;
}

QByteArray FileBytes(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteBytes(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class BlockWindowTest : public ::testing::Test {
protected:
    BlockWindowTest() : Scope(Ui) {
        Folder = Dir.path() + QStringLiteral("/");
        // A line 210 wide and 50 high as the block "wide".
        Drawing.Line(0, 10, 20, 220, 70, 1, 0, 0, 0, true);
        Drawing.SelectAll(0);
        EXPECT_TRUE(Drawing.MakeSelectionBlock(Folder + QStringLiteral("wide.qlb")));
    }
    TBlockForm& Window() { return *Dialog.Window(); }
    void Open() {
        Dialog.SetCadControl(&Drawing);
        Dialog.SetBlockDirectory(Dir.path());
        Dialog.Execute();
    }
    QAction* MenuItem(const char* name) { return Window().ListMenu()->findChild<QAction*>(QString::fromLatin1(name)); }
    void ChooseLibrary(const QString& name) {
        Window().LibraryBox()->setCurrentIndex(Window().LibraryBox()->findText(name));
        Window().FillBlockList();
    }

    QTemporaryDir Dir;
    QString Folder;
    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TVXDrawing Drawing;
    TVXBlockDlg Dialog;
};

TEST_F(BlockWindowTest, LibrariesSortedThenAllBlocks) {
    WriteBytes(Folder + "b.qll", "wide\r\n");
    WriteBytes(Folder + "a.qll", "");
    WriteBytes(Folder + "C.qll", "");
    Open();
    EXPECT_EQ(Items(*Window().LibraryBox()), (QStringList{"a", "b", "C", "Alle Bibliotheken"}));
    EXPECT_EQ(Window().ChosenLibrary(), QStringLiteral("a"));
    EXPECT_EQ(Dialog.BlockDirectory(), Folder);
    EXPECT_EQ(RegReadSetting(QStringLiteral("BlockDir")), Folder);
    EXPECT_EQ(Dialog.Files(), (QStringList{Folder + "wide.qlb"}));
    ChooseLibrary("b");
    EXPECT_EQ(Items(*Window().BlockList()), (QStringList{"wide"}));
    EXPECT_EQ(Window().PreviewFile(), Folder + "wide.qlb");
    EXPECT_EQ(Window().Client()->size(), QSize(280, 412));
}

TEST_F(BlockWindowTest, PreviewScalesAndCentresInTheSquare) {
    Open();
    ChooseLibrary(BlockLibrary::kAllLibraries);
    TBlock* block = Window().Preview().Figure();
    ASSERT_NE(block, nullptr);
    const TDoubleRect r = block->GetBoundsRect();
    EXPECT_NEAR(std::min(r.Left, r.Right), 0.5, 1e-9);
    EXPECT_NEAR(std::max(r.Left, r.Right), 105.5, 1e-9);
    EXPECT_NEAR(std::min(r.Top, r.Bottom), 40.5, 1e-9);
    EXPECT_NEAR(std::max(r.Top, r.Bottom), 65.5, 1e-9);
    // Something of the block is drawn in the box.
    const QImage image = Window().Preview().Render(QSize(237, 106));
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
}

TEST_F(BlockWindowTest, FlatBlockTakesTheOtherDirectionsFactor) {
    TVXDrawing flat;
    flat.Line(0, 0, 5, 70, 5, 1, 0, 0, 0, true); // 70 wide, no height
    flat.SelectAll(0);
    ASSERT_TRUE(flat.MakeSelectionBlock(Folder + QStringLiteral("flat.qlb")));
    TBlockPreview preview;
    ASSERT_TRUE(preview.Load(Folder + QStringLiteral("flat.qlb")));
    const TDoubleRect r = preview.Figure()->GetBoundsRect();
    EXPECT_NEAR(std::min(r.Left, r.Right), 0.5, 1e-9);
    EXPECT_NEAR(std::max(r.Left, r.Right), 105.5, 1e-9);
    EXPECT_NEAR(r.Top, 53.0, 1e-9);
    EXPECT_NEAR(r.Bottom, 53.0, 1e-9);
}

TEST_F(BlockWindowTest, BadBlockFilesShowNoPreviewAndUnsafeEntriesAreNotFollowed) {
    WriteBytes(Folder + "fake.qlb", "TBlack and more bytes");
    WriteBytes(Folder + "cut.qlb", FileBytes(Folder + "wide.qlb").left(20));
    // A block stored outside the folder, named by a library entry with "..".
    QTemporaryDir outside;
    QFile::copy(Folder + "wide.qlb", outside.path() + "/escape.qlb");
    const QString relative = QDir(Dir.path()).relativeFilePath(outside.path() + "/escape");
    WriteBytes(Folder + "lib.qll", ("fake\r\ncut\r\nmissing\r\n" + relative + "\r\n").toUtf8());
    Open();
    ChooseLibrary("lib");
    const QStringList names = Items(*Window().BlockList());
    ASSERT_EQ(names.size(), 4);
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        Window().BlockList()->setCurrentRow(i);
        Window().LoadPreview();
        EXPECT_EQ(Window().Preview().Figure(), nullptr);
        EXPECT_EQ(Window().PreviewFile(), QString()) << "nothing to insert";
    }
    // A library that cannot be read says so instead of failing.
    QFile::remove(Folder + "lib.qll");
    QDir().mkdir(Folder + "lib.qll"); // a folder where the file was
    Ui.Reset();
    Window().FillBlockList();
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("kann nicht geöffnet werden"))) << Ui.Messages()[0].toStdString();
    EXPECT_EQ(Window().BlockList()->count(), 0);
}

TEST_F(BlockWindowTest, NewBlockOfAListedNameGetsTheDayCount) {
    WriteBytes(Folder + "lib.qll", "wide\r\ndoor\r\n");
    Open();
    ChooseLibrary("lib");
    const QString day = QString::number(BlockLibrary::DayCount(QDateTime::currentDateTime()));
    Ui.EnterText(QStringLiteral("door"));
    Window().MakeBlockButton()->click();
    ASSERT_FALSE(Ui.Calls().empty());
    EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("Make Block"));
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("Block Name"));
    EXPECT_EQ(Items(*Window().BlockList()), (QStringList{"door", "door" + day, "wide"}));
    EXPECT_EQ(FileBytes(Folder + "lib.qll"), ("door\r\ndoor" + day + "\r\nwide\r\n").toUtf8());
    EXPECT_TRUE(QFile::exists(Folder + "door" + day + ".qlb")) << "the entry names the block written";
    // "Alle Bibliotheken" is no library file: nothing is saved for it.
    ChooseLibrary(BlockLibrary::kAllLibraries);
    Window().AddBlockToCurrentLib(QStringLiteral("x"));
    EXPECT_FALSE(QFile::exists(Folder + "Alle Bibliotheken.qll"));
}

TEST(BlockLibraryFile, DayCountAndEntryNames) {
    EXPECT_EQ(BlockLibrary::DayCount(QDateTime(QDate(1899, 12, 30), QTime(23, 59))), 0);
    EXPECT_EQ(BlockLibrary::DayCount(QDateTime(QDate(2000, 1, 1), QTime(12, 0))), 36526);
    EXPECT_EQ(BlockLibrary::EntryName({"a", "door", "x"}, "door", 45000), QStringLiteral("door45000"));
    EXPECT_EQ(BlockLibrary::EntryName({"door", "door45000"}, "door", 45000), QStringLiteral("door4500045000"));
    EXPECT_EQ(BlockLibrary::EntryName({"Door"}, "door", 45000), QStringLiteral("door"));
    // Windows-1252 and UTF-8 files both read; CR LF or LF; empty lines dropped.
    EXPECT_EQ(BlockLibrary::DecodeLibrary("T\xFCr\r\n\r\nb\n"), (QStringList{QString::fromUtf8("Tür"), "b"}));
    EXPECT_EQ(BlockLibrary::DecodeLibrary("\xEF\xBB\xBFT\xC3\xBCr\r\n"), (QStringList{QString::fromUtf8("Tür")}));
    EXPECT_EQ(BlockLibrary::EncodeLibrary({QString::fromUtf8("Tür"), "b"}), QByteArray("T\xFCr\r\nb\r\n"));
    // Names that begin like a byte order mark, or with one, survive writing
    // and reading: such files are written as UTF-8 with the mark.
    const QStringList bomLike[] = {{QString::fromUtf8("ï»¿¿")}, {QString(QChar(0xFEFF)) + "A"}, {QString::fromUtf8("Ω")}};
    for (const QStringList& names : bomLike) {
        const QByteArray written = BlockLibrary::EncodeLibrary(names);
        EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(BlockLibrary::DecodeLibrary(written), names);
    }
    for (const char* unsafe : {"../x", "a/b", "..", "", "a\\b"})
        EXPECT_EQ(BlockLibrary::BlockFileOf("/f/", QString::fromLatin1(unsafe)), QString()) << unsafe;
    EXPECT_EQ(BlockLibrary::BlockFileOf("/f/", "door"), QStringLiteral("/f/door.qlb"));
}

TEST_F(BlockWindowTest, NewLibraryAndCopyRules) {
    WriteBytes(Folder + "a.qll", "");
    Open();
    Ui.EnterText(QStringLiteral("a"));
    MenuItem("NewLibrary1")->trigger();
    EXPECT_EQ(Ui.Messages(), (std::vector<QString>{"a already exists"}));
    EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("Create New Library"));
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("Enter a name for the new library"));
    Ui.Reset();
    Ui.EnterText(QStringLiteral("neu"));
    MenuItem("NewLibrary1")->trigger();
    EXPECT_TRUE(QFile::exists(Folder + "neu.qll"));
    EXPECT_EQ(Window().ChosenLibrary(), QStringLiteral("neu"));
    EXPECT_EQ(Items(*Window().LibraryBox()), (QStringList{"a", "neu", "Alle Bibliotheken"}));

    // From the folder itself: listed, nothing copied.
    Ui.Reset();
    Ui.ChooseFile(Folder + "wide.qlb");
    MenuItem("AddBlocksToLibrary1")->trigger();
    EXPECT_EQ(Items(*Window().BlockList()), (QStringList{"wide"}));
    EXPECT_EQ(QDir(Dir.path()).entryList({"*.qlb"}), (QStringList{"wide.qlb"}));
    // From elsewhere: copied in, but never over a block of that name.
    QTemporaryDir other;
    QFile::copy(Folder + "wide.qlb", other.path() + "/gate.qlb");
    WriteBytes(other.path() + "/wide.qlb", "TBlock but another one");
    for (const QString& name : {QStringLiteral("gate"), QStringLiteral("wide")}) {
        Ui.ChooseFile(other.path() + "/" + name + ".qlb");
        MenuItem("AddBlocksToLibrary1")->trigger();
    }
    EXPECT_EQ(FileBytes(Folder + "gate.qlb"), FileBytes(other.path() + "/gate.qlb"));
    EXPECT_NE(FileBytes(Folder + "wide.qlb"), FileBytes(other.path() + "/wide.qlb"));
    EXPECT_EQ(FileBytes(Folder + "neu.qll"), QByteArray("gate\r\nwide\r\n"));

    // Removing keeps the block file.
    Window().BlockList()->setCurrentRow(0);
    MenuItem("RemoveFromLibrary1")->trigger();
    EXPECT_EQ(FileBytes(Folder + "neu.qll"), QByteArray("wide\r\n"));
    EXPECT_TRUE(QFile::exists(Folder + "gate.qlb"));
}

TEST_F(BlockWindowTest, InsertPlacesTheBlockAndTheScaleOptionFollowsTheBox) {
    Open();
    ChooseLibrary(BlockLibrary::kAllLibraries);
    const int before = Drawing.FigureCount();
    Window().InsertButton()->click();
    EXPECT_EQ(Drawing.FigureCount(), before + 1);
    EXPECT_TRUE(BlockAdjustScale());
    Window().ScaleCheck()->click();
    EXPECT_FALSE(BlockAdjustScale());
    Window().ScaleCheck()->click();
    EXPECT_TRUE(BlockAdjustScale());
    EXPECT_EQ(Window().BlockBox()->objectName(), QStringLiteral("BlockBox"));
    EXPECT_EQ(Window().BlockBox()->toolTip(), Folder + "wide.qlb");
}

// A double click on the background asks where the chosen block goes as a
// metafile, starting with its name in the documents folder; cancelled,
// nothing is written; written, the message says where.
TEST_F(BlockWindowTest, DoubleClickSavesTheBlockAsAMetafileWhereTheUserSays) {
    WriteBytes(Folder + "b.qll", "wide\r\n");
    Open();
    ChooseLibrary("b");
    const auto doubleClick = [&] {
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(Window().ScrollBox(), &click);
    };
    Ui.Cancel();
    doubleClick();
    ASSERT_EQ(Ui.Calls().size(), 1u);
    EXPECT_EQ(Ui.Calls()[0].Kind, TUiCallKind::SaveFile);
    EXPECT_EQ(Ui.Calls()[0].Detail, QDir(TBlockForm::MetafileFolder()).filePath(QStringLiteral("wide.wmf")));
    EXPECT_FALSE(QFileInfo::exists(Ui.Calls()[0].Detail));

    Ui.Reset();
    Ui.ChooseFile(Folder + QStringLiteral("ausgabe"));
    doubleClick();
    const QString written = Folder + QStringLiteral("ausgabe.wmf");
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(FileBytes(written).left(4), QByteArray::fromHex("d7cdc69a")); // placeable metafile key
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(Ui.Messages()[0].contains(written)) << Ui.Messages()[0].toStdString();
}

} // namespace
