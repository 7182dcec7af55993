#pragma once
// A tool bar definition: which commands one bar (or the main menu) shows,
// in which order, and where the bar starts. The interface keeps the
// definitions in an ordered list; a definition's index is the tag of the
// bar or menu built from it. The bars themselves are built by the widget
// layer; a definition only holds a guarded reference to what was built.

#include "gui/VexalCommand.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The four docks of the main window.
enum class TDockPosition : std::uint8_t { dpTop, dpBottom, dpLeft, dpRight };

class TToolbarDef {
public:
    explicit TToolbarDef(const QString& name) : Name(name) {}
    TToolbarDef(const TToolbarDef&) = delete;
    TToolbarDef& operator=(const TToolbarDef&) = delete;
    // Frees the placements (with their bar controls) and the built bar or menu.
    ~TToolbarDef();

    QString Name;
    // The placements, owned here (each is marked as held by its owner).
    std::vector<std::unique_ptr<TCommandInstance>> Items;
    bool Visible = true;
    bool IsMenu = false;
    // The bar or main menu built from the definition; cleared by Qt when
    // that goes away elsewhere.
    QPointer<QObject> Control;
    // The dock the bar starts in; none: built on the top dock.
    std::optional<TDockPosition> Dock;
    std::int32_t DockRow = 0;
    std::int32_t DockPos = 0;

    // Removes the placement and frees it; false when it is not one of ours.
    bool RemoveItem(TCommandInstance* instance);
    // Drops placements whose command is gone.
    void DropOrphans();
};

// The component name of a bar or menu: the definition's name with every
// character removed that is not an ASCII letter or digit ("Hauptmenü" →
// "Hauptmen", "Status Bar" → "StatusBar").
QString StrippedComponentName(const QString& name);
