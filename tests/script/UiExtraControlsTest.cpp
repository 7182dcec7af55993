// The extra controls of scripts: shapes, paint boxes, images, bevels,
// timers, panels, notebooks and pages, headers and radio groups, made by
// scripts on a form, their properties as the widgets show them, their lists
// and events.
#include "RtlTestCall.h"

#include "script/HalComp.h"
#include "script/RtlObjects.h"
#include "script/ScriptErrors.h"
#include "script/ui/ExtraControlsHeader.h"
#include "script/ui/ExtraControlsPanels.h"
#include "script/ui/ExtraControlsPictures.h"
#include "script/ui/ExtraControlsRadioGroup.h"
#include "script/ui/ExtraControlsShapes.h"
#include "script/ui/ExtraControlsTimer.h"
#include "script/ui/ScriptForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <set>

namespace {

// Each test gets a fresh form named Form1, adopted into the object table, and its own list of
// printed lines. The destructor frees the form if a test has not already done so, then runs
// deferred deletes.
class UiExtraTest : public ::testing::Test {
protected:
    UiExtraTest() {
        // The classes of the controls table, for runtimes where that table
        // does not register them (member lookup climbs through them).
        TScriptRuntime& rt = TScriptRuntime::Instance();
        // Registered only when missing, so a runtime that already knows these classes keeps its
        // own parents. TCONTROL goes first, so the parent named for TWINCONTROL already exists
        // when it is registered.
        if (!rt.IsClass("TCONTROL")) rt.RegisterClass("TCONTROL", "TCOMPONENT");
        if (!rt.IsClass("TWINCONTROL")) rt.RegisterClass("TWINCONTROL", "TCONTROL");
        // The raw pointer is taken before the move. Adopt takes ownership and returns the id that
        // scripts and CallNative use for the form.
        auto form = std::make_unique<TScriptForm>();
        Form = form.get();
        Form->SetName("Form1");
        FormId = ScriptRtl::Adopt(std::move(form));
        // The sink captures this, so it must be cleared in the destructor before the fixture dies.
        TScriptRuntime::Instance().PrintSink = [this](const std::string& text) { Printed.push_back(text); };
    }
    ~UiExtraTest() override {
        // Cleared first: a print during the frees below would otherwise reach a fixture that is
        // being destroyed.
        TScriptRuntime::Instance().PrintSink = nullptr;
        // Some tests free the form themselves (ScriptRtl::Free(FormId)), so only a form that is
        // still adopted is freed here.
        ScriptRtl::FreeIfAdopted(FormId);
        // Widgets deleted later by the frees above are really gone before the next test makes its
        // own.
        Flush();
    }

    // Deletes what was deleted later and runs what is pending.
    static void Flush() {
        // Deferred deletes are sent first, so objects that are freeing do not get the other
        // pending events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Runs events until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()>& done, int milliseconds = 2000) {
        // Polls in 5 ms event slices with a 1 ms sleep between them. Called as WaitFor([]{ return
        // false; }, 60), it simply pumps events for 60 ms.
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        // Checked once more after the loop, so a condition met in the last slice still counts even
        // when the time is up.
        return done();
    }

    // Runs a script that sees the form as Form1; its Result.
    TScriptValue Run(const std::string& source) {
        // The same THalComp is reused for each run; the text is replaced and Prepare binds the
        // name Form1 to FormId again.
        Script.SetScriptText(source);
        Script.Prepare("Form1", FormId);
        Script.Run();
        // A script's Result is read from the runtime after Run, not from the compiler object.
        return TScriptRuntime::Instance().InternalResult();
    }

    // Only script errors are caught and turned into their text; any other exception leaves the
    // test. "" means the script ran.
    std::string RunError(const std::string& source) {
        try {
            Run(source);
        } catch (const EScriptError& error) {
            return error.what();
        }
        return {};
    }

    // CLASS.CREATE(Form1).
    std::int32_t Create(const std::string& className) {
        // The form is passed as the owner, so the new object is freed with the form. IntField of
        // the result is the new object's id.
        return CallNative(className + ".CREATE", {TScriptValue::FromObject(FormId)}).Result.IntField();
    }

    // FindAs gives null both for a dead id and for an object of another type. Throwing makes that
    // fail the test instead of dereferencing null.
    template <typename T> static T& Live(std::int32_t id) {
        T* object = TScriptObjectTable::Instance().FindAs<T>(id);
        if (!object) throw std::logic_error("no live object " + std::to_string(id));
        return *object;
    }

    // True while the object table still holds the id; tests use it to see what a free took along.
    static bool IsLive(std::int32_t id) { return TScriptObjectTable::Instance().Find(id) != nullptr; }

    // A getter is called by the member's full name with no arguments and the object's id as the
    // receiver.
    static TScriptValue Get(std::int32_t id, const std::string& member) {
        return CallNative(member, {}, id).Result;
    }
    // Setters are registered under the member name plus "_SET" and take the new value as their one
    // argument.
    static void Set(std::int32_t id, const std::string& member, const TScriptValue& value) {
        CallNative(member + "_SET", {value}, id);
    }

    // Colours at 8 bits a channel, as pixels hold them (palettes may hold finer ones).
    static QColor Pixel(QWidget& widget, int x, int y) { return QColor(widget.grab().toImage().pixel(x, y)); }
    // rgb() drops the palette's finer channels, so the result compares equal to a pixel taken from
    // grab().
    static QColor Role(const QWidget& widget, QPalette::ColorRole role) {
        return QColor(widget.palette().color(role).rgb());
    }

