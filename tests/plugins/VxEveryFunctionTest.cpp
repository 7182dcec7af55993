// Every host function called as a plug-in may call it: with sensible values,
// with the empty and wrong ones (null pointers, foreign, stale and made-up
// handles), bound and unbound. Nothing may crash or leak (the sanitizer run
// checks), and unbound nothing changes.
#include "support/VxArguments.h"

#include "platform/UiServices.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Functions that print (to the system's printer) or hand the binding over are
// called by their own tests, not here.
bool CalledElsewhere(const char* name) {
    static const QSet<QString> names{
        QStringLiteral("vxSetControlForPlugins"), QStringLiteral("vxPrintDrawing"), QStringLiteral("vxPrnStartJob"),
        QStringLiteral("vxPrnDoJob"),            QStringLiteral("vxPrnEndJob"),    QStringLiteral("vxPrnAbortJob"),
        QStringLiteral("vxPrintByTiling"),       QStringLiteral("vxPrintPreview"), QStringLiteral("vxExecuteTBCommand")};
    return names.contains(QString::fromLatin1(name));
}

// A drawing with one figure of each common kind, the second one selected.
void FillEveryFunctionDrawing(TVexal& doc) {
    doc.Line(0, 10, 10, 60, 40, 1, 0, 0, 0, false);
    doc.ExecuteVerbalCommand(QStringLiteral("mm"));
    doc.ExecuteVerbalCommand(QStringLiteral("circ 50,50,20"));
    doc.ExecuteVerbalCommand(QStringLiteral("polygon 0,0,30,0,30,30"));
    doc.ExecuteVerbalCommand(QStringLiteral("arc 80,80,10,0,90"));
    doc.TextOut(0, 20, 90, 0, 6, 0, QStringLiteral("Text"), QStringLiteral("Arial"), 0, 0, true);
    doc.RefreshSelection();
}

int CallEveryFunction(TVxArguments& A) {
    (void)A;
    int called = 0;
#define VX_CALL(name, args)                                                                                            \
    if (!CalledElsewhere(#name)) {                                                                                      \
        (void)name args;                                                                                                \
        ++called;                                                                                                       \
    }
#include "VxExportCalls.inc"
#undef VX_CALL
    return called;
}

TEST(VxEveryFunction, ValidAndWrongArgumentsBoundAndUnbound) {
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    for (const bool bound : {true, false}) {
        for (const auto mode : {TVxArguments::TMode::Valid, TVxArguments::TMode::Empty}) {
            SCOPED_TRACE(testing::Message() << "bound " << bound << " mode " << static_cast<int>(mode));
            TVexal doc;
            TVexal foreign;
            doc.resize(640, 480);
            foreign.Line(0, 0, 0, 5, 5, 1, 0, 0, 0, false);
            FillEveryFunctionDrawing(doc);
            const int figures = doc.FigureCount();
            vxSetControlForPlugins(bound ? &doc : nullptr);
            TVxArguments arguments(doc, foreign, mode);
            EXPECT_EQ(CallEveryFunction(arguments), 463 - 9);
            if (!bound) {
                EXPECT_EQ(doc.FigureCount(), figures) << "unbound, nothing changes";
                EXPECT_EQ(vxGetPropFigureCount(), 0);
            }
            EXPECT_EQ(foreign.FigureCount(), 1) << "another drawing's figures are never touched";
            vxSetControlForPlugins(nullptr);
        }
    }
}

} // namespace
