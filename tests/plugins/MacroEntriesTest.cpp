// The drawing entries of macros against the host functions of plug-ins:
// every entry made from a host function is called through the script
// runtime on one drawing and the host function is called with the same
// arguments on an equal drawing; results, var parameters and the saved
// drawings must be the same. Valid arguments and wrong ones (ids of nothing,
// of figures gone, of another drawing, of the wrong class).
#include "VxSupport.h"

#include "model/ObjectIds.h"
#include "model/figures/DrawObjects.h"
#include "model/figures/Group.h"
#include "plugins/PluginHost.h"
#include "plugins/macros/MacroArguments.h"
#include "plugins/macros/MacroBindings.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <string>

namespace {

// What the entries must not do in a test: print, show dialogs, leave the
// program, run numbered commands (some open dialogs) or use the clipboard.
bool NotCalledHere(const std::string& host) {
    static const QSet<QString> names{
        QStringLiteral("vxPrintDrawing"),   QStringLiteral("vxPrnStartJob"),     QStringLiteral("vxPrnDoJob"),
        QStringLiteral("vxPrnEndJob"),      QStringLiteral("vxPrnAbortJob"),     QStringLiteral("vxPrintByTiling"),
        QStringLiteral("vxPrintPreview"),   QStringLiteral("vxExecuteTBCommand"), QStringLiteral("vxExitApplication"),
        QStringLiteral("vxCopyToClipBoard"), QStringLiteral("vxCutToClipBoard"), QStringLiteral("vxPasteFromClipBoard"),
        QStringLiteral("vxExecuteCustomCommand")};
    return names.contains(QString::fromStdString(host));
}

void FillDrawing(TVexal& doc) {
    doc.PopupChooser = [](TVexal*) { return -1; }; // a right button press pops no menu up
    doc.resize(640, 480);
    doc.ReLocate();
    doc.Line(0, 10, 10, 60, 40, 1, 0, 0, 0, false);
    doc.ExecuteVerbalCommand(QStringLiteral("mm"));
    doc.ExecuteVerbalCommand(QStringLiteral("circ 50,50,20"));
    doc.ExecuteVerbalCommand(QStringLiteral("polygon 0,0,30,0,30,30"));
    doc.ExecuteVerbalCommand(QStringLiteral("arc 80,80,10,0,90"));
    doc.TextOut(0, 20, 90, 0, 6, 0, QStringLiteral("Text"), QStringLiteral("Arial"), 0, 0, true);
    doc.NewLayer(QStringLiteral("Zweite"));
    doc.RefreshSelection();
}

// The arguments of one entry, made once as script values and then handed to
// the host function as a plug-in would pass them. Figures and layers are
// given to the script as ids of the script's drawing and to the host
// function as the objects of the same place in the host's drawing.
class TPairedArguments {
public:
    enum class TPhase { Collect, Host };
    enum class TChoice { Valid, Wrong };

    TPairedArguments(TVexal& script, TVexal& host, TChoice choice, int variant)
        : FScript(script), FHost(host), FChoice(choice), FVariant(variant) {
        FForeign.Line(0, 0, 0, 5, 5, 1, 0, 0, 0, false);
        auto stale = std::make_unique<TVexal>();
        stale->Line(0, 0, 0, 1, 1, 1, 0, 0, 0, false);
        FStaleId = ObjectIds::IdOf(stale->GetFigure(0));
    }

    TPhase Phase = TPhase::Collect;
    TArgumentArray Values{};