    // Points into the object the table owns; it stays valid only until FormId is freed.
    TScriptForm* Form = nullptr;
    std::int32_t FormId = 0;
    THalComp Script;
    std::vector<std::string> Printed;
};

// Short helpers for the value lists below, next to Int and Str.
TScriptValue Bool(bool value) {
    return TScriptValue::FromBool(value);
}
TScriptValue Obj(std::int32_t id) {
    return TScriptValue::FromObject(id);
}

// What the table registers: kind m (method), p (property), r (read-only
// property), i (indexed property with setter).
const std::pair<const char*, char> kExtraMembers[] = {
    {"TSHAPE.CREATE", 'm'},
    {"TSHAPE.SHAPE", 'p'},
    {"TSHAPE.BRUSHCOLOR", 'p'},
    {"TSHAPE.BRUSHSTYLE", 'p'},
    {"TSHAPE.PENCOLOR", 'p'},
    {"TSHAPE.PENSTYLE", 'p'},
    {"TSHAPE.PENWIDTH", 'p'},
    {"TSHAPE.DRAGCURSOR", 'p'},
    {"TSHAPE.DRAGMODE", 'p'},
    {"TSHAPE.PARENTSHOWHINT", 'p'},
    {"TSHAPE.STYLECHANGED", 'm'},
    {"TPAINTBOX.CREATE", 'm'},
    {"TPAINTBOX.COLOR", 'p'},
    {"TPAINTBOX.FONT", 'p'},
    {"TPAINTBOX.PARENTCOLOR", 'p'},
    {"TPAINTBOX.PARENTFONT", 'p'},
    {"TPAINTBOX.PARENTSHOWHINT", 'p'},
    {"TPAINTBOX.DRAGCURSOR", 'p'},
    {"TPAINTBOX.DRAGMODE", 'p'},
    {"TPAINTBOX.PENCOLOR", 'p'},
    {"TPAINTBOX.BRUSHCOLOR", 'p'},
    {"TPAINTBOX.MOVETO", 'm'},
    {"TPAINTBOX.LINETO", 'm'},
    {"TPAINTBOX.RECTANGLE", 'm'},
    {"TPAINTBOX.TEXTOUT", 'm'},
    {"TIMAGE.CREATE", 'm'},
    {"TIMAGE.PICTURE", 'p'},
    {"TIMAGE.AUTOSIZE", 'p'},
    {"TIMAGE.CENTER", 'p'},
    {"TIMAGE.STRETCH", 'p'},
    {"TIMAGE.TRANSPARENT", 'p'},
    {"TIMAGE.INCREMENTALDISPLAY", 'p'},
    {"TIMAGE.DRAGCURSOR", 'p'},
    {"TIMAGE.DRAGMODE", 'p'},
    {"TIMAGE.PARENTSHOWHINT", 'p'},
    {"TIMAGE.LOADFROMFILE", 'm'},
    {"TIMAGE.SAVETOFILE", 'm'},
    {"TIMAGE.PICTUREWIDTH", 'r'},
    {"TIMAGE.PICTUREHEIGHT", 'r'},
    {"TBEVEL.CREATE", 'm'},
    {"TBEVEL.SHAPE", 'p'},
    {"TBEVEL.STYLE", 'p'},
    {"TBEVEL.PARENTSHOWHINT", 'p'},
    {"TBEVEL.DRAGCURSOR", 'p'},
    {"TBEVEL.DRAGMODE", 'p'},
    {"TBEVEL.COLOR", 'p'},
    {"TTIMER.CREATE", 'm'},
    {"TTIMER.ENABLED", 'p'},
    {"TTIMER.INTERVAL", 'p'},
    {"TCUSTOMPANEL.CREATE", 'm'},
    {"TPANEL.CREATE", 'm'},
    {"TPANEL.ALIGN", 'p'},
    {"TPANEL.ALIGNMENT", 'p'},
    {"TPANEL.BEVELINNER", 'p'},
    {"TPANEL.BEVELOUTER", 'p'},
    {"TPANEL.BEVELWIDTH", 'p'},
    {"TPANEL.BORDERWIDTH", 'p'},
    {"TPANEL.BORDERSTYLE", 'p'},
    {"TPANEL.DRAGCURSOR", 'p'},
    {"TPANEL.DRAGMODE", 'p'},
    {"TPANEL.ENABLED", 'p'},
    {"TPANEL.FULLREPAINT", 'p'},
    {"TPANEL.COLOR", 'p'},
    {"TPANEL.CTL3D", 'p'},
    {"TPANEL.FONT", 'p'},
    {"TPANEL.LOCKED", 'p'},
    {"TPANEL.PARENTCOLOR", 'p'},
    {"TPANEL.PARENTCTL3D", 'p'},
    {"TPANEL.PARENTFONT", 'p'},
    {"TPANEL.PARENTSHOWHINT", 'p'},
    {"TPANEL.SHOWHINT", 'p'},
    {"TPANEL.TABORDER", 'p'},
    {"TPANEL.TABSTOP", 'p'},
    {"TPANEL.VISIBLE", 'p'},
    {"TPAGE.CREATE", 'm'},
    {"TPAGE.CAPTION", 'p'},
    {"TPAGE.HELPCONTEXT", 'p'},
    {"TPAGE.PAGEINDEX", 'p'},
    {"TPAGE.COLOR", 'p'},
    {"TPAGE.FONT", 'p'},
    {"TNOTEBOOK.CREATE", 'm'},
    {"TNOTEBOOK.ACTIVEPAGE", 'p'},
    {"TNOTEBOOK.PAGEINDEX", 'p'},
    {"TNOTEBOOK.PAGES", 'r'},
    {"TNOTEBOOK.ALIGN", 'p'},
    {"TNOTEBOOK.COLOR", 'p'},
    {"TNOTEBOOK.CTL3D", 'p'},
    {"TNOTEBOOK.DRAGCURSOR", 'p'},
    {"TNOTEBOOK.DRAGMODE", 'p'},
    {"TNOTEBOOK.ENABLED", 'p'},
    {"TNOTEBOOK.FONT", 'p'},
    {"TNOTEBOOK.PARENTCOLOR", 'p'},
    {"TNOTEBOOK.PARENTCTL3D", 'p'},
    {"TNOTEBOOK.PARENTFONT", 'p'},
    {"TNOTEBOOK.PARENTSHOWHINT", 'p'},
    {"TNOTEBOOK.POPUPMENU", 'p'},
    {"TNOTEBOOK.SHOWHINT", 'p'},
    {"TNOTEBOOK.TABORDER", 'p'},
    {"TNOTEBOOK.TABSTOP", 'p'},
    {"TNOTEBOOK.VISIBLE", 'p'},
    {"THEADER.CREATE", 'm'},
    {"THEADER.SECTIONS", 'r'},
    {"THEADER.SECTIONWIDTH", 'i'},
    {"THEADER.ALLOWRESIZE", 'p'},
    {"THEADER.BORDERSTYLE", 'p'},
    {"THEADER.ALIGN", 'p'},
    {"THEADER.DRAGCURSOR", 'p'},
    {"THEADER.DRAGMODE", 'p'},
    {"THEADER.ENABLED", 'p'},
    {"THEADER.FONT", 'p'},
    {"THEADER.PARENTFONT", 'p'},
    {"THEADER.PARENTSHOWHINT", 'p'},
    {"THEADER.SHOWHINT", 'p'},
    {"THEADER.VISIBLE", 'p'},
    {"TCUSTOMRADIOGROUP.CREATE", 'm'},
    {"TRADIOGROUP.CREATE", 'm'},
    {"TRADIOGROUP.ITEMS", 'r'},
    {"TRADIOGROUP.ITEMINDEX", 'p'},
    {"TRADIOGROUP.COLUMNS", 'p'},
    {"TRADIOGROUP.ALIGN", 'p'},
    {"TRADIOGROUP.CAPTION", 'p'},
    {"TRADIOGROUP.COLOR", 'p'},
    {"TRADIOGROUP.CTL3D", 'p'},
    {"TRADIOGROUP.DRAGCURSOR", 'p'},
    {"TRADIOGROUP.DRAGMODE", 'p'},
    {"TRADIOGROUP.ENABLED", 'p'},
    {"TRADIOGROUP.FONT", 'p'},
    {"TRADIOGROUP.PARENTCOLOR", 'p'},
    {"TRADIOGROUP.PARENTCTL3D", 'p'},
    {"TRADIOGROUP.PARENTFONT", 'p'},
    {"TRADIOGROUP.PARENTSHOWHINT", 'p'},
    {"TRADIOGROUP.SHOWHINT", 'p'},
    {"TRADIOGROUP.TABORDER", 'p'},
    {"TRADIOGROUP.TABSTOP", 'p'},
    {"TRADIOGROUP.VISIBLE", 'p'},
};

// Shape, bevel-shape, bevel-style, panel-bevel and border-style constants. Several names share a
// value (stRectangle, bsBox, bsLowered, bvNone and bsNone are all 0), so the check goes by name.
const std::pair<const char*, std::int32_t> kExtraConstants[] = {
    {"stRectangle", 0}, {"stSquare", 1},    {"stRoundRect", 2}, {"stRoundSquare", 3}, {"stEllipse", 4},
    {"stCircle", 5},    {"bsBox", 0},       {"bsFrame", 1},     {"bsTopLine", 2},     {"bsBottomLine", 3},
    {"bsLeftLine", 4},  {"bsRightLine", 5}, {"bsLowered", 0},   {"bsRaised", 1},      {"bvNone", 0},
    {"bvLowered", 1},   {"bvRaised", 2},    {"bsNone", 0},      {"bsSingle", 1},
};

// Each class with the parent it must report. TPAGECONTROL and TTABSHEET have no entry in
// kExtraMembers, so the scan below fails if any getter or method is registered under them.
const char* const kExtraClasses[][2] = {
    {"TSHAPE", "TCONTROL"},
    {"TPAINTBOX", "TCONTROL"},
    {"TIMAGE", "TCONTROL"},
    {"TBEVEL", "TCONTROL"},
    {"TTIMER", "TCOMPONENT"},
    {"TCUSTOMPANEL", "TWINCONTROL"},
    {"TPANEL", "TCUSTOMPANEL"},
    {"TPAGE", "TCUSTOMPANEL"},
    {"TNOTEBOOK", "TWINCONTROL"},
    {"THEADER", "TWINCONTROL"},
    {"TCUSTOMRADIOGROUP", "TWINCONTROL"},
    {"TRADIOGROUP", "TCUSTOMRADIOGROUP"},
    {"TPAGECONTROL", "TWINCONTROL"},
    {"TTABSHEET", "TWINCONTROL"},
};

} // namespace

