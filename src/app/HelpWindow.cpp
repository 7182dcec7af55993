#include "app/HelpWindow.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

THelpWindow::THelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("KELDRA – Hilfe"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);
    FBrowser = new QTextBrowser(this);
    FBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    FBrowser->setOpenExternalLinks(true);
    const QString page = HelpPage();
    FBrowser->setSource(page.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + page)
                                                          : QUrl::fromLocalFile(page));
    layout->addWidget(FBrowser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

QString THelpWindow::HelpPage() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/keldrahelp.html");
    if (QFileInfo::exists(beside)) return beside;
    const QString installed =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("keldra/keldrahelp.html"));
    if (!installed.isEmpty()) return installed;
    return QStringLiteral(":/keldra/keldrahelp.html");
}

THelpWindow* ShowHelp(QWidget* parent) {
    auto* window = parent ? parent->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) window = new THelpWindow(parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
