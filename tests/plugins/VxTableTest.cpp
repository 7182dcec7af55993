// The one table of host functions, the kit's header and the program's
// exports agree: the shipped header is the one the table makes, the program
// exports exactly the table's names and nothing else of its own, and every
// name is a function a plug-in finds.
#include "plugins/VxExportTable.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

QStringList TableNames() {
    QStringList names;
#define VX_EXPORT_NAME(name) names << QStringLiteral(#name);
#include KELDRA_VX_NAMES_FILE
#undef VX_EXPORT_NAME
    return names;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(VxTable, HoldsEachOf463NamesOnce) {
    const QStringList names = TableNames();
    EXPECT_EQ(names.size(), 463);
    EXPECT_EQ(VxExports::Count(), 463u);
    for (std::size_t i = 0; i < VxExports::Count(); ++i) EXPECT_NE(VxExports::Functions()[i], nullptr);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    for (const QString& name : names) EXPECT_TRUE(name.startsWith(QLatin1String("vx"))) << name.toStdString();
}

TEST(VxTable, ShippedHeaderIsTheOneTheTableMakes) {
    const QByteArray shipped = FileBytes(QStringLiteral(KELDRA_SDK "/keldra_plugin.h"));
    const QByteArray made = FileBytes(QStringLiteral(KELDRA_VX_GENERATED_HEADER));
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(shipped, made) << "sdk/keldra_plugin.h is out of date: copy " KELDRA_VX_GENERATED_HEADER;
}

// What a plug-in finds through Init's handle (dlopen(NULL)): every function.
TEST(VxTable, EveryNameIsAFunctionOfTheProgram) {
    void* self = dlopen(nullptr, RTLD_NOW);
    ASSERT_NE(self, nullptr);
    for (const QString& name : TableNames())
        EXPECT_NE(dlsym(self, name.toUtf8().constData()), nullptr) << name.toStdString();
    dlclose(self);
}

// The program's dynamic symbol table holds the table's names and, of its
// own, nothing else (nm -D: defined symbols).
TEST(VxTable, TheProgramExportsExactlyTheTable) {
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(KELDRA_QUELLIN)});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    // Symbols the linker and the C runtime put into every program.
    const QSet<QString> runtime{QStringLiteral("_edata"), QStringLiteral("_end"), QStringLiteral("__bss_start"),
                                QStringLiteral("_IO_stdin_used"), QStringLiteral("_init"), QStringLiteral("_fini"),
                                QStringLiteral("__data_start"), QStringLiteral("data_start"),
                                QStringLiteral("__dso_handle")};
    QSet<QString> exported;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3) continue;
        const QString name = QString::fromLatin1(fields.last()).section(QLatin1Char('@'), 0, 0);
        // The C++ library's own templates, instantiated in the program too,
        // are exported where the library refers to them: not ours.
        static const QStringList standard{QStringLiteral("_ZNSt"),  QStringLiteral("_ZNKSt"), QStringLiteral("_ZTISt"),
                                          QStringLiteral("_ZTSSt"), QStringLiteral("_ZTVSt"), QStringLiteral("_ZSt"),
                                          QStringLiteral("_ZZNSt"), QStringLiteral("_ZZNKSt"), QStringLiteral("_ZGVZNSt")};
        bool library = false;
        for (const QString& prefix : standard) library = library || name.startsWith(prefix);
        if (!runtime.contains(name) && !library) exported.insert(name);
    }
    const QStringList names = TableNames();
    const QSet<QString> table(names.begin(), names.end());
    const QSet<QString> extra = exported - table;
    const QSet<QString> missing = table - exported;
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
    // The sanitizers' run-time exports the C library's functions it watches.
    EXPECT_TRUE(missing.isEmpty()) << QStringList(missing.values()).join(QLatin1Char(' ')).toStdString();
    return;
#endif
#endif
    EXPECT_TRUE(extra.isEmpty()) << QStringList(extra.values()).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(missing.isEmpty()) << QStringList(missing.values()).join(QLatin1Char(' ')).toStdString();
}

} // namespace
