// The description of form files (docs/forms.md) against the loader and the
// classes scripts know: every sample form in it builds, every class it
// describes is a class of scripts, every class scripts can create has its
// section with a sample, and the lists of properties, string lists, events
// and named values are those of the run-time tables.
//
// Sample forms are the fenced blocks without an info string that start
// with "object "; samples of faults are fenced as ```text and are skipped.
// A class section is a "### TClass" heading (under "## Classes", or any
// heading of a name like a class); its lists are the paragraphs
// "**Properties:**", "**String lists:**" and "**Events:**" with the names
// in backticks and "those of TOther" for the lists of another section.
#include "script/MacroSource.h"
#include "script/RtlObjects.h"
#include "script/Runtime.h"
#include "script/ScriptErrors.h"
#include "script/forms/FormFile.h"
#include "script/forms/FormLoader.h"
#include "script/ui/MacroPrompts.h"
#include "script/ui/ScriptForm.h"

#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TDocsSample {
    std::string Text;
    int Line = 0; // of the opening fence, from 1
};

// One list paragraph: the names in backticks and the section whose list is
// included ("those of TWinControl").
struct TDocsList {
    bool Given = false;
    std::vector<std::string> Names;
    std::string Base;
};

struct TDocsSection {
    std::string Name; // as written (TEdit)
    int Line = 0;
    TDocsList Properties, Strings, Events;
    std::vector<TDocsSample> Samples;
};

// Any fenced block, with its info string and the last text line before it.
struct TDocsBlock {
    std::string Info;
    std::string Text;
    std::string Before;
};

struct TDocsText {
    std::vector<TDocsSection> Sections;
    std::vector<TDocsBlock> Blocks;
    std::vector<TDocsSample> Samples; // all of them, in and outside sections
    std::vector<std::string> NamedValueRows;
};

std::vector<std::string> DocsBackticked(const std::string& text) {
    static const std::regex quoted("`([^`]+)`");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

TDocsList DocsListOf(const std::string& paragraph) {
    static const std::regex base("those of (T[A-Za-z0-9_]+)");
    TDocsList list;
    list.Given = true;
    list.Names = DocsBackticked(paragraph);
    if (std::smatch match; std::regex_search(paragraph, match, base)) list.Base = match[1].str();
    return list;
}

TDocsText ReadDocs() {
    // Cleaned first: the folder of test data need not exist.
    QFile file(QDir::cleanPath(QStringLiteral(KELDRA_TEST_DATA "/../../docs/forms.md")));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("docs/forms.md cannot be read");
    std::vector<std::string> lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        lines.push_back(line.toStdString());

    TDocsText docs;
    TDocsSection* section = nullptr;
    std::string part; // the "## " part the line is in
    std::string before;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (line.starts_with("```")) {
            const bool plain = line == "```";
            TDocsSample sample{{}, static_cast<int>(k + 1)};
            for (++k; k < lines.size() && !lines[k].starts_with("```"); ++k)
                sample.Text += lines[k] + "\n";
            docs.Blocks.push_back({line.substr(3), sample.Text, before});
            if (!plain || !sample.Text.starts_with("object ")) continue;
            docs.Samples.push_back(sample);
            if (section) section->Samples.push_back(sample);
        } else if (line.starts_with("### ")) {
            // A class section: under "## Classes", or a heading that names a class anywhere.
            const std::string heading = line.substr(4);
            const std::string name = heading.substr(0, heading.find(' '));
            static const std::regex className("T[A-Z][A-Za-z0-9_]*");
            section = nullptr;
            if (part != "Classes" && !std::regex_match(name, className)) continue;
            docs.Sections.push_back({name, static_cast<int>(k + 1), {}, {}, {}, {}});
            section = &docs.Sections.back();
        } else if (line.starts_with("## ")) {
            section = nullptr;
            part = line.substr(3);
        } else if (part == "Named values" && line.starts_with("| ") && line.find('`') != std::string::npos) {
            docs.NamedValueRows.push_back(line);
        }
        if (section && line.starts_with("**")) {
            std::string paragraph = line;
            while (k + 1 < lines.size() && !lines[k + 1].empty() && !lines[k + 1].starts_with("**"))
                paragraph += " " + lines[++k];
            if (line.starts_with("**Properties:**"))
                section->Properties = DocsListOf(paragraph);
            else if (line.starts_with("**String lists:**"))
                section->Strings = DocsListOf(paragraph);
            else if (line.starts_with("**Events:**"))
                section->Events = DocsListOf(paragraph);
        }
        if (!lines[k].empty() && !lines[k].starts_with("```")) before = lines[k];
    }
    return docs;
}

