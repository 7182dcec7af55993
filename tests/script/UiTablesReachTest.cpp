// Every member of the user-interface tables reached once from the table of
// members: properties read and written back with what they gave (and read
// again alike), read-only ones read, indexed ones read at index 0, methods
// called with plain arguments on an object of their class. A member may
// refuse its arguments with a script error; it never crashes, never throws
// anything else, and dialogs take their answers from a list.
#include "script/HalComp.h"
#include "script/RtlObjects.h"
#include "script/Runtime.h"
#include "script/ScriptErrors.h"
#include "script/ui/MacroPrompts.h"
#include "script/ui/ScriptForm.h"
#include "script/ui/ScriptScreen.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Members by class as the tables publish them: NAME a method, NAME:p a
// property, :r read-only, :i indexed, :ir read-only indexed.
struct TReachClass {
    const char* Class;
    const char* Members;
};

const TReachClass kReachTables[] = {
    // controls
    {"TCONTROL", "BRINGTOFRONT HIDE INVALIDATE PERFORM REFRESH REPAINT SENDTOBACK SETBOUNDS SHOW UPDATE ALIGN:p "
                 "CLIENTHEIGHT:p CLIENTWIDTH:p PARENT:p SHOWHINT:p VISIBLE:p ENABLED:p LEFT:p TOP:p WIDTH:p HEIGHT:p "
                 "CURSOR:p HINT:p CAPTION:p"},
    {"TWINCONTROL", "CANFOCUS CONTAINSCONTROL FOCUSED INSERTCONTROL REMOVECONTROL SCALEBY SCROLLBY SETFOCUS "
                    "CONTROLCOUNT:r SHOWING:r HELPCONTEXT:p ALIGN:p TEXT:p COLOR:p CTL3D:p DRAGCURSOR:p DRAGMODE:p "
                    "ENABLED:p FONT:p PARENTCOLOR:p PARENTCTL3D:p PARENTFONT:p PARENTSHOWHINT:p POPUPMENU:p "
                    "SHOWHINT:p TABORDER:p TABSTOP:p VISIBLE:p"},
    // dialogs
    {"TCOMMONDIALOG", "CTL3D:p HELPCONTEXT:p EXECUTE"},
    {"TOPENDIALOG", "CREATE EXECUTE FILES:r DEFAULTEXT:p FILEEDITSTYLE:p FILENAME:p FILTER:p FILTERINDEX:p "
                    "HISTORYLIST:p INITIALDIR:p TITLE:p"},
    {"TSAVEDIALOG", "CREATE"},
    {"TCOLORDIALOG", "CREATE EXECUTE COLOR:p CTL3D:p CUSTOMCOLORS:p"},
    {"TFONTDIALOG", "CREATE EXECUTE FONT:p DEVICE:p MINFONTSIZE:p MAXFONTSIZE:p"},
    {"TPRINTERSETUPDIALOG", "CREATE"},
    {"TPRINTDIALOG", "CREATE COLLATE:p COPIES:p FROMPAGE:p MINPAGE:p MAXPAGE:p PRINTTOFILE:p PRINTRANGE:p TOPAGE:p"},
    {"TFINDDIALOG", "CREATE EXECUTE CLOSEDIALOG HANDLE:r LEFT:p TOP:p FINDTEXT:p"},
    {"TREPLACEDIALOG", "CREATE REPLACETEXT:p"},
    // extra controls
    {"TSHAPE", "CREATE SHAPE:p BRUSHCOLOR:p BRUSHSTYLE:p PENCOLOR:p PENSTYLE:p PENWIDTH:p DRAGCURSOR:p DRAGMODE:p "
               "PARENTSHOWHINT:p STYLECHANGED"},
    {"TPAINTBOX", "CREATE COLOR:p FONT:p PARENTCOLOR:p PARENTFONT:p PARENTSHOWHINT:p DRAGCURSOR:p DRAGMODE:p "
                  "PENCOLOR:p BRUSHCOLOR:p MOVETO LINETO RECTANGLE TEXTOUT"},
    {"TIMAGE", "CREATE PICTURE:p AUTOSIZE:p CENTER:p STRETCH:p TRANSPARENT:p INCREMENTALDISPLAY:p DRAGCURSOR:p "
               "DRAGMODE:p PARENTSHOWHINT:p LOADFROMFILE SAVETOFILE PICTUREWIDTH:r PICTUREHEIGHT:r"},
    {"TBEVEL", "CREATE SHAPE:p STYLE:p PARENTSHOWHINT:p DRAGCURSOR:p DRAGMODE:p COLOR:p"},
    {"TTIMER", "CREATE ENABLED:p INTERVAL:p"},
    {"TCUSTOMPANEL", "CREATE"},
    {"TPANEL", "CREATE ALIGN:p ALIGNMENT:p BEVELINNER:p BEVELOUTER:p BEVELWIDTH:p BORDERWIDTH:p BORDERSTYLE:p "
               "DRAGCURSOR:p DRAGMODE:p ENABLED:p FULLREPAINT:p COLOR:p CTL3D:p FONT:p LOCKED:p PARENTCOLOR:p "
               "PARENTCTL3D:p PARENTFONT:p PARENTSHOWHINT:p SHOWHINT:p TABORDER:p TABSTOP:p VISIBLE:p"},
    {"TPAGE", "CREATE CAPTION:p HELPCONTEXT:p PAGEINDEX:p COLOR:p FONT:p"},
    {"TNOTEBOOK", "CREATE ACTIVEPAGE:p PAGEINDEX:p PAGES:r ALIGN:p COLOR:p CTL3D:p DRAGCURSOR:p DRAGMODE:p ENABLED:p "
                  "FONT:p PARENTCOLOR:p PARENTCTL3D:p PARENTFONT:p PARENTSHOWHINT:p POPUPMENU:p SHOWHINT:p "
                  "TABORDER:p TABSTOP:p VISIBLE:p"},
    {"THEADER", "CREATE SECTIONS:r SECTIONWIDTH:i ALLOWRESIZE:p BORDERSTYLE:p ALIGN:p DRAGCURSOR:p DRAGMODE:p "
                "ENABLED:p FONT:p PARENTFONT:p PARENTSHOWHINT:p SHOWHINT:p VISIBLE:p"},
    {"TCUSTOMRADIOGROUP", "CREATE"},
    {"TRADIOGROUP", "CREATE ITEMS:r ITEMINDEX:p COLUMNS:p ALIGN:p CAPTION:p COLOR:p CTL3D:p DRAGCURSOR:p "
                    "DRAGMODE:p ENABLED:p FONT:p PARENTCOLOR:p PARENTCTL3D:p PARENTFONT:p PARENTSHOWHINT:p "
                    "SHOWHINT:p TABORDER:p TABSTOP:p VISIBLE:p"},
    // forms
    {"TFORM", "CREATE CREATENEW CLOSE RELEASE SHOWMODAL CLOSEQUERY FOCUSCONTROL PRINT ACTIVE:r ACTIVECONTROL:p "
              "MODALRESULT:p BORDERSTYLE:p BORDERICONS:p FORMSTYLE:p POSITION:p WINDOWSTATE:p KEYPREVIEW:p "
              "AUTOSCROLL:p COLOR:p FONT:p CTL3D:p HELPFILE:p PIXELSPERINCH:p PRINTSCALE:p SCALED:p VISIBLE:p "
              "ENABLED:p CAPTION:p SHOWHINT:p"},
    {"TDATAMODULE", "CREATE"},
    {"TSCREEN", "ACTIVECONTROL:r ACTIVEFORM:r CURSOR:p FORMCOUNT:r FORMS:ir FONTS:r HEIGHT:r WIDTH:r "
                "PIXELSPERINCH:r DATAMODULECOUNT:r"},
    // Terminate is left to UiFormsTest: it would close the test's windows.
    {"TAPPLICATION", "PROCESSMESSAGES MESSAGEBOX MINIMIZE RESTORE BRINGTOFRONT HANDLEMESSAGE HELPCONTEXT "
                     "CANCELHINT ACTIVE:r EXENAME:r MAINFORM:r TERMINATED:r HINT:p HINTCOLOR:p HINTPAUSE:p "
                     "HINTHIDEPAUSE:p SHOWHINT:p TITLE:p HELPFILE:p"},
    // standard controls
    {"TGROUPBOX", "CREATE"},
    {"TCUSTOMLABEL", "CREATE"},
    {"TLABEL", "CREATE ALIGNMENT:p AUTOSIZE:p FOCUSCONTROL:p TRANSPARENT:p WORDWRAP:p"},
    {"TCUSTOMEDIT", "CLEAR CLEARSELECTION COPYTOCLIPBOARD CUTTOCLIPBOARD PASTEFROMCLIPBOARD SELECTALL MODIFIED:p "
                    "SELLENGTH:p SELSTART:p SELTEXT:p READONLY:p"},
    {"TEDIT", "CREATE AUTOSELECT:p AUTOSIZE:p CHARCASE:p MAXLENGTH:p PASSWORDCHAR:p HIDESELECTION:p BORDERSTYLE:p"},
    {"TCUSTOMMEMO", "LINES:r ALIGNMENT:p"},
    {"TMEMO", "CREATE SCROLLBARS:p WANTRETURNS:p WANTTABS:p WORDWRAP:p"},
    {"TCUSTOMCOMBOBOX", "CLEAR ITEMINDEX:p DROPPEDDOWN:p SELLENGTH:p SELSTART:p SELTEXT:p ITEMS:r"},
    {"TCOMBOBOX", "CREATE STYLE:p SORTED:p DROPDOWNCOUNT:p"},
    {"TBUTTON", "CREATE CLICK CANCEL:p DEFAULT:p MODALRESULT:p"},
    {"TCHECKBOX", "CREATE CHECKED:p STATE:p ALLOWGRAYED:p"},
    {"TRADIOBUTTON", "CREATE CHECKED:p"},
    {"TCUSTOMLISTBOX", "CLEAR ITEMATPOS ITEMS:r ITEMINDEX:p SELECTED:i"},
    {"TLISTBOX", "CREATE COLUMNS:p EXTENDEDSELECT:p ITEMHEIGHT:p MULTISELECT:p SORTED:p STYLE:p SELCOUNT:r"},
    {"TSCROLLBAR", "CREATE KIND:p LARGECHANGE:p MAX:p MIN:p POSITION:p SMALLCHANGE:p"},
};