// The members must exist as natives, and the constants as constants with their values. Property
// kinds are told apart by which companion natives exist: "_SET" for plain properties, "_VET" for
// indexed ones.
TEST(UiExtraTable, RegistersItsHundredFiftyFourEntries) {
    TScriptRuntime& rt = TScriptRuntime::Instance();
    // Counts both lists: 135 members and 19 constants make the 154.
    std::size_t entries = 0;
    for (const auto& [name, kind] : kExtraMembers) {
        SCOPED_TRACE(name);
        const auto index = rt.FindNative(name);
        // An ASSERT inside the loop ends the whole test at the first missing name, not just this
        // entry.
        ASSERT_TRUE(index.has_value());
        const std::string upper(name);
        // Only kind 'p' may have a "_SET" setter. Read-only properties ('r'), methods ('m') and
        // indexed properties ('i') must not.
        EXPECT_EQ(rt.FindNative(upper + "_SET").has_value(), kind == 'p');
        EXPECT_EQ(rt.FindNative(upper + "_VET").has_value(), kind == 'i');
        // The getter of an indexed property takes the index as its one parameter; its "_VET"
        // setter takes the index and the value (see THEADER.SECTIONWIDTH_VET below).
        if (kind == 'i') {
            EXPECT_EQ(rt.Native(*index).ParamCount(), 1);
        }
        ++entries;
    }
    for (const auto& [name, value] : kExtraConstants) {
        SCOPED_TRACE(name);
        const auto index = rt.FindConst(name);
        ASSERT_TRUE(index.has_value());
        EXPECT_EQ(rt.Const(*index).AsInt(), value);
        ++entries;
    }
    // With 135 + 19 the expected total is 154. An entry added to either list without changing this
    // number fails here.
    EXPECT_EQ(entries, 154u);

    // Nothing else under the table's classes: every getter and method of
    // them is one of the list.
    std::set<std::string> listed;
    // The second half checks the other way round: a native registered under one of these classes
    // but missing from the list fails.
    for (const auto& [name, kind] : kExtraMembers)
        listed.insert(name);
    std::set<std::string> classes;
    for (const auto& names : kExtraClasses)
        classes.insert(names[0]);
    std::size_t registered = 0;
    for (std::size_t k = 0; k < rt.NativeCount(); ++k) {
        const TFunListItem& item = rt.Native(k);
        const std::size_t dot = item.Name.find('.');
        // Names with no dot are free functions, and setters are skipped, so only getters and
        // methods of the listed classes are compared.
        if (dot == std::string::npos || item.Setter || !classes.contains(item.Name.substr(0, dot))) continue;
        EXPECT_TRUE(listed.contains(item.Name)) << item.Name;
        ++registered;
    }
    // Equal counts together with the contains check mean every listed member is registered exactly
    // once among getters and methods.
    EXPECT_EQ(registered, std::size(kExtraMembers));

    // value_or("?") turns a class with no parent into a plain mismatch that names the class,
    // instead of dereferencing an empty optional.
    for (const auto& names : kExtraClasses)
        EXPECT_EQ(rt.ParentClass(names[0]).value_or("?"), std::string(names[1])) << names[0];
    // CREATE takes the owner and is a function; the methods take what they draw with.
    EXPECT_EQ(rt.Native(*rt.FindNative("TPANEL.CREATE")).Kind, ekFunction);
    EXPECT_EQ(rt.Native(*rt.FindNative("TPANEL.CREATE")).ParamCount(), 1);
    // RECTANGLE takes two corners as four numbers. TEXTOUT returns nothing, so it is a procedure.
    EXPECT_EQ(rt.Native(*rt.FindNative("TPAINTBOX.RECTANGLE")).ParamCount(), 4);
    EXPECT_EQ(rt.Native(*rt.FindNative("TPAINTBOX.TEXTOUT")).Kind, ekProcedure);
    // The indexed setter takes the section index and the width.
    EXPECT_EQ(rt.Native(*rt.FindNative("THEADER.SECTIONWIDTH_VET")).ParamCount(), 2);
}

// Each class is made by a script with Form1 as owner. Its widget is then put on the form, and
// freeing the form must free all of them, the notebook's default page included.
TEST_F(UiExtraTest, ScriptsMakeEveryClassOnTheFormAndTheFormFreesThem) {
    const char* const classes[] = {"TShape",
                                   "TPaintBox",
                                   "TImage",
                                   "TBevel",
                                   "TTimer",
                                   "TCustomPanel",
                                   "TPanel",
                                   "TPage",
                                   "TNotebook",
                                   "THeader",
                                   "TCustomRadioGroup",
                                   "TRadioGroup"};
    std::vector<std::int32_t> made;
    for (const char* name : classes) {
        SCOPED_TRACE(name);
        // For "TShape" the script is: var c: TShape; begin c := TShape.Create(Form1);
        // Print(c.ClassName); Result := c; end.
        const TScriptValue result = Run(std::string("var c: ") + name + ";\nbegin\n  c := " + name +
                                        ".Create(Form1);\n  Print(c.ClassName);\n  Result := c;\nend.");
        ASSERT_FALSE(Printed.empty());
        // ClassName prints the upper-case class name, so "TShape" must print what UpperName makes
        // of it.
        EXPECT_EQ(Printed.back(), TScriptRuntime::UpperName(name));
        // The Result is the object, and its int field is the object's id in the table.
        const std::int32_t id = result.IntField();
        auto& component = Live<TScriptComponent>(id);
        EXPECT_EQ(component.Owner(), Form);
        made.push_back(id);
    }
    // Every object made above has the form as owner, so the form holds exactly 12 components.
    EXPECT_EQ(Form->ComponentCount(), static_cast<std::int32_t>(std::size(classes)));

    // On the form: the widgets become children of the form's window; the
    // timer is no control but goes with the window too.
    for (const std::int32_t id : made) {
        // FindAs<TScriptControl> gives null for the timer, which is only a component; that is how
        // the two cases are told apart.
        if (auto* control = TScriptObjectTable::Instance().FindAs<TScriptControl>(id)) {
            // Setting the parent control reparents the Qt widget to the form's widget and records
            // the form as ParentControl.
            control->SetParentControl(Form);
            EXPECT_EQ(control->Widget()->parentWidget(), Form->Widget());
            EXPECT_EQ(control->ParentControl(), Form);
        } else {
            // The timer's QObject is parented to the form's widget, so it goes with that window
            // too.
            const QObject* timer = Live<TScriptTimer>(id).QtObject();
            ASSERT_NE(timer, nullptr);
            EXPECT_EQ(timer->parent(), Form->Widget());
        }
    }
    // A nil owner: the script owns the control.
    const std::int32_t own =
        Run("var s: TShape; begin s := TShape.Create(nil); Result := s; end.").IntField();
    EXPECT_EQ(Live<TScriptShape>(own).Owner(), nullptr);
    // A number that is no live object is refused as an owner with the script error text.
    EXPECT_EQ(RunError("var s: TShape; begin s := TShape.Create(123456789); end."),
              "Invalid object reference");

    // The notebook's default page dies with it as well.
    const std::int32_t page = Live<TScriptNotebook>(made[8]).Pages().GetObject(0);
    // Freeing the form frees every component it owns, so the destructor's FreeIfAdopted then finds
    // nothing left to free.
    ScriptRtl::Free(FormId);
    for (const std::int32_t id : made)
        EXPECT_FALSE(IsLive(id)) << id;
    EXPECT_FALSE(IsLive(page));
    // The shape with no owner survives the form. Deferred deletes run before it is freed.
    EXPECT_TRUE(IsLive(own));
    Flush();
    ScriptRtl::Free(own);
}

