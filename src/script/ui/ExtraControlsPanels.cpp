/*
 * Panels, pages and notebooks of scripts. A panel is a custom-painted widget that draws its
 * border, outer bevel, border gap, inner bevel and caption inward in that order; its setters
 * range-check each value and repaint. A notebook is a QStackedWidget of page widgets. Each page is
 * a panel whose notebook is found through its widget's parent. TExtraNotebookPages shows the
 * pages' captions as a string list in which each line's object is the page's id. A new notebook
 * starts with a "Default" page that the first page put on it may replace.
 */
#include "script/ui/ExtraControlsPanels.h"

#include "script/RtlObjects.h"
#include "script/ui/ExtraControlsCommon.h"

#include <QPainter>
#include <QStackedWidget>

namespace {

// For BevelInner and BevelOuter, 0 draws no bevel, 2 a raised one, and 1 a lowered one.
constexpr std::int32_t kExtraPanelBevelRaised = 2;
// The upper bound for bevel and border widths.
constexpr std::int32_t kExtraMaxPanelFrame = 1000;

} // namespace

// --- panels ---

TExtraPanelWidget::TExtraPanelWidget() {
    resize(185, 41);
}

void TExtraPanelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = rect();
    const QColor light = ExtraControls::FrameLight(*this);
    const QColor dark = ExtraControls::FrameDark(*this);
    // The single-line border is one ring in the shadow colour, drawn outermost.
    if (BorderStyle == 1) {
        const QColor line = palette().color(QPalette::Shadow);
        ExtraControls::Frame3D(painter, area, line, line, 1);
    }
    if (BevelOuter != 0) {
        const bool raised = BevelOuter == kExtraPanelBevelRaised;
        ExtraControls::Frame3D(painter, area, raised ? light : dark, raised ? dark : light, BevelWidth);
    }
    // The border between the bevels has the panel's own colour.
    area.adjust(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    // Wide borders can leave no valid area inside; the inner bevel and the caption are then
    // skipped.
    if (BevelInner != 0 && area.isValid()) {
        const bool raised = BevelInner == kExtraPanelBevelRaised;
        ExtraControls::Frame3D(painter, area, raised ? light : dark, raised ? dark : light, BevelWidth);
    }
    if (!ShowCaption || Caption.isEmpty() || !area.isValid()) return;
    // Indexed by Alignment, which SetAlignment keeps in 0..2: 0 left, 1 right, 2 centred.
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(area, static_cast<int>(horizontal[Alignment] | Qt::AlignVCenter | Qt::TextSingleLine),
                     Caption);
}

TScriptPanel::TScriptPanel(std::string className)
    : TScriptControl(std::move(className), new TExtraPanelWidget) {}

TExtraPanelWidget& TScriptPanel::Panel() const {
    return ExtraControls::QtOf<TExtraPanelWidget>(*this);
}

std::string TScriptPanel::Caption() const {
    return ScriptUi::ScriptText(Panel().Caption);
}

void TScriptPanel::SetCaption(const std::string& text) {
    Panel().Caption = ScriptUi::QtText(text);
    Panel().update();
}

void TScriptPanel::SetAlignment(std::int32_t alignment) {
    Panel().Alignment = ExtraControls::CheckRange(alignment, 0, 2);
    Panel().update();
}

void TScriptPanel::SetBevelInner(std::int32_t bevel) {
    Panel().BevelInner = ExtraControls::CheckRange(bevel, 0, kExtraPanelBevelRaised);
    Panel().update();
}

void TScriptPanel::SetBevelOuter(std::int32_t bevel) {
    Panel().BevelOuter = ExtraControls::CheckRange(bevel, 0, kExtraPanelBevelRaised);
    Panel().update();
}

void TScriptPanel::SetBevelWidth(std::int32_t width) {
    Panel().BevelWidth = ExtraControls::CheckRange(width, 1, kExtraMaxPanelFrame);
    Panel().update();
}

void TScriptPanel::SetBorderWidth(std::int32_t width) {
    Panel().BorderWidth = ExtraControls::CheckRange(width, 0, kExtraMaxPanelFrame);
    Panel().update();
}

void TScriptPanel::SetBorderStyle(std::int32_t style) {
    Panel().BorderStyle = ExtraControls::CheckRange(style, 0, 1);
    Panel().update();
}

// --- pages ---

TScriptPage::TScriptPage() : TScriptPanel("TPAGE") {
    // A page shows no caption and no outer bevel of its own.
    Panel().ShowCaption = false;
    Panel().BevelOuter = 0;
}

TScriptPage::~TScriptPage() {
    // Off the notebook at once; the widget itself is deleted later.
    if (QWidget* widget = Widget())
        if (auto* stack = dynamic_cast<QStackedWidget*>(widget->parentWidget())) stack->removeWidget(widget);
}

