#pragma once
// Panels, notebooks and their pages of scripts. A panel is a surface with
// bevels and a centred caption that holds other controls; a notebook shows
// one of its pages at a time (it has no tabs: scripts switch the pages), and
// its Pages list is the pages themselves.

#include "script/RtlStrings.h"
#include "script/ui/ScriptControl.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

class QStackedWidget;

class TExtraPanelWidget : public QWidget {
public:
    TExtraPanelWidget();

    QString Caption;
    bool ShowCaption = true;
    // taLeftJustify 0, taRightJustify 1, taCenter 2.
    std::int32_t Alignment = 2;
    // bvNone 0, bvLowered 1, bvRaised 2.
    std::int32_t BevelInner = 0;
    std::int32_t BevelOuter = 2;
    std::int32_t BevelWidth = 1;
    std::int32_t BorderWidth = 0;
    // bsNone 0, bsSingle 1.
    std::int32_t BorderStyle = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TScriptPanel : public TScriptControl {
public:
    // TPANEL, TCUSTOMPANEL (or TPAGE for pages).
    explicit TScriptPanel(std::string className = "TPANEL");
    TExtraPanelWidget& Panel() const;

    std::string Caption() const override;
    void SetCaption(const std::string& text) override;

    // Setters check the value and repaint.
    void SetAlignment(std::int32_t alignment);
    void SetBevelInner(std::int32_t bevel);
    void SetBevelOuter(std::int32_t bevel);
    void SetBevelWidth(std::int32_t width);
    void SetBorderWidth(std::int32_t width);
    void SetBorderStyle(std::int32_t style);
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool on) { FFullRepaint = on; }
    bool Locked() const { return FLocked; }
    void SetLocked(bool on) { FLocked = on; }

private:
    bool FFullRepaint = true;
    bool FLocked = false;
};

class TScriptNotebook;

// A page of a notebook: its caption names it in the notebook's Pages.
class TScriptPage : public TScriptPanel {
public:
    TScriptPage();
    ~TScriptPage() override;

    // The notebook the page belongs to, or nullptr.
    TScriptNotebook* Notebook() const;
    // A notebook as parent makes the page its last page.
    void SetParentControl(TScriptControl* parent) override;
    // The position among the notebook's pages, −1 off a notebook.
    std::int32_t PageIndex() const;
    void SetPageIndex(std::int32_t index);
};

class TExtraNotebookPages;

class TScriptNotebook : public TScriptControl {
public:
    // A notebook with one page, "Default".
    TScriptNotebook();
    ~TScriptNotebook() override;

    QStackedWidget& Stack() const;
    std::string EventType(std::string_view name) const override;
    // Children go onto the page shown.
    QWidget* ClientWidget() const override;
    // A page's caption or "#N" shows that page.
    void TakeAnswer(const std::string& value) override;

    std::int32_t PageCount() const;
    TScriptPage& Page(std::int32_t index) const;
    // A new page (owned by the notebook) at the index.
    TScriptPage& AddPage(const std::string& caption, std::int32_t index);
    // Puts a page made elsewhere at the index (off its notebook first).
    void InsertPage(TScriptPage& page, std::int32_t index);
    void MovePage(std::int32_t from, std::int32_t to);
    void DeletePage(std::int32_t index);
    // Drops the page the notebook started with when the first other page is
    // put on it, if nothing was put onto that page and it keeps its caption.
    void DropUntouchedDefaultPage();

    // The page shown; setting another one runs OnPageChanged.
    std::int32_t PageIndex() const;
    void SetPageIndex(std::int32_t index);
    std::string ActivePage() const;
    void SetActivePage(const std::string& caption);

    TScriptStrings& Pages() const;

private:
    std::int32_t FDefaultPage = 0; // the page it started with, while untouched
    std::unique_ptr<TExtraNotebookPages> FPages;
};

// The captions of a notebook's pages, each line's object the page: adding
// a line adds a page, deleting one frees the page.
class TExtraNotebookPages : public TScriptStrings {
public:
    explicit TExtraNotebookPages(TScriptNotebook& notebook) : FNotebook(notebook) {}

    std::int32_t Count() const override { return FNotebook.PageCount(); }
    std::string Get(std::int32_t index) const override;
    std::int32_t GetObject(std::int32_t index) const override;
    void Put(std::int32_t index, const std::string& s) override;
    void PutObject(std::int32_t index, std::int32_t object) override;
    void InsertObject(std::int32_t index, const std::string& s, std::int32_t object) override;
    void Delete(std::int32_t index) override;
    void Clear() override;
    void Exchange(std::int32_t a, std::int32_t b) override;
    void Move(std::int32_t from, std::int32_t to) override;

private:
    TScriptNotebook& FNotebook;
};