    std::int32_t Int(std::size_t k) { return Number(k, 1, -7).AsInt(); }
    std::int32_t Color(std::size_t k) { return Number(k, 0xFF00, -255).AsInt(); }
    std::int32_t Enum(std::size_t k) { return Number(k, 1, 99).AsInt(); }
    double Dbl(std::size_t k) {
        if (Phase == TPhase::Collect) Values[k] = TScriptValue::FromReal(FChoice == TChoice::Valid ? 12.5 + 7.0 * k : -3.0);
        return Values[k].AsReal();
    }
    int Bool(std::size_t k) {
        if (Phase == TPhase::Collect) Values[k] = TScriptValue::FromBool(FChoice == TChoice::Valid);
        return Values[k].AsBool() ? 1 : 0;
    }
    const char* Str(std::size_t k) {
        if (Phase == TPhase::Collect)
            Values[k] = TScriptValue::FromString(FChoice == TChoice::Valid ? "Zweite" : "K\xf6ln"); // Windows-1252
        FTexts[k] = MacroBindings::HostText(Values[k]);
        return FTexts[k].c_str();
    }
    VXFIGURE Fig(std::size_t k) {
        if (Phase == TPhase::Collect) {
            std::int32_t id = 0;
            if (FChoice == TChoice::Valid)
                id = ObjectIds::IdOf(FScript.GetFigure((FVariant + static_cast<int>(k)) % FScript.FigureCount()));
            else {
                const std::int32_t wrong[] = {0, 999'999'999, FStaleId, ObjectIds::IdOf(FForeign.GetFigure(0)),
                                              ObjectIds::IdOf(FScript.LayerAt(0))};
                id = wrong[FVariant % 5];
            }
            Values[k] = TScriptValue::FromInt(id);
        }
        return HostObject(Values[k].AsInt());
    }
    VXLAYER Lay(std::size_t k) {
        if (Phase == TPhase::Collect) {
            const std::int32_t id = FChoice == TChoice::Valid ? ObjectIds::IdOf(FScript.LayerAt(FVariant % 2))
                                                              : ObjectIds::IdOf(FScript.GetFigure(0));
            Values[k] = TScriptValue::FromInt(id);
        }
        return HostObject(Values[k].AsInt());
    }
    void* Handle(std::size_t k) {
        if (Phase == TPhase::Collect) Values[k] = TScriptValue::FromInt(0);
        return nullptr;
    }
    const VXPOINT* Pt(std::size_t k) {
        FPoints[k] = VXPOINT{Dbl(k), Dbl(k + 1), 0};
        return &FPoints[k];
    }
    const VXPOINT2* P2(std::size_t k) {
        FPoints2[k] = VXPOINT2{Dbl(k), Dbl(k + 1)};
        return &FPoints2[k];
    }
    const VXRECT* RectIn(std::size_t k) {
        FRect = VXRECT{Dbl(k), Dbl(k + 1), Dbl(k + 2), Dbl(k + 3)};
        return &FRect;
    }
    double* DblOut(std::size_t k) {
        if (Phase == TPhase::Collect) Values[k] = TScriptValue::FromReal(0);
        FOutDoubles[k] = 0;
        return &FOutDoubles[k];
    }
    double* DblInOut(std::size_t k) {
        FOutDoubles[k] = Dbl(k);
        return &FOutDoubles[k];
    }
    std::int32_t* IntOut(std::size_t k) {
        if (Phase == TPhase::Collect) Values[k] = TScriptValue::FromInt(0);
        FOutInts[k] = Values[k].AsInt();
        return &FOutInts[k];
    }
    std::map<std::size_t, double> FOutDoubles;
    std::map<std::size_t, std::int32_t> FOutInts;

private:
    TScriptValue Number(std::size_t k, std::int32_t valid, std::int32_t wrong) {
        if (Phase == TPhase::Collect)
            Values[k] = TScriptValue::FromInt(FChoice == TChoice::Valid ? valid + FVariant % 2 : wrong);
        return Values[k];
    }
    // The host drawing's object at the place the script drawing's object has.
    void* HostObject(std::int32_t id) {
        const void* object = ObjectIds::Find(id);
        for (int i = 0; i < FScript.FigureCount(); ++i)
            if (FScript.GetFigure(i) == object) return FHost.GetFigure(i);
        for (int i = 0; i < FScript.LayerCount(); ++i)
            if (FScript.LayerAt(i) == object) return FHost.LayerAt(i);
        return const_cast<void*>(object); // not the script's: as wrong for the host
    }

