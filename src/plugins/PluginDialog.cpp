#include "plugins/PluginDialog.h"

#include "document/Vexal.h"
#include "plugins/PluginEvents.h"
#include "plugins/PluginHost.h"
#include "plugins/PluginManager.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <cstring>
#include <dlfcn.h>

namespace {

using TInit = void (*)(void*);
using TInfo = void (*)(char**);
using TVerbs = const char* (*)();
using TDoVerb = void (*)(int);

// Texts a plug-in hands over are copied up to this length.
constexpr std::size_t kMaxPluginText = 64 * 1024;

QString CopyText(const char* text) {
    if (!text) return {};
    const std::size_t length = strnlen(text, kMaxPluginText);
    return QString::fromUtf8(text, static_cast<qsizetype>(length));
}

template <class T> T Export(void* library, const char* name) {
    return library ? reinterpret_cast<T>(dlsym(library, name)) : nullptr;
}

// The plug-in files of a folder in load order: *.pce, then *.so, each by name;
// regular files only, and a link only when it stays in the folder.
QStringList PluginFiles(const QString& folder, QStringList& skipped) {
    QStringList files;
    const QDir dir(folder);
    const QString home = QFileInfo(folder).canonicalFilePath();
    for (const char* pattern : {"*.pce", "*.so"}) {
        for (const QFileInfo& info : dir.entryInfoList({QString::fromLatin1(pattern)}, QDir::Files | QDir::System,
                                                       QDir::Name)) {
            if (info.isSymLink() && QFileInfo(info.canonicalFilePath()).absolutePath() != home) {
                skipped << QStringLiteral("%1: verweist auf eine Datei außerhalb des Plug-in-Ordners")
                               .arg(info.fileName());
                continue;
            }
            if (!QFileInfo(info.canonicalFilePath()).isFile()) continue;
            files << info.absoluteFilePath();
        }
    }
    return files;
}

} // namespace

namespace {
// The control the plug-ins' calls act on, with their event callbacks.
void BindControl(TVexal* control) {
    PluginHost::Bind(control);
    PluginEvents::Attach(control);
}
} // namespace

struct TVXPluginDlg::TControlRef {
    QPointer<TVexal> Control;
};

TVXPluginDlg::TVXPluginDlg() : FControl(std::make_unique<TControlRef>()) {}

TVXPluginDlg::~TVXPluginDlg() {
    OnPluginsChanged = nullptr;
    UnloadPlugins();
}

TVexal* TVXPluginDlg::CadControl() const { return FControl->Control.data(); }

void TVXPluginDlg::SetCadControl(TVexal* control) { FControl->Control = control; }

void TVXPluginDlg::SetPluginsDirectory(const QString& folder) {
    FDirectory = folder;
    if (!FDirectory.isEmpty() && !FDirectory.endsWith(QLatin1Char('/'))) FDirectory += QLatin1Char('/');
    if (!FDirectory.isEmpty()) RegWriteSetting(QStringLiteral("PlgDir"), FDirectory.chopped(1));
    LoadPlugins();
}

void TVXPluginDlg::LoadFolder(const QString& folder) {
    FDirectory = folder;
    if (!FDirectory.isEmpty() && !FDirectory.endsWith(QLatin1Char('/'))) FDirectory += QLatin1Char('/');
    LoadPlugins(false);
}

void TVXPluginDlg::LoadPlugins(bool report) {
    if (FDirectory.isEmpty()) return;
    UnloadPlugins();
    QStringList skipped;
    const QStringList files = PluginFiles(FDirectory, skipped);
    BindControl(CadControl());
    void* host = dlopen(nullptr, RTLD_NOW);
    for (const QString& file : files) {
        TPluginEntry entry;
        entry.File = file;
        entry.Name = QFileInfo(file).completeBaseName();
        dlerror();
        void* library = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            entry.Error = QStringLiteral("kann nicht geladen werden: %1").arg(why ? QString::fromLocal8Bit(why) : QString());
        } else if (!Export<TInit>(library, "Init") && !Export<TInfo>(library, "GetName")) {
            entry.Error = QStringLiteral("ist kein KELDRA-Plug-in (weder Init noch GetName)");
            dlclose(library);
        } else {
            entry.Library = library;
            if (TInit init = Export<TInit>(library, "Init")) init(host);
        }
        if (!entry.Error.isEmpty()) skipped << QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), entry.Error);
        FEntries.push_back(std::move(entry));
    }
    if (host) dlclose(host);
    if (report && !skipped.isEmpty()) {
        UiServices().MessageBox(QStringLiteral("Diese Dateien im Plug-in-Ordner %1 wurden übersprungen:\n%2")
                                    .arg(FDirectory, skipped.join(QLatin1Char('\n'))),
                                QStringLiteral("Plugin Manager"), TMessageKind::Warning);
    }
    if (OnPluginsChanged) OnPluginsChanged();
}