// Each case makes a fresh object, sets one property and reads it back as a string. Booleans read
// as "True"/"False" and colours as decimal numbers, e.g. 0x00FF00 reads "65280".
TEST_F(UiExtraTest, PropertiesReadBackWhatWasSet) {
    const struct {
        const char* Class;
        const char* Member;
        TScriptValue Value;
        const char* Read;
    } cases[] = {
        {"TSHAPE", "SHAPE", Int(4), "4"},
        {"TSHAPE", "BRUSHCOLOR", Int(255), "255"},
        {"TSHAPE", "BRUSHSTYLE", Int(6), "6"},
        {"TSHAPE", "PENCOLOR", Int(0x00FF00), "65280"},
        {"TSHAPE", "PENSTYLE", Int(5), "5"},
        {"TSHAPE", "PENWIDTH", Int(7), "7"},
        {"TSHAPE", "DRAGCURSOR", Int(-3), "-3"},
        {"TSHAPE", "DRAGMODE", Int(1), "1"},
        {"TSHAPE", "PARENTSHOWHINT", Bool(false), "False"},
        {"TPAINTBOX", "COLOR", Int(0x123456), "1193046"},
        {"TPAINTBOX", "PARENTCOLOR", Bool(true), "True"},
        {"TPAINTBOX", "FONT", Str("Sans,14,Bold,Italic"), "Sans,14,Bold,Italic"},
        {"TPAINTBOX", "PARENTFONT", Bool(true), "True"},
        {"TPAINTBOX", "PARENTSHOWHINT", Bool(false), "False"},
        {"TPAINTBOX", "DRAGCURSOR", Int(-22), "-22"},
        {"TPAINTBOX", "DRAGMODE", Int(1), "1"},
        {"TPAINTBOX", "PENCOLOR", Int(0xFF0000), "16711680"},
        {"TPAINTBOX", "BRUSHCOLOR", Int(128), "128"},
        {"TIMAGE", "AUTOSIZE", Bool(true), "True"},
        {"TIMAGE", "CENTER", Bool(true), "True"},
        {"TIMAGE", "STRETCH", Bool(true), "True"},
        {"TIMAGE", "TRANSPARENT", Bool(true), "True"},
        {"TIMAGE", "INCREMENTALDISPLAY", Bool(true), "True"},
        {"TIMAGE", "DRAGCURSOR", Int(-4), "-4"},
        {"TIMAGE", "DRAGMODE", Int(1), "1"},
        {"TIMAGE", "PARENTSHOWHINT", Bool(false), "False"},
        {"TBEVEL", "SHAPE", Int(3), "3"},
        {"TBEVEL", "STYLE", Int(1), "1"},
        {"TBEVEL", "PARENTSHOWHINT", Bool(false), "False"},
        {"TBEVEL", "DRAGCURSOR", Int(0), "0"},
        {"TBEVEL", "DRAGMODE", Int(1), "1"},
        {"TBEVEL", "COLOR", Int(0x0000FF), "255"},
        {"TTIMER", "ENABLED", Bool(false), "False"},
        {"TTIMER", "INTERVAL", Int(250), "250"},
        {"TPANEL", "ALIGNMENT", Int(0), "0"},
        {"TPANEL", "BEVELINNER", Int(1), "1"},
        {"TPANEL", "BEVELOUTER", Int(0), "0"},
        {"TPANEL", "BEVELWIDTH", Int(3), "3"},
        {"TPANEL", "BORDERWIDTH", Int(4), "4"},
        {"TPANEL", "BORDERSTYLE", Int(1), "1"},
        {"TPANEL", "FULLREPAINT", Bool(false), "False"},
        {"TPANEL", "LOCKED", Bool(true), "True"},
        {"TPANEL", "COLOR", Int(0x00FFFF), "65535"},
        {"TPANEL", "FONT", Str("Sans,9,Underline"), "Sans,9,Underline"},
        {"TPANEL", "ENABLED", Bool(false), "False"},
        {"TPANEL", "VISIBLE", Bool(false), "False"},
        {"TPANEL", "SHOWHINT", Bool(true), "True"},
        {"TPAGE", "CAPTION", Str("Seite \xE4"), "Seite \xE4"},
        {"TPAGE", "HELPCONTEXT", Int(7), "7"},
        {"TPAGE", "COLOR", Int(0x808080), "8421504"},
        {"TNOTEBOOK", "ACTIVEPAGE", Str("default"), "Default"},
        {"TNOTEBOOK", "PAGEINDEX", Int(0), "0"},
        {"TNOTEBOOK", "COLOR", Int(0x0000FF), "255"},
        {"THEADER", "ALLOWRESIZE", Bool(false), "False"},
        {"THEADER", "BORDERSTYLE", Int(0), "0"},
        {"THEADER", "ENABLED", Bool(false), "False"},
        {"TRADIOGROUP", "CAPTION", Str("Wahl"), "Wahl"},
        {"TRADIOGROUP", "COLUMNS", Int(3), "3"},
        {"TRADIOGROUP", "ITEMINDEX", Int(-1), "-1"},
    };
    // A new object per case keeps the cases apart. All of them are owned by the form and go with
    // it when the test ends.
    for (const auto& c : cases) {
        const std::string member = std::string(c.Class) + "." + c.Member;
        SCOPED_TRACE(member);
        const std::int32_t id = Create(c.Class);
        Set(id, member, c.Value);
        EXPECT_EQ(Get(id, member).AsString(), c.Read);
    }
}

// Each value is one step outside what the property takes. Examples: SHAPE 6 is one past stCircle
// (5); PAGEINDEX 1 is past a new notebook's only page; ITEMINDEX 0 is refused on a radio group
// with no items; a TPAGE in no notebook has no index 0 to move to.
TEST_F(UiExtraTest, OutOfRangeValuesAreRefusedAndChangeNothing) {
    const struct {
        const char* Class;
        const char* Member;
        TScriptValue Value;
    } cases[] = {
        {"TSHAPE", "SHAPE", Int(6)},
        {"TSHAPE", "SHAPE", Int(-1)},
        {"TSHAPE", "BRUSHSTYLE", Int(8)},
        {"TSHAPE", "PENSTYLE", Int(6)},
        {"TSHAPE", "PENWIDTH", Int(-1)},
        {"TSHAPE", "DRAGMODE", Int(2)},
        {"TSHAPE", "DRAGCURSOR", Int(1)},
        {"TBEVEL", "SHAPE", Int(6)},
        {"TBEVEL", "STYLE", Int(2)},
        {"TTIMER", "INTERVAL", Int(-1)},
        {"TPANEL", "ALIGNMENT", Int(3)},
        {"TPANEL", "BEVELINNER", Int(3)},
        {"TPANEL", "BEVELOUTER", Int(-1)},
        {"TPANEL", "BEVELWIDTH", Int(0)},
        {"TPANEL", "BORDERWIDTH", Int(-1)},
        {"TPANEL", "BORDERSTYLE", Int(2)},
        {"TNOTEBOOK", "PAGEINDEX", Int(1)},
        {"TNOTEBOOK", "PAGEINDEX", Int(-1)},
        {"TNOTEBOOK", "ACTIVEPAGE", Str("Nirgends")},
        {"THEADER", "BORDERSTYLE", Int(2)},
        {"TRADIOGROUP", "ITEMINDEX", Int(0)},
        {"TRADIOGROUP", "COLUMNS", Int(0)},
        {"TRADIOGROUP", "COLUMNS", Int(17)},
        {"TPAGE", "PAGEINDEX", Int(0)},
    };
    for (const auto& c : cases) {
        const std::string member = std::string(c.Class) + "." + c.Member;
        // The value is in the trace because several cases share one member.
        SCOPED_TRACE(member + " " + c.Value.AsString());
        const std::int32_t id = Create(c.Class);
        // Read first, so the check after the refused set can show nothing changed.
        const std::string before = Get(id, member).AsString();
        // ErrorOf gives the error text of the call, or "" when it ran (as the STYLECHANGED case
        // below relies on).
        EXPECT_EQ(ErrorOf([&] { Set(id, member, c.Value); }), "Invalid property value");
        EXPECT_EQ(Get(id, member).AsString(), before);
    }
    // A member of one class on an object of another, and a dead object.
    const std::int32_t panel = Create("TPANEL");
    // A getter checks its receiver's class and names both classes in the message.
    EXPECT_EQ(ErrorOf([&] { Get(panel, "TSHAPE.SHAPE"); }), "Object of class TPANEL is not a TSHAPE");
    EXPECT_EQ(ErrorOf([&] { Get(123456789, "TPANEL.BEVELOUTER"); }), "Invalid object reference");
    // Object arguments are checked.
    const std::int32_t shape = Create("TSHAPE");
    // Object arguments are looked up too: a dead id is refused, and the shape itself is accepted
    // as the argument.
    EXPECT_EQ(ErrorOf([&] { CallNative("TSHAPE.STYLECHANGED", {Obj(123456789)}, shape); }),
              "Invalid object reference");
    EXPECT_EQ(ErrorOf([&] { CallNative("TSHAPE.STYLECHANGED", {Obj(shape)}, shape); }), "");
    const std::int32_t notebook = Create("TNOTEBOOK");
    // A string list made by a script serves as an object of a class the property does not take.
    const std::int32_t list =
        Run("var l: TStringList; begin l := TStringList.Create; Result := l; end.").IntField();
    // rfind(prefix, 0) == 0 is a prefix test, so the class the message asks for is not pinned down
    // here.
    EXPECT_EQ(ErrorOf([&] {
                  Set(notebook, "TNOTEBOOK.POPUPMENU", Obj(list));
              }).rfind("Object of class TSTRINGLIST is not a", 0),
              0u);
    EXPECT_EQ(ErrorOf([&] { Set(notebook, "TNOTEBOOK.POPUPMENU", Obj(123456789)); }),
              "Invalid object reference");
    // Object id 0 is taken as no object: it is accepted and reads back as 0.
    Set(notebook, "TNOTEBOOK.POPUPMENU", Obj(0));
    EXPECT_EQ(Get(notebook, "TNOTEBOOK.POPUPMENU").IntField(), 0);
    // The list has no owner, so it is freed here rather than with the form.
    ScriptRtl::Free(list);
}