TScriptNotebook* TScriptPage::Notebook() const {
    QWidget* widget = Widget();
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    // A page counts as being on a notebook only while its widget sits directly in a
    // QStackedWidget.
    if (!dynamic_cast<QStackedWidget*>(parent)) return nullptr;
    return dynamic_cast<TScriptNotebook*>(TScriptQtComponent::Of(parent));
}

void TScriptPage::SetParentControl(TScriptControl* parent) {
    // Parenting to a notebook appends the page as its last page rather than making it an ordinary
    // child; a page already on that notebook stays where it is.
    if (auto* notebook = dynamic_cast<TScriptNotebook*>(parent)) {
        if (Notebook() == notebook) return;
        notebook->InsertPage(*this, notebook->PageCount());
        notebook->DropUntouchedDefaultPage();
        return;
    }
    // Any other parent first takes the page off the notebook it was on.
    if (TScriptNotebook* notebook = Notebook()) notebook->Stack().removeWidget(Widget());
    TScriptPanel::SetParentControl(parent);
}

std::int32_t TScriptPage::PageIndex() const {
    const TScriptNotebook* notebook = Notebook();
    return notebook ? notebook->Stack().indexOf(Widget()) : -1;
}

void TScriptPage::SetPageIndex(std::int32_t index) {
    TScriptNotebook* notebook = Notebook();
    if (!notebook) throw EScriptError("Invalid property value");
    // The range is checked against this notebook's pages: with four pages, 0..3.
    notebook->MovePage(PageIndex(), ExtraControls::CheckRange(index, 0, notebook->PageCount() - 1));
}

// --- notebooks ---

TScriptNotebook::TScriptNotebook()
    : TScriptControl("TNOTEBOOK", new QStackedWidget), FPages(std::make_unique<TExtraNotebookPages>(*this)) {
    Widget()->resize(150, 150);
    // Keeps only the id of the starting page, so DropUntouchedDefaultPage can tell whether it was
    // freed in the meantime.
    FDefaultPage = AddPage("Default", 0).ScriptId();
}

void TScriptNotebook::DropUntouchedDefaultPage() {
    // The page a new notebook starts with gives way to the first page put on
    // it while it is still alone (a notebook of a form file brings its own
    // pages), unless something was put onto it or it was renamed.
    const std::int32_t id = std::exchange(FDefaultPage, 0);
    auto* page = dynamic_cast<TScriptPage*>(TScriptObjectTable::Instance().Find(id));
    // A PageCount() of 2 means the default page plus the one just inserted.
    if (!page || page->Notebook() != this || PageCount() != 2 || page->Caption() != "Default") return;
    for (QObject* child : page->Widget()->children())
        if (child->isWidgetType()) return;
    const bool shown = Stack().currentWidget() == page->Widget();
    DeletePage(page->PageIndex());
    // When the default page was the one shown, the page now at index 0 is shown instead.
    if (shown) Stack().setCurrentIndex(0);
}

TScriptNotebook::~TScriptNotebook() = default;

QStackedWidget& TScriptNotebook::Stack() const {
    return ExtraControls::QtOf<QStackedWidget>(*this);
}

std::string TScriptNotebook::EventType(std::string_view name) const {
    if (name == "ONPAGECHANGED") return "TNOTIFYEVENT";
    return TScriptControl::EventType(name);
}

QWidget* TScriptNotebook::ClientWidget() const {
    QStackedWidget& stack = Stack();
    // Aligned children go onto the page shown; with no pages, onto the stack itself.
    return stack.currentWidget() ? stack.currentWidget() : &stack;
}

void TScriptNotebook::TakeAnswer(const std::string& value) {
    std::vector<std::string> captions;
    for (std::int32_t k = 0; k < PageCount(); ++k)
        captions.push_back(Page(k).Caption());
    // The error names the control by its Name, or by its class name when it has none. Going
    // through SetPageIndex, an answered page fires ONPAGECHANGED just like a change made by the
    // user.
    SetPageIndex(ExtraControls::AnswerIndex(value, captions, Name().empty() ? ScriptClassName() : Name()));
}

std::int32_t TScriptNotebook::PageCount() const {
    return Stack().count();
}

TScriptPage& TScriptNotebook::Page(std::int32_t index) const {
    auto* page = dynamic_cast<TScriptPage*>(TScriptQtComponent::Of(Stack().widget(index)));
    // An index that holds no page widget is reported as out of bounds.
    if (!page) throw EScriptError(ScriptRtl::Message("List index out of bounds (%d)", index));
    return *page;
}

TScriptPage& TScriptNotebook::AddPage(const std::string& caption, std::int32_t index) {
    auto made = std::make_unique<TScriptPage>();
    TScriptPage& page = *made;
    page.SetCaption(caption);
    // Adopted under the notebook's script id, so DeletePage can free it through FreeIfAdopted.
    ScriptUi::AdoptComponent(std::move(made), ScriptId());
    InsertPage(page, index);
    return page;
}

