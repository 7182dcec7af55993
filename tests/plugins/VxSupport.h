#pragma once
// A drawing control bound for the host functions, as the plug-in dialog binds
// it before calling a plug-in, with scripted dialogs.

#include "document/Vexal.h"
#include "keldra_plugin.h"
#include "platform/UiServices.h"

#include <gtest/gtest.h>

class VxTest : public ::testing::Test {
protected:
    VxTest() : Scope(Ui) {
        Doc.resize(640, 480);
        Doc.ReLocate();
        vxSetControlForPlugins(&Doc);
    }
    ~VxTest() override { vxSetControlForPlugins(nullptr); }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TVexal Doc;
};

// A figure of another drawing: a foreign handle.
struct TForeignFigure {
    TVexal Other;
    VXFIGURE Handle = nullptr;
    TForeignFigure() {
        Other.Line(0, 0, 0, 10, 10, 1, 0, 0, 0, false);
        Handle = Other.GetFigure(0);
    }
};