void TVXPluginDlg::UnloadPlugins() {
    // Nothing of a library may be called once it is gone.
    PluginEvents::ClearAll();
    for (TPluginEntry& entry : FEntries)
        if (entry.Library) dlclose(entry.Library);
    FEntries.clear();
    if (OnPluginsChanged) OnPluginsChanged();
}

QStringList TVXPluginDlg::PluginNames() const {
    QStringList names;
    for (const TPluginEntry& entry : FEntries) names << entry.Name;
    return names;
}

QString TVXPluginDlg::PluginVerbs(int plugin) const {
    if (plugin < 0 || plugin >= PluginCount()) return {};
    TVerbs verbs = Export<TVerbs>(Entry(plugin).Library, "GetVerbs");
    if (!verbs) return {};
    BindControl(CadControl());
    return CopyText(verbs());
}

QStringList TVXPluginDlg::PluginVerbList(int plugin) const {
    QString text = PluginVerbs(plugin);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList verbs = text.split(QLatin1Char('\n'));
    while (!verbs.isEmpty() && verbs.constLast().isEmpty()) verbs.removeLast();
    return verbs;
}

QString TVXPluginDlg::InfoText(int plugin, const char* exportName) {
    TInfo info = Export<TInfo>(Entry(plugin).Library, exportName);
    if (!info) return QStringLiteral("N/A");
    char* text = nullptr;
    info(&text);
    return CopyText(text);
}

QString TVXPluginDlg::PluginInfo(int plugin) {
    if (plugin < 0 || plugin >= PluginCount()) return {};
    BindControl(CadControl());
    const TPluginEntry& entry = Entry(plugin);
    const QString cr = QStringLiteral("\r");
    QString name = InfoText(plugin, "GetName");
    if (!Export<TInfo>(entry.Library, "GetName")) name = entry.Name;
    QString text = QStringLiteral("Name: ") + name + cr;
    text += QStringLiteral("Description: ") + InfoText(plugin, "GetDesc") + cr;
    text += QStringLiteral("Company: ") + InfoText(plugin, "GetCompany") + cr;
    text += QStringLiteral("Date: ") + InfoText(plugin, "GetDate") + cr;
    text += QStringLiteral("Version: ") + InfoText(plugin, "GetVersion") + cr;
    text += QStringLiteral("Licence: ") + InfoText(plugin, "GetLicence") + cr;
    if (!Export<TInfo>(entry.Library, "GetLicence")) text += cr;
    text += QStringLiteral("Verbs Provided") + cr + QStringLiteral("-------------------") + cr + PluginVerbs(plugin);
    // Beyond the verbs: where the plug-in came from, and why it is not loaded.
    text += cr + cr + QStringLiteral("Datei: ") + entry.File;
    if (!entry.Error.isEmpty()) text += cr + QStringLiteral("Nicht geladen: ") + entry.Error;
    return text;
}

bool TVXPluginDlg::ExecuteVerb(int plugin, int verb) {
    if (plugin < 0 || plugin >= PluginCount()) return false;
    TDoVerb doVerb = Export<TDoVerb>(Entry(plugin).Library, "DoVerb");
    if (!doVerb) return false;
    TVexal* control = CadControl();
    BindControl(control);
    // Whatever the verb does, one undo takes it back.
    if (control)
        control->RunAsOneStep([&] { doVerb(verb); });
    else
        doVerb(verb);
    if (control) {
        control->Refresh();
        control->SetUpdated(true);
    }
    return true;
}

void TVXPluginDlg::Execute(QWidget* parent) {
    TPluginManager manager(*this, parent);
    manager.exec();
}
