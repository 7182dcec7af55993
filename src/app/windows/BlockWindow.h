#pragma once
// TBlockForm: the block window. The library box (the libraries of the block
// folder, then "Alle Bibliotheken"), the block list of the chosen library,
// the preview of the chosen block (drag it onto the drawing to insert it
// there), "Einfügen", "Selektion als Block" and "Maßstab anpassen". The
// list's pop-up menu creates libraries and adds blocks to or removes them
// from the chosen library.

#include "app/windows/BlockPreview.h"
#include "app/windows/ToolWindow.h"

#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QMenu;
class QToolButton;
class TVXBlockDlg;
class TVXDrawing;
class TVXRoller;

// The preview box. Its object name "BlockBox" and its tool tip (the block
// file) are what the drawing reads from a drop.
class TBlockBox : public QWidget {
public:
    explicit TBlockBox(TBlockPreview& preview, QWidget* parent = nullptr);
    // Called before painting when there is no preview yet.
    std::function<void()> OnNeedPreview;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TBlockPreview& FPreview;
    QPoint FPressAt;
    bool FPressed = false;
};

class TBlockForm : public TToolWindow {
public:
    static constexpr int ClientWidth = 280;
    static constexpr int ClientHeight = 412;

    explicit TBlockForm(TVXBlockDlg* dialog, QWidget* parent = nullptr);
    ~TBlockForm() override;

    // Takes the control and the folder and fills the library box (the
    // dialog's refresh; nothing without a control).
    void RefreshLibraries(TVXDrawing* control, const QString& folder);
    // Fills the block list from the chosen library.
    void FillBlockList();
    // A click on list entry `index`.
    void ChooseBlock(int index);
    // Loads the preview of the chosen block (none when there is none).
    void LoadPreview();
    // Adds a name to the chosen library (with the day count appended while
    // the library lists it) and saves the library.
    void AddBlockToCurrentLib(const QString& name);
    // The name a new block gets in the chosen library.
    QString EntryNameForNewBlock(const QString& name) const;

    // The pop-up menu's items.
    void NewLibrary();
    void AddBlocksToLibrary();
    void RemoveFromLibrary();
    // Saves the chosen block as a metafile (double click on the background):
    // asks where, writes, and says where it wrote; the file's name, or empty
    // when cancelled or nothing was written.
    QString ExportMetafile();

    QString Folder() const { return FFolder; }
    QString ChosenLibrary() const;
    QString ChosenBlock() const;
    // The block file the preview shows (the box's tool tip).
    QString PreviewFile() const;
    QComboBox* LibraryBox() const { return FLibraries; }
    QListWidget* BlockList() const { return FBlocks; }
    TBlockBox* BlockBox() const { return FBox; }
    TBlockPreview& Preview() { return FPreview; }
    QToolButton* InsertButton() const { return FInsert; }
    QToolButton* MakeBlockButton() const { return FMakeBlock; }
    QCheckBox* ScaleCheck() const { return FScale; }
    QMenu* ListMenu() const { return FMenu; }
    TVXRoller* Roller() const { return FRoller; }
    // The background under the preview (a double click saves a metafile).
    QWidget* ScrollBox() const { return FScrollBox; }
    // The folder the metafile save dialog starts in (the documents folder).
    static QString MetafileFolder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chosen library's file; empty when none or "Alle Bibliotheken" is chosen.
    QString ChosenLibraryFile() const;
    void SaveList(const QString& libraryFile);
    void ShowError(const QString& text);

    TVXBlockDlg* FDialog;
    QPointer<TVXDrawing> FControl;
    QString FFolder;
    TBlockPreview FPreview;
    QString FTriedFile; // the last block file a paint tried to preview
    int FLastIndex = -1;
    bool FFilling = false;
    QWidget* FScrollBox;
    QComboBox* FLibraries;
    QListWidget* FBlocks;
    TBlockBox* FBox;
    QToolButton* FInsert;
    QToolButton* FMakeBlock;
    QCheckBox* FScale;
    QMenu* FMenu;
    TVXRoller* FRoller;
};
