#pragma once
// A main window with the default menu and bars built from the catalogue.
#include "gui/CadInterface.h"
#include "gui/bars/BarBuilder.h"
#include "gui/bars/OfficeBar.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <cstdlib>
#include <gtest/gtest.h>

class BarsFixture : public ::testing::Test {
protected:
    BarsFixture() {
        Window.resize(1000, 700);
        Window.setCentralWidget(new QWidget);
        Cad.AddDefaultCategories();
        Cad.BuildCatalogue();
        Cad.BuildDefaultLayout();
        InstallWidgetUi(Cad, Window);
        Cad.RebuildUI();
    }

    TVXOfficeBar* Bar(const char* objectName) const {
        for (TVXOfficeBar* bar : OfficeBars(Window))
            if (bar->objectName() == QLatin1String(objectName)) return bar;
        ADD_FAILURE() << "no bar " << objectName;
        std::abort();
    }
    TToolbarDef* Def(const char* name) const {
        for (const auto& def : Cad.ToolbarDefs())
            if (def->Name == QString::fromUtf8(name)) return def.get();
        ADD_FAILURE() << "no definition " << name;
        std::abort();
    }
    // The control of the first placement of a command on any bar.
    template <class T = QWidget>
    T* ControlOf(const char* caption) const {
        for (const auto& def : Cad.ToolbarDefs()) {
            if (def->IsMenu) continue;
            for (const auto& item : def->Items)
                if (item->Command && item->Command->Caption == QString::fromUtf8(caption))
                    return dynamic_cast<T*>(item->Control());
        }
        return nullptr;
    }
    TVexalCommand* CommandNamed(const char* caption) const { return Cad.FindCommand(QString::fromUtf8(caption)); }
    void ShowWindow() {
        Window.show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    QMainWindow Window;
    TCadInterface Cad;
};