// Colours are given as 0x00BBGGRR, so the brush 0x0000FF paints red and the pen 0xFF0000 paints
// blue. Each case sets all six properties before a fresh grab, so the cases do not depend on one
// another.
TEST_F(UiExtraTest, ShapesPaintTheirPenAndBrush) {
    const std::int32_t id = Create("TSHAPE");
    auto& shape = Live<TScriptShape>(id);
    QWidget& widget = *shape.Widget();
    // At 60 × 40 a square or circle cannot fill the width: a 40-pixel square lies over x 10 to 49,
    // so x 5 is outside it.
    widget.resize(60, 40);
    // bsClear and the pixels outside a shape show the widget's window colour.
    const QColor window = Role(widget, QPalette::Window);
    const struct {
        std::int32_t Shape, BrushStyle, PenStyle, PenWidth;
        QPoint At;
        QColor Expected;
    } cases[] = {
        // Rectangle: the pen on the outermost pixels, the brush inside.
        {0, 0, 0, 3, {1, 20}, QColor(0, 0, 255)},
        {0, 0, 0, 3, {30, 20}, QColor(255, 0, 0)},
        {0, 0, 0, 3, {59, 39}, QColor(0, 0, 255)},
        // bsClear shows what is behind; psClear leaves the brush to the edge.
        {0, 1, 0, 1, {30, 20}, window},
        {0, 0, 5, 1, {0, 0}, QColor(255, 0, 0)},
        // A square or circle keeps to the middle of a wide control.
        {1, 0, 5, 1, {5, 20}, window},
        {1, 0, 5, 1, {30, 20}, QColor(255, 0, 0)},
        {4, 0, 5, 1, {1, 1}, window},
        {4, 0, 5, 1, {30, 20}, QColor(255, 0, 0)},
    };
    // Style values: brush style 1 is tested as clear and pen style 5 as no pen. Shape 1 is
    // stSquare and 4 is stEllipse.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Shape) + " " + std::to_string(c.BrushStyle) + " " +
                     std::to_string(c.PenStyle) + " at " + std::to_string(c.At.x()) + "," +
                     std::to_string(c.At.y()));
        Set(id, "TSHAPE.SHAPE", Int(c.Shape));
        Set(id, "TSHAPE.BRUSHSTYLE", Int(c.BrushStyle));
        Set(id, "TSHAPE.PENSTYLE", Int(c.PenStyle));
        Set(id, "TSHAPE.PENWIDTH", Int(c.PenWidth));
        Set(id, "TSHAPE.BRUSHCOLOR", Int(0x0000FF)); // red as 0x00BBGGRR
        Set(id, "TSHAPE.PENCOLOR", Int(0xFF0000));   // blue
        // A pen 3 pixels wide covers (1,20) and the corner (59,39), so the outline lies inside the
        // control's edges.
        EXPECT_EQ(Pixel(widget, c.At.x(), c.At.y()), c.Expected);
    }
}

// A bevel draws dark and light lines; which side gets which depends on Style (0 lowered, 1 raised)
// and Shape (0 box, 1 frame, 2–5 a single top, bottom, left or right line).
TEST_F(UiExtraTest, BevelsAreLoweredOrRaised) {
    const std::int32_t id = Create("TBEVEL");
    QWidget& widget = *Live<TScriptBevel>(id).Widget();
    widget.resize(40, 30);
    const QColor light = Role(widget, QPalette::Light);
    const QColor dark = Role(widget, QPalette::Dark);
    // If the palette's light and dark colours were equal, no case could tell the sides apart.
    ASSERT_NE(light, dark);
    const struct {
        std::int32_t Shape, Style;
        QPoint At;
        QColor Expected;
    } cases[] = {
        {0, 0, {0, 10}, dark},  {0, 0, {39, 10}, light}, {0, 0, {10, 29}, light}, {0, 1, {10, 0}, light},
        {0, 1, {39, 10}, dark}, {2, 0, {20, 0}, dark},   {2, 0, {20, 1}, light},  {2, 1, {20, 0}, light},
        {3, 0, {20, 28}, dark}, {3, 0, {20, 29}, light}, {4, 1, {0, 15}, light},  {5, 1, {39, 15}, dark},
        {1, 0, {0, 10}, dark},  {1, 0, {1, 10}, light},
    };
    // Worked example: a top line (shape 2) lowered is dark at y 0 and light at y 1. The frame
    // (shape 1) has the same dark-then-light pair at x 0 and 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Shape) + " " + std::to_string(c.Style) + " at " +
                     std::to_string(c.At.x()) + "," + std::to_string(c.At.y()));
        Set(id, "TBEVEL.SHAPE", Int(c.Shape));
        Set(id, "TBEVEL.STYLE", Int(c.Style));
        EXPECT_EQ(Pixel(widget, c.At.x(), c.At.y()), c.Expected);
    }
}

// PenColor $0000FF is red and BrushColor $00FF00 is green in 0x00BBGGRR. The script draws a
// diagonal from (0,0) to (30,30), two rectangles and a text, and the picture must show them.
TEST_F(UiExtraTest, PaintBoxesKeepWhatScriptsDraw) {
    const std::int32_t id = Run("var p: TPaintBox;\n"
                                "begin\n"
                                "  p := TPaintBox.Create(Form1);\n"
                                "  p.PenColor := $0000FF; p.BrushColor := $00FF00;\n"
                                "  p.MoveTo(0, 0); p.LineTo(30, 30);\n"
                                "  p.Rectangle(40, 10, 50, 20);\n"
                                "  p.Rectangle(60, 60, 55, 55);\n"
                                "  p.TextOut(5, 70, 'Hallo');\n"
                                "  Result := p;\n"
                                "end.")
                                .IntField();
    auto& box = Live<TScriptPaintBox>(id);
    QImage shown = box.Widget()->grab().toImage();
    const QColor red(255, 0, 0), green(0, 255, 0);
    // (10,10) and (20,20) lie on the diagonal; (20,10) is beside it.
    EXPECT_EQ(shown.pixelColor(10, 10), red);
    EXPECT_EQ(shown.pixelColor(20, 20), red);
    EXPECT_NE(shown.pixelColor(20, 10), red);
    // Rectangle(40, 10, 50, 20): 10 × 10 pixels, outlined in the pen's colour.
    EXPECT_EQ(shown.pixelColor(40, 10), red);
    EXPECT_EQ(shown.pixelColor(49, 19), red);
    EXPECT_EQ(shown.pixelColor(45, 15), green);
    EXPECT_NE(shown.pixelColor(50, 15), red);
    EXPECT_NE(shown.pixelColor(50, 15), green);
    // Corners in either order.
    EXPECT_EQ(shown.pixelColor(57, 57), green);
    // The text somewhere right of and below (5, 70), nothing left of it.
    const QColor window = Role(*box.Widget(), QPalette::Window);
    // The text must put more than 10 pixels of ink right of and below (5,70), and none in the 5
    // columns to its left.
    int inked = 0;
    for (int y = 70; y < 100; ++y)
        for (int x = 5; x < 100; ++x)
            inked += shown.pixelColor(x, y) != window;
    EXPECT_GT(inked, 10);
    for (int y = 70; y < 100; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(shown.pixelColor(x, y), window) << x << "," << y;

    // The picture grows with the control and keeps what was drawn.
    box.Widget()->resize(300, 200);
    // After the resize to 300 × 200 the old diagonal is kept, and a new line reaches x 249.
    box.MoveTo(200, 150);
    box.LineTo(260, 150);
    shown = box.Widget()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 20), red);
    EXPECT_EQ(shown.pixelColor(249, 150), red);
    // Shrunk and grown again, the control still shows it.
    box.Widget()->resize(10, 10);
    box.Widget()->grab();
    box.Widget()->resize(300, 200);
    EXPECT_EQ(box.Widget()->grab().toImage().pixelColor(249, 150), red);

    // OnPaint runs before the picture is shown, and may draw on it.
    int paints = 0;
    // The handler draws during the grab and its line is in that same image, so OnPaint runs before
    // the picture is copied to the screen. paints == 1 means once per paint.
    box.BindEvent("ONPAINT", [&](std::vector<TScriptValue>&) {
        ++paints;
        box.MoveTo(0, 199);
        box.LineTo(299, 199);
        return true;
    });
    shown = box.Widget()->grab().toImage();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(shown.pixelColor(150, 199), red);
    // Far outside the picture: nothing drawn, nothing broken.
    box.MoveTo(-2000000000, -2000000000);
    box.LineTo(2000000000, 2000000000);
    box.Rectangle(-2147483647, -2147483647, 2147483647, 2147483647);
    EXPECT_EQ(box.Widget()->grab().toImage().pixelColor(150, 100), green);
}