std::string DocsUpper(std::string name) {
    name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
    return TScriptRuntime::UpperName(name);
}

// Frees a form the loader built, with its components.
void DocsFreeForm(TScriptForm* form) {
    if (form) ScriptRtl::FreeIfAdopted(form->ScriptId());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The message of building the form file text ("" when it builds).
std::string DocsBuildError(const std::string& text) {
    try {
        const TLoadedForm loaded = FormLoader::BuildForm(ReadFormFile(text, "forms.md"), "forms.md", 0);
        DocsFreeForm(loaded.Form);
    } catch (const EScriptError& error) {
        return error.what();
    }
    return {};
}

class FormDocsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Docs = std::make_unique<TDocsText>(ReadDocs()); }
    static void TearDownTestSuite() { Docs.reset(); }

    static TScriptRuntime& Runtime() { return TScriptRuntime::Instance(); }

    static const TDocsSection* Section(const std::string& name) {
        for (const TDocsSection& section : Docs->Sections)
            if (DocsUpper(section.Name) == DocsUpper(name)) return &section;
        return nullptr;
    }

    // The names of a list with those of the sections it includes, upper-cased
    // without dots (Brush.Color is BRUSHCOLOR).
    static std::set<std::string> Expanded(const TDocsSection& section, TDocsList TDocsSection::*list) {
        std::set<std::string> names;
        const TDocsSection* at = &section;
        for (int depth = 0; at && depth < 16; ++depth) {
            for (const std::string& name : (at->*list).Names)
                names.insert(DocsUpper(name));
            const std::string base = (at->*list).Base;
            if (base.empty()) break;
            at = Section(base);
            if (!at) ADD_FAILURE() << section.Name << ": no section " << base << " to take the list from";
        }
        return names;
    }

    // The classes scripts can create that are components, upper-cased.
    static std::vector<std::string> CreatableComponents() {
        std::vector<std::string> classes;
        for (std::size_t k = 0; k < Runtime().NativeCount(); ++k) {
            const std::string& name = Runtime().Native(k).Name;
            if (!name.ends_with(".CREATE")) continue;
            std::string className = name.substr(0, name.size() - 7);
            for (std::string at = className; !at.empty(); at = Runtime().ParentClass(at).value_or(""))
                if (at == "TCOMPONENT") {
                    classes.push_back(className);
                    break;
                }
        }
        return classes;
    }

    // The properties a form file sets for the class: every NAME with an
    // entry CLASS.NAME_SET of the class or an ancestor, as the loader finds it.
    static std::set<std::string> Settable(const std::string& className) {
        std::set<std::string> properties;
        for (std::size_t k = 0; k < Runtime().NativeCount(); ++k) {
            const std::string& name = Runtime().Native(k).Name;
            if (!name.ends_with("_SET")) continue;
            const std::string member = name.substr(name.find('.') + 1, name.size() - name.find('.') - 5);
            if (Runtime().FindNativeInClasses(className + "." + member + "_SET")) properties.insert(member);
        }
        return properties;
    }

    static std::string Joined(const std::set<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : " ") + name;
        return text;
    }

    // Expects the documented names to be the runtime's, naming what one of
    // them lacks.
    static void ExpectSameNames(const std::string& what, const std::set<std::string>& documented,
                                const std::set<std::string>& actual) {
        std::set<std::string> undocumented, wrong;
        std::set_difference(actual.begin(), actual.end(), documented.begin(), documented.end(),
                            std::inserter(undocumented, undocumented.end()));
        std::set_difference(documented.begin(), documented.end(), actual.begin(), actual.end(),
                            std::inserter(wrong, wrong.end()));
        EXPECT_TRUE(undocumented.empty()) << what << " not described: " << Joined(undocumented);
        EXPECT_TRUE(wrong.empty()) << what << " described but not there: " << Joined(wrong);
    }

    static inline std::unique_ptr<TDocsText> Docs;
};

