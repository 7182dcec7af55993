#pragma once
// A drawing control of a fixed size with scripted dialogs, for the tests of
// its commands, command line, keys and file commands.

#include "document/Vexal.h"
#include "model/figures/DrawObjects.h"
#include "platform/UiServices.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class VexalTest : public ::testing::Test {
protected:
    VexalTest() : Scope(Ui) {
        Doc.resize(640, 480);
        Doc.ReLocate();
    }

    // The frontmost figure (none in an empty drawing).
    TFigure* Last() const { return Doc.GetFigure(Doc.FigureCount() - 1); }
    // A selected line from (x1, y1) to (x2, y2) that records an undo step.
    TFigure* AddLine(double x1, double y1, double x2, double y2, bool select = true) {
        Doc.Line(0, x1, y1, x2, y2, 1, 0, 0, 0, select);
        return Last();
    }
    // The figures whose selected flag is set.
    int SelectedFlags() const {
        int count = 0;
        for (int i = 0; i < Doc.FigureCount(); ++i) count += Doc.GetFigure(i)->FSelected ? 1 : 0;
        return count;
    }
    static void ExpectPoint(const TFigure* figure, int i, double x, double y) {
        ASSERT_NE(figure, nullptr);
        const TDoublePoint p = figure->GetPoint(i);
        EXPECT_NEAR(p.X, x, 1e-9) << "point " << i;
        EXPECT_NEAR(p.Y, y, 1e-9) << "point " << i;
    }
    // The calls of one kind, in order.
    std::vector<TUiCall> CallsOf(TUiCallKind kind) const {
        std::vector<TUiCall> calls;
        for (const TUiCall& call : Ui.Calls())
            if (call.Kind == kind) calls.push_back(call);
        return calls;
    }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TVexal Doc;
    QTemporaryDir Dir;
};