// A 20 × 10 blue picture with a yellow 5 × 5 block at the bottom left and one yellow pixel at
// (19,0) is saved as PNG. ScriptText gives the path as a script string.
TEST_F(UiExtraTest, ImagesShowPictureFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    // Yellow at the bottom left (the transparent colour) and at the top right.
    for (int y = 5; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixelColor(x, y, QColor(255, 255, 0));
    picture.setPixelColor(19, 0, QColor(255, 255, 0));
    const QString png = dir.filePath("bild.png");
    ASSERT_TRUE(picture.save(png));
    const std::string name = ScriptUi::ScriptText(png);

    const std::int32_t id = Create("TIMAGE");
    auto& image = Live<TScriptImage>(id);
    QWidget& widget = *image.Widget();
    widget.resize(40, 30);
    const QColor window = Role(widget, QPalette::Window);
    Set(id, "TIMAGE.PICTURE", Str(name));
    EXPECT_EQ(Get(id, "TIMAGE.PICTURE").AsString(), name);
    EXPECT_EQ(Get(id, "TIMAGE.PICTUREWIDTH").AsInt(), 20);
    EXPECT_EQ(Get(id, "TIMAGE.PICTUREHEIGHT").AsInt(), 10);
    // The picture is drawn at the top left, so (5,5) is blue and (25,5), past its 20-pixel width,
    // shows the window.
    EXPECT_EQ(Pixel(widget, 5, 5), QColor(0, 0, 255));
    EXPECT_EQ(Pixel(widget, 25, 5), window);
    // Centred, stretched, transparent.
    Set(id, "TIMAGE.CENTER", Bool(true));
    EXPECT_EQ(Pixel(widget, 5, 5), window);
    EXPECT_EQ(Pixel(widget, 20, 15), QColor(0, 0, 255));
    // Stretched 2× across and 3× down, (2,27) maps to picture pixel (1,9) in the yellow block, and
    // (30,20) to (15,6) in the blue.
    Set(id, "TIMAGE.STRETCH", Bool(true));
    EXPECT_EQ(Pixel(widget, 2, 27), QColor(255, 255, 0));
    EXPECT_EQ(Pixel(widget, 30, 20), QColor(0, 0, 255));
    Set(id, "TIMAGE.STRETCH", Bool(false));
    Set(id, "TIMAGE.CENTER", Bool(false));
    EXPECT_EQ(Pixel(widget, 19, 0), QColor(255, 255, 0));
    // With Transparent on, the yellow pixel at (19,0) shows the window while the blue stays.
    Set(id, "TIMAGE.TRANSPARENT", Bool(true));
    EXPECT_EQ(Pixel(widget, 19, 0), window);
    EXPECT_EQ(Pixel(widget, 10, 5), QColor(0, 0, 255));
    // AutoSize fits the control to the picture.
    Set(id, "TIMAGE.AUTOSIZE", Bool(true));
    EXPECT_EQ(widget.size(), QSize(20, 10));

    // A file that is no picture: the error names it, the picture stays.
    const QString bad = dir.filePath("kaputt.bmp");
    {
        // A file with a bitmap's first two letters but no valid data must fail to load, the same
        // as a file that does not exist.
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BM not a bitmap");
    }
    const std::string badName = ScriptUi::ScriptText(bad);
    EXPECT_EQ(ErrorOf([&] { Set(id, "TIMAGE.PICTURE", Str(badName)); }), "Cannot load picture " + badName);
    EXPECT_EQ(ErrorOf([&] { CallNative("TIMAGE.LOADFROMFILE", {Str(name + ".fehlt")}, id); }),
              "Cannot load picture " + name + ".fehlt");
    // After both failures the property and size still describe the good picture.
    EXPECT_EQ(Get(id, "TIMAGE.PICTURE").AsString(), name);
    EXPECT_EQ(Get(id, "TIMAGE.PICTUREWIDTH").AsInt(), 20);

    // Saved as a bitmap or in the format of the name, read back alike.
    for (const char* saved : {"kopie.bmp", "kopie.png", "kopie.bild"}) {
        SCOPED_TRACE(saved);
        const std::string file = ScriptUi::ScriptText(dir.filePath(saved));
        CallNative("TIMAGE.SAVETOFILE", {Str(file)}, id);
        const std::int32_t copy = Create("TIMAGE");
        CallNative("TIMAGE.LOADFROMFILE", {Str(file)}, copy);
        EXPECT_EQ(Live<TScriptImage>(copy).View().Image().pixelColor(0, 9), QColor(255, 255, 0));
        EXPECT_EQ(Live<TScriptImage>(copy).View().Image().pixelColor(10, 5), QColor(0, 0, 255));
    }
    // Saving into a directory that does not exist fails with the name in the message.
    const std::string nowhere = ScriptUi::ScriptText(dir.filePath("fehlt/kopie.bmp"));
    EXPECT_EQ(ErrorOf([&] { CallNative("TIMAGE.SAVETOFILE", {Str(nowhere)}, id); }),
              "Cannot save picture " + nowhere);

    // '' clears; an empty picture cannot be saved.
    Set(id, "TIMAGE.PICTURE", Str(""));
    EXPECT_EQ(Get(id, "TIMAGE.PICTUREWIDTH").AsInt(), 0);
    EXPECT_EQ(Get(id, "TIMAGE.PICTURE").AsString(), "");
    const std::string empty = ScriptUi::ScriptText(dir.filePath("leer.bmp"));
    EXPECT_EQ(ErrorOf([&] { CallNative("TIMAGE.SAVETOFILE", {Str(empty)}, id); }),
              "Cannot save picture " + empty);
}

// Interval 10 ms; the timer is enabled from the start, so OnTimer fires without setting Enabled.
TEST_F(UiExtraTest, TimersRunOnTimerWhileEnabled) {
    const std::int32_t id =
        Run("var t: TTimer; begin t := TTimer.Create(Form1); t.Interval := 10; Result := t; end.").IntField();
    auto& timer = Live<TScriptTimer>(id);
    EXPECT_EQ(timer.EventType("ONTIMER"), "TNOTIFYEVENT");
    int ticks = 0;
    timer.BindEvent("ONTIMER", [&](std::vector<TScriptValue>&) {
        ++ticks;
        return true;
    });
    // Three ticks must come within WaitFor's default 2 seconds.
    EXPECT_TRUE(WaitFor([&] { return ticks >= 3; }));
    Set(id, "TTIMER.ENABLED", Bool(false));
    const int stopped = ticks;
    // 60 ms of events with the timer disabled must add no tick.
    WaitFor([] { return false; }, 60);
    EXPECT_EQ(ticks, stopped);
    // Interval 0 keeps it still even when enabled.
    Set(id, "TTIMER.INTERVAL", Int(0));
    Set(id, "TTIMER.ENABLED", Bool(true));
    WaitFor([] { return false; }, 60);
    EXPECT_EQ(ticks, stopped);

    // A handler that waits (a dialog's event loop) is not entered again by
    // the timeouts that come meanwhile.
    Set(id, "TTIMER.INTERVAL", Int(5));
    int depth = 0, deepest = 0, runs = 0;
    timer.BindEvent("ONTIMER", [&](std::vector<TScriptValue>&) {
        ++runs;
        deepest = std::max(deepest, ++depth);
        if (runs == 1) WaitFor([] { return false; }, 60);
        --depth;
        return true;
    });
    EXPECT_TRUE(WaitFor([&] { return runs >= 3; }));
    EXPECT_EQ(deepest, 1);

    // A handler may free its own timer: no more ticks, nothing touched.
    timer.BindEvent("ONTIMER", [&](std::vector<TScriptValue>&) {
        ++ticks;
        ScriptRtl::Free(id);
        return true;
    });
    const int before = ticks;
    EXPECT_TRUE(WaitFor([&] { return !IsLive(id); }));
    WaitFor([] { return false; }, 40);
    EXPECT_EQ(ticks, before + 1);
}

// Panel widget 120 × 40. Bevel colours come from the palette's Light and Dark roles.
TEST_F(UiExtraTest, PanelsDrawBevelsAndCaptionAndHoldControls) {
    const std::int32_t id = Create("TPANEL");
    auto& panel = Live<TScriptPanel>(id);
    QWidget& widget = *panel.Widget();
    widget.resize(120, 40);
    const QColor light = Role(widget, QPalette::Light);
    const QColor dark = Role(widget, QPalette::Dark);
    // Raised by default: light above and left, dark below and right.
    EXPECT_EQ(Pixel(widget, 0, 20), light);
    EXPECT_EQ(Pixel(widget, 119, 20), dark);
    EXPECT_EQ(Pixel(widget, 60, 39), dark);
    // Outer bevel lowered and 2 pixels wide: x 1 is still in the bevel and dark on the left, and x
    // 118 is light on the right.
    Set(id, "TPANEL.BEVELOUTER", Int(1));
    Set(id, "TPANEL.BEVELWIDTH", Int(2));
    EXPECT_EQ(Pixel(widget, 1, 20), dark);
    EXPECT_EQ(Pixel(widget, 118, 20), light);
    // Inner bevel inside the border width.
    Set(id, "TPANEL.BORDERWIDTH", Int(3));
    Set(id, "TPANEL.BEVELINNER", Int(2));
    EXPECT_EQ(Pixel(widget, 5, 20), light);
    EXPECT_EQ(Pixel(widget, 6, 20), light);
    EXPECT_EQ(Pixel(widget, 7, 20), Pixel(widget, 60, 3));

    // The caption: centred by default, left or right as Alignment says.
    Set(id, "TPANEL.BEVELOUTER", Int(0));
    Set(id, "TPANEL.BEVELINNER", Int(0));
    Set(id, "TPANEL.BORDERWIDTH", Int(0));
    panel.SetCaption("MMMM");
    EXPECT_EQ(panel.Caption(), "MMMM");
    const QColor window = Role(widget, QPalette::Window);
    // Counts the pixels that differ from the window colour in the columns left..right-1, over the
    // full height.
    const auto inkIn = [&](int left, int right) {
        const QImage shown = widget.grab().toImage();
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = left; x < right; ++x)
                count += shown.pixelColor(x, y) != window;
        return count;
    };
    // The default caption sits in the middle: ink in 40..79, none in 10..29.
    EXPECT_GT(inkIn(40, 80), 0);
    EXPECT_EQ(inkIn(10, 30), 0);
    // Alignment 0 puts the caption at the left and 1 at the right.
    Set(id, "TPANEL.ALIGNMENT", Int(0));
    EXPECT_GT(inkIn(10, 30), 0);
    EXPECT_EQ(inkIn(90, 110), 0);
    Set(id, "TPANEL.ALIGNMENT", Int(1));
    EXPECT_GT(inkIn(90, 110), 0);

    // Controls put onto the panel are its children.
    const std::int32_t shape = Create("TSHAPE");
    // Parenting a control to the panel makes its widget a child of the panel's widget.
    Live<TScriptShape>(shape).SetParentControl(&panel);
    EXPECT_EQ(Live<TScriptShape>(shape).Widget()->parentWidget(), &widget);
    // A custom panel is the same control under its own class.
    EXPECT_EQ(Live<TScriptPanel>(Create("TCUSTOMPANEL")).ScriptClassName(), "TCUSTOMPANEL");
}