// A class without a constructor of its own is reached on one of its
// descendants.
const std::pair<const char*, const char*> kReachInstances[] = {
    {"TCONTROL", "TBUTTON"},      {"TWINCONTROL", "TPANEL"},        {"TCOMMONDIALOG", "TOPENDIALOG"},
    {"TCUSTOMEDIT", "TEDIT"},     {"TCUSTOMMEMO", "TMEMO"},         {"TCUSTOMCOMBOBOX", "TCOMBOBOX"},
    {"TCUSTOMLISTBOX", "TLISTBOX"},
};

// Splits on any run of whitespace by stream extraction, so "HIDE ALIGN:p" gives {"HIDE",
// "ALIGN:p"} and empty text gives an empty list; the table's string literals are joined with no
// separator, so each piece keeps a trailing space to stop its last word fusing with the next
// piece's first.
std::vector<std::string> Words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Each test gets its own host form, adopted into the script object table; controls made by
// Instance are parented to it, and forms left open are freed when the test ends.
class UiTablesReach : public ::testing::Test {
protected:
    // The form goes to ScriptRtl::Adopt as a unique_ptr, so the object table owns it; the returned
    // id is what CREATE calls receive as owner.
    UiTablesReach() {
        auto* form = new TScriptForm();
        HostId = ScriptRtl::Adopt(std::unique_ptr<TScriptComponent>(form));
    }
    // Frees the host, then every form still listed, looping over a copy of TScriptForm::Forms so
    // freeing cannot disturb the loop, and finally runs deferred deletes so no Qt object outlives
    // the test.
    ~UiTablesReach() override {
        ScriptRtl::FreeIfAdopted(HostId);
        for (TScriptForm* form : std::vector<TScriptForm*>(TScriptForm::Forms())) ScriptRtl::FreeIfAdopted(form->ScriptId());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The single runtime shared by every test, holding the native entries looked up by name.
    TScriptRuntime& Runtime() const { return TScriptRuntime::Instance(); }

    // A name with no entry records a non-fatal failure naming it and falls back to index 0, so the
    // test runs on and reports every unknown member instead of stopping at the first.
    std::size_t Entry(const std::string& name) const {
        const auto index = Runtime().FindNative(name);
        EXPECT_TRUE(index.has_value()) << name;
        return index.value_or(0);
    }

    // A fresh object of the class (on the host form when it is a control).
    std::int32_t Instance(std::string className) {
        // Screen and application are shared objects, returned as they are rather than created; the
        // test loop never frees them.
        if (className == "TSCREEN") return ScriptUi::ScreenObject();
        if (className == "TAPPLICATION") return ScriptUi::ApplicationObject();
        // A class with no constructor of its own is swapped for its descendant, e.g. "TCUSTOMEDIT"
        // becomes "TEDIT", and the create entry is then looked up as "TEDIT.CREATE".
        for (const auto& [abstract, concrete] : kReachInstances)
            if (className == abstract) className = concrete;
        // Forms and data modules are created with owner 0; every other class gets the host form as
        // owner.
        const bool form = className == "TFORM" || className == "TDATAMODULE";
        const TScriptValue made =
            Runtime().CallNative(Entry(className + ".CREATE"), 0, {TScriptValue::FromObject(form ? 0 : HostId)});
        // The created object's script id is carried in the integer field of the returned value.
        const std::int32_t id = made.IntField();
        // A page lives in a notebook.
        const std::int32_t parent = className == "TPAGE" ? Instance("TNOTEBOOK") : HostId;
        // Only controls that are not forms are given a parent; timers, dialogs and other
        // non-controls fail the cast and keep just their owner.
        if (auto* control = dynamic_cast<TScriptControl*>(TScriptObjectTable::Instance().Find(id)); control && !form)
            control->SetParentControl(dynamic_cast<TScriptControl*>(TScriptObjectTable::Instance().Find(parent)));
        return id;
    }

    // Calls the entry; a script error is an answer, anything else fails.
    std::optional<TScriptValue> Call(const std::string& name, std::int32_t self, std::vector<TScriptValue> args) {
        // A script error means the member refused its arguments and yields no value without a
        // failure; any other std::exception is recorded as a failure and also yields no value.
        try {
            return Runtime().CallNative(Entry(name), self, std::move(args));
        } catch (const EScriptError&) {
            return std::nullopt;
        } catch (const std::exception& error) {
            ADD_FAILURE() << name << " threw " << error.what();
        }
        return std::nullopt;
    }

    // Script id of the host form, set by the constructor.
    std::int32_t HostId = 0;
};

} // namespace