void TScriptNotebook::InsertPage(TScriptPage& page, std::int32_t index) {
    // A page already on another notebook leaves it before joining this one.
    if (TScriptNotebook* old = page.Notebook()) old->Stack().removeWidget(page.Widget());
    QStackedWidget& stack = Stack();
    // The stack shows its current page and hides the others.
    stack.insertWidget(std::clamp(index, 0, stack.count()), page.Widget());
}

void TScriptNotebook::MovePage(std::int32_t from, std::int32_t to) {
    QStackedWidget& stack = Stack();
    if (from == to) return;
    // The shown page is noted before the remove, so it can be restored after the page is
    // re-inserted.
    QWidget* current = stack.currentWidget();
    QWidget* moved = stack.widget(from);
    stack.removeWidget(moved);
    stack.insertWidget(to, moved);
    // Moving pages does not change the page shown.
    if (current) stack.setCurrentWidget(current);
}

void TScriptNotebook::DeletePage(std::int32_t index) {
    TScriptPage& page = Page(index);
    // An adopted page is freed through the object table, and ~TScriptPage takes its widget off the
    // stack; any other page is detached here instead.
    if (!ScriptRtl::FreeIfAdopted(page.ScriptId())) {
        // A page the program made: off the notebook, its widget deleted.
        QWidget* widget = page.Widget();
        Stack().removeWidget(widget);
        widget->deleteLater();
    }
}

std::int32_t TScriptNotebook::PageIndex() const {
    return Stack().currentIndex();
}

void TScriptNotebook::SetPageIndex(std::int32_t index) {
    // An empty notebook accepts no index, since the range becomes 0..-1.
    ExtraControls::CheckRange(index, 0, PageCount() - 1);
    // Choosing the page already shown fires no ONPAGECHANGED.
    if (index == PageIndex()) return;
    Stack().setCurrentIndex(index);
    FireEvent("ONPAGECHANGED");
}

std::string TScriptNotebook::ActivePage() const {
    const std::int32_t index = PageIndex();
    // A PageIndex of -1 (no pages) gives an empty caption.
    return index < 0 ? std::string() : Page(index).Caption();
}

void TScriptNotebook::SetActivePage(const std::string& caption) {
    const std::int32_t index = FPages->IndexOf(caption);
    // A caption that matches no page is refused.
    if (index < 0) throw EScriptError("Invalid property value");
    SetPageIndex(index);
}

TScriptStrings& TScriptNotebook::Pages() const {
    return *FPages;
}

// --- the list of pages ---

std::string TExtraNotebookPages::Get(std::int32_t index) const {
    CheckIndex(index, Count());
    return FNotebook.Page(index).Caption();
}

std::int32_t TExtraNotebookPages::GetObject(std::int32_t index) const {
    CheckIndex(index, Count());
    return FNotebook.Page(index).ScriptId();
}

void TExtraNotebookPages::Put(std::int32_t index, const std::string& s) {
    CheckIndex(index, Count());
    FNotebook.Page(index).SetCaption(s);
}

void TExtraNotebookPages::PutObject(std::int32_t index, std::int32_t /*object*/) {
    // The object of a line is its page, which stays.
    CheckIndex(index, Count());
}

void TExtraNotebookPages::InsertObject(std::int32_t index, const std::string& s, std::int32_t /*object*/) {
    CheckIndex(index, Count() + 1);
    // Each inserted line becomes a new page with that caption; the object passed in is ignored
    // because the page itself is the line's object.
    FNotebook.AddPage(s, index);
}

void TExtraNotebookPages::Delete(std::int32_t index) {
    CheckIndex(index, Count());
    FNotebook.DeletePage(index);
}

void TExtraNotebookPages::Clear() {
    // Deletes from the last page down, so the indexes still to be deleted stay valid.
    while (Count() > 0)
        FNotebook.DeletePage(Count() - 1);
}

void TExtraNotebookPages::Exchange(std::int32_t a, std::int32_t b) {
    CheckIndex(a, Count());
    CheckIndex(b, Count());
    if (a == b) return;
    const std::int32_t low = std::min(a, b), high = std::max(a, b);
    // Exchanging 1 and 3 on pages A B C D: moving 3 to 1 gives A D B C, then moving 2 to 3 gives A
    // D C B.
    FNotebook.MovePage(high, low);
    FNotebook.MovePage(low + 1, high);
}

void TExtraNotebookPages::Move(std::int32_t from, std::int32_t to) {
    CheckIndex(from, Count());
    CheckIndex(to, Count());
    // Moves a single page; the pages between the two positions shift by one.
    FNotebook.MovePage(from, to);
}