// A new notebook has one page, "Default". Adding two lines adds pages without switching.
// ActivePage matches 'zwei' to "Zwei" regardless of case and switches to index 2. Writing
// Strings[1] renames page 1.
TEST_F(UiExtraTest, NotebooksSwitchPagesAndTheirPagesListIsThePages) {
    Run("var n: TNotebook; p: TStrings;\n"
        "begin\n"
        "  n := TNotebook.Create(Form1);\n"
        "  p := n.Pages;\n"
        "  Print(IntToStr(p.Count), ' ', n.ActivePage);\n"
        "  p.Add('Eins'); p.Add('Zwei');\n"
        "  Print(IntToStr(p.Count), ' ', p.Strings[2], ' ', IntToStr(n.PageIndex));\n"
        "  n.ActivePage := 'zwei';\n"
        "  Print(IntToStr(n.PageIndex), ' ', n.ActivePage);\n"
        "  p.Strings[1] := 'Erste';\n"
        "  Print(p.Text);\n"
        "  Result := n;\n"
        "end.");
    ASSERT_EQ(Printed.size(), 4u);
    EXPECT_EQ(Printed[0], "1 Default");
    EXPECT_EQ(Printed[1], "3 Zwei 0");
    EXPECT_EQ(Printed[2], "2 Zwei");
    // Text ends every line with \r\n, the last one included.
    EXPECT_EQ(Printed[3], "Default\r\nErste\r\nZwei\r\n");
    const std::int32_t id = TScriptRuntime::Instance().InternalResult().IntField();
    auto& notebook = Live<TScriptNotebook>(id);
    QStackedWidget& stack = notebook.Stack();
    ASSERT_EQ(stack.count(), 3);
    // The stack holds one widget per page and shows index 2, "Zwei".
    EXPECT_EQ(stack.currentIndex(), 2);

    // Each line's object is its page; controls go onto the page shown.
    TScriptStrings& pages = notebook.Pages();
    // Each line's object is the id of its page object.
    const std::int32_t second = pages.GetObject(1);
    auto& page = Live<TScriptPage>(second);
    EXPECT_EQ(page.Caption(), "Erste");
    EXPECT_EQ(page.Notebook(), &notebook);
    EXPECT_EQ(Get(second, "TPAGE.PAGEINDEX").AsInt(), 1);
    EXPECT_EQ(page.ParentControl(), &notebook);
    const std::int32_t shape = Create("TSHAPE");
    // A control put on the notebook goes onto the page shown (stack widget 2), and its
    // ParentControl is that page, not the notebook.
    Live<TScriptShape>(shape).SetParentControl(&notebook);
    EXPECT_EQ(Live<TScriptShape>(shape).Widget()->parentWidget(), stack.widget(2));
    EXPECT_EQ(Live<TScriptShape>(shape).ParentControl(), &Live<TScriptPage>(pages.GetObject(2)));

    // OnPageChanged: once per change of the page shown.
    int changes = 0;
    notebook.BindEvent("ONPAGECHANGED", [&](std::vector<TScriptValue>&) {
        ++changes;
        return true;
    });
    EXPECT_EQ(notebook.EventType("ONPAGECHANGED"), "TNOTIFYEVENT");
    // From index 2 to 0 is one change; setting 0 again is none; ActivePage "Erste" (index 1) is
    // the second change.
    Set(id, "TNOTEBOOK.PAGEINDEX", Int(0));
    Set(id, "TNOTEBOOK.PAGEINDEX", Int(0));
    Set(id, "TNOTEBOOK.ACTIVEPAGE", Str("Erste"));
    EXPECT_EQ(changes, 2);

    // Moving pages moves the pages with what is on them; the page shown stays.
    const std::int32_t third = pages.GetObject(2);
    // Move(2,0) takes the "Zwei" page to the front with its stack widget and the shape on it.
    // "Erste" stays shown though it is now at index 2.
    pages.Move(2, 0);
    EXPECT_EQ(pages.GetObject(0), third);
    EXPECT_EQ(pages.Text(), "Zwei\r\nDefault\r\nErste\r\n");
    EXPECT_EQ(notebook.ActivePage(), "Erste");
    EXPECT_EQ(Live<TScriptShape>(shape).Widget()->parentWidget(), stack.widget(0));
    // Exchange(0,2) swaps the first and last pages: Erste, Default, Zwei.
    pages.Exchange(0, 2);
    EXPECT_EQ(pages.Text(), "Erste\r\nDefault\r\nZwei\r\n");
    EXPECT_EQ(pages.GetObject(2), third);
    // Setting a page's PAGEINDEX moves it in the list: "Erste" goes from 0 to 1.
    Set(second, "TPAGE.PAGEINDEX", Int(1));
    EXPECT_EQ(pages.Text(), "Default\r\nErste\r\nZwei\r\n");

    // Answers: a caption or "#N".
    notebook.TakeAnswer("#0");
    EXPECT_EQ(notebook.ActivePage(), "Default");
    notebook.TakeAnswer("zwei");
    EXPECT_EQ(notebook.PageIndex(), 2);
    EXPECT_EQ(ErrorOf([&] { notebook.TakeAnswer("Drei"); }),
              "The answer \"Drei\" names no item of TNOTEBOOK");
    // With 3 pages, "#3" is one past the end.
    EXPECT_EQ(ErrorOf([&] { notebook.TakeAnswer("#3"); }), "The answer \"#3\" names no item of TNOTEBOOK");

    // Deleting a line frees its page and what is on it.
    pages.Delete(2);
    EXPECT_FALSE(IsLive(third));
    EXPECT_EQ(stack.count(), 2);
    Flush();
    EXPECT_FALSE(IsLive(shape));
    EXPECT_EQ(ErrorOf([&] { pages.Delete(5); }), "List index out of bounds (5)");

    // A page made on its own joins a notebook as its last page.
    const std::int32_t loose = Create("TPAGE");
    Live<TScriptPage>(loose).SetCaption("Lose");
    EXPECT_EQ(Get(loose, "TPAGE.PAGEINDEX").AsInt(), -1);
    Live<TScriptPage>(loose).SetParentControl(&notebook);
    EXPECT_EQ(Get(loose, "TPAGE.PAGEINDEX").AsInt(), 2);
    EXPECT_EQ(pages.Get(2), "Lose");

    // Freeing the notebook frees its pages and its list.
    const std::int32_t listId = pages.ScriptId();
    const std::int32_t first = pages.GetObject(0);
    // After Clear there are no pages, so controls go onto the stack itself and ActivePage reads
    // "".
    pages.Clear();
    EXPECT_EQ(notebook.PageCount(), 0);
    EXPECT_EQ(notebook.ClientWidget(), &stack);
    EXPECT_EQ(Get(id, "TNOTEBOOK.ACTIVEPAGE").AsString(), "");
    EXPECT_FALSE(IsLive(first));
    // Add on an empty list still makes a page. Freeing the notebook frees that page and the list
    // object too.
    pages.Add("Neu");
    const std::int32_t fresh = pages.GetObject(0);
    ScriptRtl::Free(id);
    EXPECT_FALSE(IsLive(listId));
    EXPECT_FALSE(IsLive(fresh));
    Flush();
}

