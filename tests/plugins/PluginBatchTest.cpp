// quellin --save OUT --plugins DIR --verb NAME:INDEX: verbs of plug-ins run on
// a drawing without a window, in order with the command-line commands.
#include "app/QuellinProcess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PluginBatch, VerbsRunInOrderAndBrokenLibrariesAreNamed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plugins = dir.filePath(QStringLiteral("plugins"));
    ASSERT_TRUE(QDir().mkpath(plugins));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELDRA_PLUGIN_FIXTURES "/drawing_plugin.so"),
                            QDir(plugins).filePath(QStringLiteral("Zeichner.so"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELDRA_PLUGIN_FIXTURES "/unresolved_plugin.so"),
                            QDir(plugins).filePath(QStringLiteral("kaputt.so"))));
    const QString out = dir.filePath(QStringLiteral("aus.qld"));
    const TRun run = RunQuellin({QStringLiteral("--save"), out, QStringLiteral("--plugins"), plugins,
                                 QStringLiteral("--verb"), QStringLiteral("zeichner:1"), QStringLiteral("--command"),
                                 QStringLiteral("mm"), QStringLiteral("--command"),
                                 QStringLiteral("rect 0,0,5,5"), QStringLiteral("--verb"),
                                 QStringLiteral("ZEICHNER:0"), QStringLiteral("--list")});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QStringList figures =
        QString::fromUtf8(run.Out).split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^figure ")));
    ASSERT_EQ(figures.size(), 3) << run.Out.toStdString();
    EXPECT_TRUE(figures[0].startsWith(QStringLiteral("figure 0 TCircle ")));
    EXPECT_TRUE(figures[1].startsWith(QStringLiteral("figure 1 TRectangle ")));
    EXPECT_TRUE(figures[2].startsWith(QStringLiteral("figure 2 TLine ")));
    // The library that cannot be loaded: one German line, the run went on.
    const QStringList lines = QString::fromUtf8(run.Err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << run.Err.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("kaputt.so"))) << lines[0].toStdString();

    // An unknown plug-in or a verb of the wrong form fails the run.
    const TRun unknown = RunQuellin({QStringLiteral("--save"), out, QStringLiteral("--plugins"), plugins,
                                     QStringLiteral("--verb"), QStringLiteral("fehlt:0")});
    EXPECT_EQ(unknown.Status, 1);
    EXPECT_TRUE(QString::fromUtf8(unknown.Err).contains(QStringLiteral("fehlt")));
}

} // namespace
