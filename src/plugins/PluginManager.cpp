/*
 * Builds the plug-in manager dialog around a TVXPluginDlg that it does not own: a read-only folder
 * field, the plug-in list and an information memo. RefreshList fills the list and the FInfos cache
 * together, so one row index addresses both; ShowEntry reads the cache for the current row.
 * Reloading and choosing a folder both clear the widgets, let TVXPluginDlg load again, refill the
 * list and select the first row. A chosen folder is also written to the setting PlgDir.
 */
#include "plugins/PluginManager.h"

#include "plugins/PluginDialog.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TPluginManager::TPluginManager(TVXPluginDlg& plugins, QWidget* parent) : QDialog(parent), FPlugins(plugins) {
    setObjectName(QStringLiteral("frmPlugin"));
    setWindowTitle(QStringLiteral("Plugin Manager"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Plugin Pfad"), this), 0, 0);
    FFolder = new QLineEdit(this);
    FFolder->setObjectName(QStringLiteral("edPluginPath"));
    FFolder->setReadOnly(true);
    grid->addWidget(FFolder, 0, 1);
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setText(QStringLiteral("..."));
    grid->addWidget(browse, 0, 2);

    auto* listBox = new QGroupBox(QStringLiteral("Plugins"), this);
    auto* listLayout = new QVBoxLayout(listBox);
    FList = new QListWidget(listBox);
    FList->setObjectName(QStringLiteral("lbPlugins"));
    listLayout->addWidget(FList);
    grid->addWidget(listBox, 1, 0, 1, 1);

    auto* infoBox = new QGroupBox(QStringLiteral("Plugin Eigenschaften"), this);
    auto* infoLayout = new QVBoxLayout(infoBox);
    FMemo = new QPlainTextEdit(infoBox);
    FMemo->setObjectName(QStringLiteral("mmInfo"));
    FMemo->setReadOnly(true);
    infoLayout->addWidget(FMemo);
    grid->addWidget(infoBox, 1, 1, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* reload = buttons->addButton(QStringLiteral("ReLoad Plugins"), QDialogButtonBox::ActionRole);
    reload->setObjectName(QStringLiteral("btnReload"));
    QPushButton* done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("btnDone"));
    grid->addWidget(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    setFixedSize(620, 400);

    // The memo follows the current row, so setting row 0 after a refresh is what fills it.
    connect(FList, &QListWidget::currentRowChanged, this, [this](int row) { ShowEntry(row); });
    connect(reload, &QPushButton::clicked, this, [this] { ReloadPlugins(); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString folder = UiServices().BrowseForFolder(QStringLiteral("Select Plugins Directory"));
        if (!folder.isEmpty()) ChooseFolder(folder);
    });
    RefreshList();
    if (FList->count() > 0) FList->setCurrentRow(0);
}

void TPluginManager::RefreshList() {
    FList->clear();
    FInfos.clear();
    const QStringList names = FPlugins.PluginNames();
    // One FInfos entry is appended for each list item, in the same order, so a row indexes both.
    for (int k = 0; k < names.size(); ++k) {
        FInfos << FPlugins.PluginInfo(k);
        auto* item = new QListWidgetItem(names[k], FList);
        item->setToolTip(FPlugins.Entry(k).File);
        // Plug-ins with a load error stay in the list, greyed, so their information can still be
        // shown.
        if (!FPlugins.Entry(k).Error.isEmpty()) item->setForeground(Qt::gray);
    }
    FFolder->setText(FPlugins.PluginsDirectory());
}

void TPluginManager::ShowEntry(int row) {
    if (row < 0 || row >= FInfos.size()) {
        FMemo->clear();
        return;
    }
    // Carriage returns become line breaks, e.g. "A\r\nB" shows as A, an empty line, then B.
    FMemo->setPlainText(QString(FInfos[row]).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void TPluginManager::ReloadPlugins() {
    // The widgets are emptied before LoadPlugins, so no row of the old entries stays shown while
    // the plug-ins reload.
    FList->clear();
    FMemo->clear();
    FPlugins.LoadPlugins();
    RefreshList();
    if (FList->count() > 0) FList->setCurrentRow(0);
}

void TPluginManager::ChooseFolder(const QString& folder) {
    FFolder->setText(folder);
    FList->clear();
    FMemo->clear();
    // RefreshList then rewrites the field with the directory TVXPluginDlg reports, so the field
    // shows what it took.
    FPlugins.SetPluginsDirectory(folder);
    RefreshList();
    if (FList->count() > 0) FList->setCurrentRow(0);
    // The saved path is cleaned, e.g. "C:/a/../b/" is stored as "C:/b".
    RegWriteSetting(QStringLiteral("PlgDir"), QDir::cleanPath(folder));
}