// Insert(1, 'Art') puts the section between Name and Wert. SectionWidth[1] := 80 goes through the
// indexed setter and reaches the QHeaderView.
TEST_F(UiExtraTest, HeadersHaveSectionsWithWidths) {
    Run("var h: THeader; s: TStrings;\n"
        "begin\n"
        "  h := THeader.Create(Form1);\n"
        "  s := h.Sections;\n"
        "  s.Add('Name'); s.Add('Wert'); s.Insert(1, 'Art');\n"
        "  h.SectionWidth[1] := 80;\n"
        "  Print(s.CommaText, ' ', IntToStr(h.SectionWidth[1]));\n"
        "  Result := h;\n"
        "end.");
    ASSERT_EQ(Printed.size(), 1u);
    EXPECT_EQ(Printed[0], "Name,Art,Wert 80");
    const std::int32_t id = TScriptRuntime::Instance().InternalResult().IntField();
    auto& header = Live<TScriptHeader>(id);
    QHeaderView& view = header.View();
    EXPECT_EQ(view.count(), 3);
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), "Art");
    EXPECT_EQ(view.sectionSize(1), 80);
    // With three sections, index 3 is refused, and a negative width is not accepted.
    EXPECT_EQ(ErrorOf([&] { CallNative("THEADER.SECTIONWIDTH", {Int(3)}, id); }),
              "List index out of bounds (3)");
    EXPECT_EQ(ErrorOf([&] {
                  CallNative("THEADER.SECTIONWIDTH_VET", {Int(0), Int(-5)}, id);
              }),
              "Invalid property value");
    // The getter reads the view's own width for a section whose width was never set.
    EXPECT_EQ(view.sectionSize(0), CallNative("THEADER.SECTIONWIDTH", {Int(0)}, id).Result.AsInt());

    // Objects stay with their lines.
    TScriptStrings& sections = header.Sections();
    // 42 is the object of "Wert". After "Name" is deleted, "Wert" is at index 1 and keeps it.
    sections.PutObject(2, 42);
    sections.Delete(0);
    EXPECT_EQ(sections.GetObject(1), 42);
    EXPECT_EQ(sections.CommaText(), "Art,Wert");

    // AllowResize: the user may drag the sections, also those added later.
    Set(id, "THEADER.ALLOWRESIZE", Bool(false));
    sections.Add("Neu");
    for (int k = 0; k < view.count(); ++k)
        EXPECT_EQ(view.sectionResizeMode(k), QHeaderView::Fixed) << k;
    Set(id, "THEADER.ALLOWRESIZE", Bool(true));
    EXPECT_EQ(view.sectionResizeMode(2), QHeaderView::Interactive);
    // The frame starts as a box; BorderStyle 0 removes it.
    EXPECT_EQ(view.frameShape(), QFrame::Box);
    Set(id, "THEADER.BORDERSTYLE", Int(0));
    EXPECT_EQ(view.frameShape(), QFrame::NoFrame);
    // Clearing the list removes every section from the view.
    sections.Clear();
    EXPECT_EQ(view.count(), 0);
}

// Five items in two columns, item 1 chosen. The print shows the index and that item's text.
TEST_F(UiExtraTest, RadioGroupsChooseOneOfTheirButtons) {
    Run("var g: TRadioGroup; i: TStrings;\n"
        "begin\n"
        "  g := TRadioGroup.Create(Form1);\n"
        "  i := g.Items;\n"
        "  i.Add('Rot'); i.Add('Gr\xFCn'); i.Add('Blau'); i.Add('Gelb'); i.Add('Wei\xDF');\n"
        "  g.Columns := 2;\n"
        "  g.ItemIndex := 1;\n"
        "  Print(IntToStr(g.ItemIndex), ' ', i.Strings[g.ItemIndex]);\n"
        "  Result := g;\n"
        "end.");
    ASSERT_EQ(Printed.size(), 1u);
    EXPECT_EQ(Printed[0], "1 Gr\xFC"
                          "n");
    const std::int32_t id = TScriptRuntime::Instance().InternalResult().IntField();
    auto& group = Live<TScriptRadioGroup>(id);
    QGroupBox& box = group.Box();
    // One radio button per item, all inside the group box.
    const QList<QRadioButton*> buttons = box.findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 5);
    EXPECT_TRUE(group.Button(1).isChecked());
    EXPECT_EQ(group.Button(1).text(), QString::fromUtf8("Grün"));
    // Five items in two columns: three down the first, two down the second.
    auto* grid = dynamic_cast<QGridLayout*>(box.layout());
    ASSERT_NE(grid, nullptr);
    // The rows needed are (5 + 1) / 2 = 3, and item k goes to row k % 3, column k / 3: item 2 to
    // (2,0), 3 to (0,1), 4 to (1,1).
    const struct { int Item, Row, Column; } places[] = {{0, 0, 0}, {2, 2, 0}, {3, 0, 1}, {4, 1, 1}};
    for (const auto& place : places) {
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(&group.Button(place.Item)), &row, &column, &rows, &columns);
        EXPECT_EQ(row, place.Row) << place.Item;
        EXPECT_EQ(column, place.Column) << place.Item;
    }

    // OnClick when the choice changes: by script, by the user, by an answer.
    int clicks = 0;
    group.BindEvent("ONCLICK", [&](std::vector<TScriptValue>&) {
        ++clicks;
        return true;
    });
    // Setting the index already chosen (1) fires nothing. 1 → 3 fires once, and a user click on
    // button 0 fires again and sets the index to 0.
    Set(id, "TRADIOGROUP.ITEMINDEX", Int(1));
    EXPECT_EQ(clicks, 0);
    Set(id, "TRADIOGROUP.ITEMINDEX", Int(3));
    EXPECT_EQ(clicks, 1);
    group.Button(0).click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Get(id, "TRADIOGROUP.ITEMINDEX").AsInt(), 0);
    // Answers choose by text, regardless of case, or "#N". Each change fires OnClick, giving 4
    // clicks.
    group.TakeAnswer("blau");
    EXPECT_EQ(group.ItemIndex(), 2);
    group.TakeAnswer("#4");
    EXPECT_EQ(group.ItemIndex(), 4);
    EXPECT_EQ(clicks, 4);
    // A refused answer names the class until the group has a name, then the name, and the choice
    // stays at 4.
    EXPECT_EQ(ErrorOf([&] { group.TakeAnswer("Lila"); }), "The answer \"Lila\" names no item of TRADIOGROUP");
    group.SetName("Farbe");
    EXPECT_EQ(ErrorOf([&] { group.TakeAnswer("#5"); }), "The answer \"#5\" names no item of Farbe");
    EXPECT_EQ(group.ItemIndex(), 4);
    // None chosen.
    Set(id, "TRADIOGROUP.ITEMINDEX", Int(-1));
    for (QRadioButton* button : buttons)
        EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(clicks, 4);

    // Deleting lines deletes the buttons; objects stay with their lines.
    TScriptStrings& items = group.Items();
    // 77 is the object of "Gelb". Deleting "Rot" moves it to index 2 with its object. The button
    // goes by a deferred delete, so Flush runs before counting.
    items.PutObject(3, 77);
    items.Delete(0);
    Flush();
    EXPECT_EQ(box.findChildren<QRadioButton*>().size(), 4);
    EXPECT_EQ(items.GetObject(2), 77);
    EXPECT_EQ(items.CommaText(), "Gr\xFCn,Blau,Gelb,Wei\xDF");

    // A handler that frees the group: the click ends without touching it.
    group.BindEvent("ONCLICK", [&](std::vector<TScriptValue>&) {
        ScriptRtl::Free(id);
        return true;
    });
    QRadioButton* last = &group.Button(3);
    last->click();
    EXPECT_FALSE(IsLive(id));
    Flush();
}

// After s.Free the variable still holds the id, and using it is refused.
TEST_F(UiExtraTest, FreedControlsAreGoneForScripts) {
    EXPECT_EQ(RunError("var s: TShape;\n"
                       "begin\n"
                       "  s := TShape.Create(Form1);\n"
                       "  s.Shape := stCircle;\n"
                       "  s.Free;\n"
                       "  s.Shape := stSquare;\n"
                       "end."),
              "Invalid object reference");
    // Gone with the window: a control whose widget Qt deletes.
    const std::int32_t panel = Create("TPANEL");
    const std::int32_t group = Create("TRADIOGROUP");
    Live<TScriptRadioGroup>(group).SetParentControl(&Live<TScriptPanel>(panel));
    const std::int32_t items = Live<TScriptRadioGroup>(group).Items().ScriptId();
    // Deleting the panel's widget directly, not through a script free, takes the panel, the group
    // on it and the group's list out of the table.
    delete Live<TScriptPanel>(panel).Widget();
    EXPECT_FALSE(IsLive(panel));
    EXPECT_FALSE(IsLive(group));
    EXPECT_FALSE(IsLive(items));
    // Script calls on a control lost this way are refused like those on any freed object.
    EXPECT_EQ(ErrorOf([&] { Get(group, "TRADIOGROUP.ITEMINDEX"); }), "Invalid object reference");
}
