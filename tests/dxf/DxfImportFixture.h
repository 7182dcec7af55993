#pragma once
// A drawing with scripted user-interface services for the import's tests,
// and helpers to look at what an import made.

#include "DxfTestSupport.h"
#include "document/DocumentFixture.h"

#include "dxf/reader/DxfImport.h"
#include "model/figures/Group.h"
#include "model/figures/Layer.h"
#include "platform/UiServices.h"

#include <QTemporaryDir>
#include <memory>

class DxfImportTest : public DocumentTest {
protected:
    DxfImportTest() : Scope(Ui) {
        Doc.OnObjectInserted = [this](TDrawingDocument*, TInsertReason) { ++Inserted; };
        // DXF counts y upwards: on such a page the points keep their direction.
        Doc.SetVerticalZero(TVertZero::vzBottom);
        Doc.SetHorizontalZero(THorzZero::vzLeft);
    }

    bool Import(const std::string& text, bool layersFromFile = false, bool importPoints = false) {
        const QString file = dxftest::WriteFile(Dir, QStringLiteral("in.dxf"), text);
        return DxfImport(Doc, file, layersFromFile, importPoints);
    }
    // Every figure the import made: the members of the groups it added.
    std::vector<TFigure*> Imported() const {
        std::vector<TFigure*> all;
        for (int i = FiguresBefore; i < Doc.FigureCount(); ++i) {
            auto* group = dynamic_cast<TFigureGrp*>(Doc.GetFigure(i));
            if (!group) continue;
            for (int k = 0; k < group->Count(); ++k) all.push_back(group->Member(k));
        }
        return all;
    }
    template <typename T> std::vector<T*> ImportedOf() const {
        std::vector<T*> all;
        for (TFigure* f : Imported())
            if (auto* t = dynamic_cast<T*>(f); t && typeid(*f) == typeid(T)) all.push_back(t);
        return all;
    }
    double W() const { return Doc.WorkWidth(); }
    double H() const { return Doc.WorkHeight(); }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    QTemporaryDir Dir;
    int Inserted = 0;
    int FiguresBefore = 0;
};