// Walks every table word: checks that the entry's kind matches its tag, then reads, writes back,
// indexes or calls it on a fresh object, with dialogs answered from a list.
TEST_F(UiTablesReach, EveryMemberOfTheTablesIsReachedOnce) {
    // Dialogs and message boxes are answered: cancelled where they ask.
    QStringList answers;
    // One hundred copies of the same cancelling answer, taken by dialogs and message boxes as they
    // ask.
    for (int k = 0; k < 100; ++k) answers << QStringLiteral("Abbrechen");
    TAnswerPrompts prompts(answers);
    const MacroPrompts::TScope scope(prompts);
    int reached = 0;
    for (const TReachClass& table : kReachTables) {
        for (const std::string& word : Words(table.Members)) {
            // "ALIGN:p" splits into member "ALIGN" and kind "p", "FORMS:ir" into "FORMS" and "ir";
            // "HIDE" has no colon, so substr up to npos keeps the whole word and the kind stays
            // empty.
            const std::size_t colon = word.find(':');
            const std::string member = word.substr(0, colon);
            const std::string kind = colon == std::string::npos ? "" : word.substr(colon + 1);
            const std::string name = std::string(table.Class) + "." + member;
            SCOPED_TRACE(name);
            const TFunListItem& item = Runtime().Native(Entry(name));
            // The entry is what the table says it is.
            EXPECT_EQ(Runtime().FindNative(name + "_SET").has_value(), kind == "p");
            // An indexed writer entry "_VET" must exist for :i and only for :i.
            EXPECT_EQ(Runtime().FindNative(name + "_VET").has_value(), kind == "i");
            // Any tagged member, read-only or indexed, must be flagged as a method on its item.
            if (!kind.empty()) {
                EXPECT_TRUE(item.Method);
            }
            // Counted before the CREATE branch, so constructors count toward the total too.
            ++reached;
            // A constructor is checked only by making an object through Instance and finding it in
            // the object table; it is then freed right away.
            if (member == "CREATE") {
                const std::int32_t id = Instance(table.Class);
                EXPECT_NE(TScriptObjectTable::Instance().Find(id), nullptr);
                ScriptRtl::FreeIfAdopted(id);
                continue;
            }
            // Each member gets its own fresh object, so state one member leaves behind never
            // reaches the next.
            const std::int32_t self = Instance(table.Class);
            // Properties are read with no arguments; a read must not fail, while a refused write
            // or a second read is caught by the checks that follow.
            if (kind == "p" || kind == "r") {
                const std::optional<TScriptValue> value = Call(name, self, {});
                EXPECT_TRUE(value.has_value()) << "reading failed";
                // The round trip compares both string and integer forms: a LEFT read as 0 is
                // written back as 0 and must read 0 again.
                if (kind == "p" && value) {
                    // What a property gives, it takes back unchanged.
                    EXPECT_TRUE(Call(name + "_SET", self, {*value}).has_value()) << "writing back failed";
                    const std::optional<TScriptValue> again = Call(name, self, {});
                    EXPECT_TRUE(again.has_value());
                    if (again) {
                        EXPECT_EQ(again->AsString(), value->AsString());
                        EXPECT_EQ(again->IntField(), value->IntField());
                    }
                }
            } else if (kind == "i" || kind == "ir") {
                // An indexed read at index 0 may be refused, e.g. on an empty list, and then
                // nothing more is checked; a writable one that answered is written back with the
                // value it gave.
                const std::optional<TScriptValue> value = Call(name, self, {TScriptValue::FromInt(0)});
                if (value && kind == "i") Call(name + "_VET", self, {TScriptValue::FromInt(0), *value});
            } else {
                // Methods get zeros for as many parameters as the entry declares; their result is
                // ignored, and only exceptions other than script errors fail.
                std::vector<TScriptValue> args;
                for (int k = 0; k < item.ParamCount(); ++k) args.push_back(TScriptValue::FromInt(0));
                Call(name, self, args);
            }
            // Deferred deletes run both before and after freeing the object, so Qt objects queued
            // by the member or by the freeing are gone before the next member.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (self != ScriptUi::ScreenObject() && self != ScriptUi::ApplicationObject()) ScriptRtl::FreeIfAdopted(self);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // 52 + 45 + 135 + 60 + 76 members, Terminate left to the forms' own test.
    EXPECT_EQ(reached, 52 + 45 + 135 + 60 + 76 - 1);
}

// Runs a script that writes and reads the button's Default through "b", checking that a member
// named like a keyword parses as a member.
TEST_F(UiTablesReach, AMemberNamedLikeAKeywordIsReachedFromAScript) {
    const std::int32_t button = Instance("TBUTTON");
    THalComp component;
    component.SetScriptText("begin b.Default := True; Result := b.Default; end.");
    // Binds the script name "b" to the button's id before the run.
    component.Prepare("b", button);
    component.Run();
    // The script's Result is read back from the runtime's internal result.
    EXPECT_TRUE(TScriptRuntime::Instance().InternalResult().AsBool());
}