TEST_F(FormDocsTest, EverySampleFormBuilds) {
    ASSERT_FALSE(Docs->Samples.empty());
    for (const TDocsSample& sample : Docs->Samples)
        EXPECT_EQ(DocsBuildError(sample.Text), "") << "the sample of line " << sample.Line << ":\n"
                                                   << sample.Text;
    EXPECT_TRUE(TScriptForm::Forms().empty());
}

TEST_F(FormDocsTest, SectionsDescribeClassesAndEveryCreatableClassHasOneWithASample) {
    for (const TDocsSection& section : Docs->Sections)
        EXPECT_TRUE(Runtime().IsClass(TScriptRuntime::UpperName(section.Name)))
            << "line " << section.Line << ": " << section.Name << " is no class of scripts";
    const std::vector<std::string> classes = CreatableComponents();
    // The forms, the controls, the dialogs, timers and data modules.
    EXPECT_GE(classes.size(), 30u);
    for (const std::string& className : classes) {
        const TDocsSection* section = Section(className);
        if (!section) {
            ADD_FAILURE() << className << " has no section";
            continue;
        }
        EXPECT_TRUE(section->Properties.Given) << className << " lists no properties";
        EXPECT_TRUE(section->Events.Given) << className << " lists no events";
        // A sample holds an object of the class (the form: is the sample).
        const std::regex object(":[ \t]*" + section->Name + "[ \t]*\n");
        const bool shown =
            std::any_of(section->Samples.begin(), section->Samples.end(), [&](const TDocsSample& s) {
                return className == "TFORM" || std::regex_search(s.Text, object);
            });
        EXPECT_TRUE(shown) << className << " has no sample form with an object of the class";
    }
}

TEST_F(FormDocsTest, PropertyListsAreWhatTheLoaderSets) {
    int compared = 0;
    for (const TDocsSection& section : Docs->Sections) {
        if (!section.Properties.Given) continue;
        const std::string className = TScriptRuntime::UpperName(section.Name);
        ExpectSameNames("Properties of " + section.Name, Expanded(section, &TDocsSection::Properties),
                        Settable(className));
        ++compared;
    }
    EXPECT_GE(compared, 30);
}

TEST_F(FormDocsTest, EventListsAreTheEventsOfTheClass) {
    // Every event name of the controls, forms, timers and dialogs, and any
    // the description names.
    std::set<std::string> candidates = {
        "ONACTIVATE",   "ONCHANGE",  "ONCLICK",       "ONCLOSE",    "ONCLOSEQUERY", "ONCREATE", "ONDBLCLICK",
        "ONDEACTIVATE", "ONDESTROY", "ONDRAGDROP",    "ONDRAGOVER", "ONENDDRAG",    "ONENTER",  "ONEXIT",
        "ONFIND",       "ONHELP",    "ONHIDE",        "ONKEYDOWN",  "ONKEYPRESS",   "ONKEYUP",  "ONMOUSEDOWN",
        "ONMOUSEMOVE",  "ONMOUSEUP", "ONPAGECHANGED", "ONPAINT",    "ONREPLACE",    "ONRESIZE", "ONSHOW",
        "ONSTARTDRAG",  "ONTIMER",   "ONSCROLL",      "ONDROPDOWN",
    };
    for (const TDocsSection& section : Docs->Sections)
        for (const std::string& name : section.Events.Names)
            candidates.insert(DocsUpper(name));

    int compared = 0;
    for (const std::string& className : CreatableComponents()) {
        const TDocsSection* section = Section(className);
        if (!section || !section->Events.Given) continue;
        const TScriptValue made = Runtime().CallNative(*Runtime().FindNative(className + ".CREATE"), 0,
                                                       {TScriptValue::FromObject(0)});
        auto* component = ScriptRtl::ObjectArg<TScriptQtComponent>(made, "TCOMPONENT");
        ASSERT_NE(component, nullptr) << className;
        std::set<std::string> events;
        for (const std::string& name : candidates)
            if (!component->EventType(name).empty()) events.insert(name);
        ScriptRtl::FreeIfAdopted(component->ScriptId());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExpectSameNames("Events of " + section->Name, Expanded(*section, &TDocsSection::Events), events);
        ++compared;
    }
    EXPECT_GE(compared, 30);
}