    TVexal& FScript;
    TVexal& FHost;
    TVexal FForeign;
    TChoice FChoice;
    int FVariant;
    std::int32_t FStaleId = 0;
    std::array<std::string, TMacroArguments::kMax> FTexts;
    std::array<VXPOINT, TMacroArguments::kMax> FPoints{};
    std::array<VXPOINT2, TMacroArguments::kMax> FPoints2{};
    VXRECT FRect{};
};

// A figure or layer result as its place in the bound drawing (−1: none), so
// that results of the two drawings compare.
std::string PlaceOf(const void* object) {
    TVexal* doc = PluginHost::Bound();
    if (!object || !doc) return "none";
    for (int i = 0; i < doc->FigureCount(); ++i)
        if (doc->GetFigure(i) == object) return "figure " + std::to_string(i);
    for (int i = 0; i < doc->LayerCount(); ++i)
        if (doc->LayerAt(i) == object) return "layer " + std::to_string(i);
    return "other";
}

// Results as texts that compare: figures and layers by place, the host's
// other objects (pictures, regions) only as there or not.
std::string HostResult(std::int32_t v, std::string_view) { return std::to_string(v); }
std::string HostResult(double v, std::string_view) { return std::to_string(v); }
std::string HostResult(unsigned char v, std::string_view) { return std::to_string(v); }
std::string HostResult(const char* v, std::string_view) { return MacroBindings::ScriptText(v).AsString(); }
std::string HostResult(void* v, std::string_view kind) {
    if (kind == "Handle") return v ? "handle" : "0";
    return PlaceOf(v);
}
std::string ScriptResult(const TScriptValue& v, std::string_view kind) {
    if (kind == "Fig" || kind == "Lay") return PlaceOf(ObjectIds::Find(v.AsInt()));
    if (kind == "Handle") return v.AsInt() != 0 ? "handle" : "0";
    if (v.Kind() == TValueKind::Boolean) return v.AsBool() ? "1" : "0";
    if (v.Kind() == TValueKind::Real) return std::to_string(v.AsReal());
    return v.AsString();
}

// Names made by the program end in a number of the process ("Line94…",
// "Zeichnung12"); two drawings compare without them.
std::string WithoutNumbers(std::string text) {
    while (!text.empty() && text.back() >= '0' && text.back() <= '9') text.pop_back();
    return text;
}

struct TEntryCase {
    std::string Host;
    std::string_view Result; // the result's kind
    std::string (*Call)(TPairedArguments& A);
};

#define VX_SCRIPT_FUNC(name, result, kinds, args)                                                            \
    {#name, #result, []([[maybe_unused]] TPairedArguments& A) { return HostResult(name args, #result); }},
#define VX_SCRIPT_PROC(name, kinds, args)                                                                     \
    {#name, "void", []([[maybe_unused]] TPairedArguments& A) {                                                                 \
         name args;                                                                                           \
         return std::string();                                                                                \
     }},
const TEntryCase kEntryCases[] = {
#include "VxScriptCalls.inc"
};
#undef VX_SCRIPT_FUNC
#undef VX_SCRIPT_PROC

// The script entry a host function is bound to: P for vxGetPropP, P_SET for
// vxSetPropP, F for vxF; empty when no entry calls it.
std::string ScriptNameOf(const std::string& host) {
    std::string name;
    if (host.rfind("vxGetProp", 0) == 0)
        name = host.substr(9);
    else if (host.rfind("vxSetProp", 0) == 0)
        name = host.substr(9) + "_SET";
    else
        name = host.substr(2);
    return TScriptRuntime::Instance().FindNative(name) ? name : std::string();
}

QByteArray Saved(TVexal& doc, const QTemporaryDir& dir, const QString& name) {
    // Figure names and tags carry numbers of the process; the places
    // compare. The preview picture is drawn on the screen's terms.
    int number = 0;
    const std::function<void(TFigure*)> renumber = [&](TFigure* figure) {
        ++number;
        figure->SetName(QStringLiteral("F%1").arg(number));
        figure->FTagNumber = number;
        if (auto* group = dynamic_cast<TFigureGrp*>(figure))
            for (int k = 0; k < group->Count(); ++k) renumber(group->Member(k));
    };
    for (int i = 0; i < doc.FigureCount(); ++i) renumber(doc.GetFigure(i));
    const QByteArray flag = doc.SaveWithPreview() ? "preview\n" : "no preview\n";
    doc.SetSaveWithPreview(false);
    const QString path = dir.filePath(name);
    QString error;
    if (!doc.WriteCopyTo(path, error)) return "not saved: " + error.toUtf8();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return flag + file.readAll();
}

TEST(MacroEntries, EachEntryDoesWhatItsHostFunctionDoes) {
    MacroBindings::Register();
    TScriptedUiServices ui;
    TUiServicesScope uiScope(ui);
    QTemporaryDir dir;
    // Entries that write files write them here.
    const QString folder = QDir::currentPath();
    QDir::setCurrent(dir.path());
    int compared = 0;
    for (const TEntryCase& entry : kEntryCases) {
        const std::string script = ScriptNameOf(entry.Host);
        if (script.empty() || NotCalledHere(entry.Host)) continue;
        for (const auto choice : {TPairedArguments::TChoice::Valid, TPairedArguments::TChoice::Wrong}) {
            // Valid: three choices of figures; wrong: each kind of wrong id.
            for (int variant = 0; variant < (choice == TPairedArguments::TChoice::Valid ? 3 : 5); ++variant) {
                SCOPED_TRACE(testing::Message() << script << (choice == TPairedArguments::TChoice::Valid ? " valid" : " wrong")
                                                << " variant " << variant);
                TVexal scriptDoc;
                TVexal hostDoc;
                FillDrawing(scriptDoc);
                FillDrawing(hostDoc);
                TPairedArguments arguments(scriptDoc, hostDoc, choice, variant);
                vxSetControlForPlugins(nullptr); // collecting calls nothing
                entry.Call(arguments);
                arguments.Phase = TPairedArguments::TPhase::Host;
                vxSetControlForPlugins(&hostDoc);
                const std::string hostResult = entry.Call(arguments);
                vxSetControlForPlugins(nullptr);

                TScriptValue result;
                {
                    const MacroBindings::TScope scope(&scriptDoc);
                    const TFunListItem& item = TScriptRuntime::Instance().Native(*TScriptRuntime::Instance().FindNative(script));
                    TNativeCall call{0, item.ShortName, TNativeArgs(arguments.Values), result};
                    item.Routine(call);
                    if (item.Kind == ekFunction && !item.Setter) {
                        EXPECT_EQ(WithoutNumbers(ScriptResult(result, entry.Result)), WithoutNumbers(hostResult));
                    }
                }
                for (const auto& [k, value] : arguments.FOutDoubles)
                    EXPECT_DOUBLE_EQ(arguments.Values[k].AsReal(), value) << "var parameter " << k;
                for (const auto& [k, value] : arguments.FOutInts)
                    EXPECT_EQ(arguments.Values[k].AsInt(), value) << "var parameter " << k;
                EXPECT_EQ(scriptDoc.FigureCount(), hostDoc.FigureCount());
                const QByteArray scriptBytes = Saved(scriptDoc, dir, QStringLiteral("script.qld"));
                const QByteArray hostBytes = Saved(hostDoc, dir, QStringLiteral("host.qld"));
                qsizetype differs = 0;
                while (differs < scriptBytes.size() && differs < hostBytes.size() &&
                       scriptBytes[differs] == hostBytes[differs])
                    ++differs;
                EXPECT_TRUE(scriptBytes == hostBytes) << "the saved drawings differ from byte " << differs;
                ++compared;
            }
        }
    }
    QDir::setCurrent(folder);
    EXPECT_GT(compared, 2500);
}

} // namespace