TEST_F(FormDocsTest, StringListsAreFilledFromTheFormFile) {
    int filled = 0;
    for (const TDocsSection& section : Docs->Sections) {
        for (const std::string& list : section.Strings.Names) {
            ASSERT_TRUE(list.ends_with(".Strings")) << section.Name << ": " << list;
            const std::string member = list.substr(0, list.size() - 8);
            const bool isForm = TScriptRuntime::UpperName(section.Name) == "TFORM";
            const std::string property = member + ".Strings = (\n  'eins'\n  'zwei')\n";
            const std::string text = isForm ? "object Form1: TForm1\n" + property + "end\n"
                                            : "object Form1: TForm1\n  object Probe: " + section.Name + "\n" +
                                                  property + "  end\nend\n";
            try {
                const TLoadedForm loaded =
                    FormLoader::BuildForm(ReadFormFile(text, "forms.md"), "forms.md", 0);
                TScriptComponent* probe = isForm ? loaded.Form : loaded.Form->FindComponent("Probe");
                ASSERT_NE(probe, nullptr);
                const auto getter = Runtime().FindNativeInClasses(probe->ScriptClassName() + "." +
                                                                  TScriptRuntime::UpperName(member));
                ASSERT_TRUE(getter.has_value()) << section.Name << "." << member;
                const auto* strings = ScriptRtl::ObjectArg<TScriptStrings>(
                    Runtime().CallNative(*getter, probe->ScriptId(), {}), "TSTRINGS");
                ASSERT_NE(strings, nullptr);
                EXPECT_EQ(strings->Count(), 2) << section.Name << "." << list;
                if (strings->Count() == 2) {
                    EXPECT_EQ(strings->Get(1), "zwei") << section.Name << "." << list;
                }
                DocsFreeForm(loaded.Form);
            } catch (const EScriptError& error) {
                ADD_FAILURE() << section.Name << "." << list << ": " << error.what();
            }
            ++filled;
        }
    }
    EXPECT_GE(filled, 8);
}

// The form at the start, its script and the answers of "Runs without a
// window" do what the description says.
TEST_F(FormDocsTest, TheWorkedExampleRunsFromItsAnswers) {
    const TDocsBlock* form = nullptr;
    const TDocsBlock* script = nullptr;
    const TDocsBlock* answers = nullptr;
    for (const TDocsBlock& block : Docs->Blocks) {
        if (!form && block.Info.empty() && block.Text.starts_with("object ")) form = &block;
        if (!script && block.Info == "pascal") script = &block;
        if (!answers && block.Info == "text" && block.Before.find("these answers") != std::string::npos)
            answers = &block;
    }
    ASSERT_TRUE(form && script && answers);
    QTemporaryDir folder;
    for (const auto& [name, block] :
         {std::pair{"schriftfeld.frm", form}, std::pair{"schriftfeld.pas", script}}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(block->Text.data(), static_cast<qint64>(block->Text.size()));
    }
    QStringList lines = QString::fromStdString(answers->Text).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    std::vector<std::string> printed;
    TScriptRuntime::Instance().PrintSink = [&printed](const std::string& text) { printed.push_back(text); };
    TScriptedUiServices ui;
    const TUiServicesScope uiScope(ui);
    TAnswerPrompts prompts(lines);
    const MacroPrompts::TScope promptScope(prompts);
    const MacroFolder::TScope folderScope(folder.path());
    std::string error;
    try {
        FormLoader::RunForm("schriftfeld.frm");
    } catch (const EScriptError& fault) {
        error = fault.what();
    }
    TScriptRuntime::Instance().PrintSink = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(error, "");
    EXPECT_EQ(printed, (std::vector<std::string>{"Grundriss EG in cm"}));
    // OK closed the form, which has no OnClose: it is gone.
    EXPECT_TRUE(TScriptForm::Forms().empty());
    EXPECT_FALSE(prompts.HasAnswer());
}

TEST_F(FormDocsTest, NamedValuesAreConstantsOfScripts) {
    ASSERT_FALSE(Docs->NamedValueRows.empty());
    for (const std::string& row : Docs->NamedValueRows) {
        // | property | constants |: the second cell.
        const std::size_t second = row.find('|', 1);
        ASSERT_NE(second, std::string::npos) << row;
        for (const std::string& name : DocsBackticked(row.substr(second)))
            EXPECT_TRUE(Runtime().FindConst(name).has_value()) << name << " is no named constant";
    }
}

} // namespace
