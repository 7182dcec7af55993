// What another program sees of the library: exactly its five exports, and
// records laid out as the protocol defines them.
#include "ManagerSupport.h"

#include <QProcess>
#include <cstddef>

TEST(AcqmgrExports, TheLibraryExportsExactlyItsFiveFunctions)
{
    // Lists the dynamic symbols the built library defines, so any export beyond the five names
    // fails the comparison.
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    QStringLiteral(KELDRA_ACQMGR)});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().constData();
    QStringList names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        // simplified() folds runs of spaces, so a defined symbol splits into address, type and
        // name. Lines of another shape, such as the trailing empty one, are skipped.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 3) names << QString::fromLatin1(fields[2]);
    }
    // Sorting makes the comparison ignore the order in which nm prints.
    names.sort();
    EXPECT_EQ(names, (QStringList{"AboutDlgProc", "ChooseDlgProc", "DSM_Entry", "InfoHook", "WGDlgProc"}));
}

TEST(AcqmgrExports, RecordsHaveTheProtocolsLayout)
{
    EXPECT_EQ(sizeof(TW_IDENTITY), 156u);
    EXPECT_EQ(offsetof(TW_IDENTITY, Version), 4u);
    // Version spans 42 bytes from offset 4 (four 16-bit fields and a 34-byte string), so the
    // protocol numbers start at 46 with no padding anywhere.
    EXPECT_EQ(offsetof(TW_IDENTITY, ProtocolMajor), 46u);
    EXPECT_EQ(offsetof(TW_IDENTITY, ProtocolMinor), 48u);
    EXPECT_EQ(offsetof(TW_IDENTITY, SupportedGroups), 50u);
    EXPECT_EQ(offsetof(TW_IDENTITY, Manufacturer), 54u);
    EXPECT_EQ(offsetof(TW_IDENTITY, ProductFamily), 88u);
    // Each name field holds 34 bytes: 54+34=88, 88+34=122, and 122+34=156 is the record size.
    EXPECT_EQ(offsetof(TW_IDENTITY, ProductName), 122u);
    // A 2-byte item type plus a 4-byte item gives 6; a padded layout would give 8.
    EXPECT_EQ(sizeof(TW_ONEVALUE), 6u);
    EXPECT_EQ(sizeof(TW_RANGE), 22u);
    EXPECT_EQ(sizeof(TW_PENDINGXFERS), 6u);
    EXPECT_EQ(sizeof(TW_DIBHEADER), 40u);
    EXPECT_EQ(sizeof(TW_FIX32), 4u);
    EXPECT_EQ(sizeof(TW_IMAGELAYOUT), 28u);
}

class AcqmgrDialogProcs : public TManagerTestBase {};

TEST_F(AcqmgrDialogProcs, IgnoreWhatIsNotTheirs)
{
    using TDialogProc = intptr_t (*)(void*, uint32_t, uintptr_t, intptr_t);
    using THook = intptr_t (*)(int32_t, uintptr_t, intptr_t);
    int stranger = 0;
    for (const char* name : {"ChooseDlgProc", "AboutDlgProc", "WGDlgProc"}) {
        auto proc = Export<TDialogProc>(name);
        ASSERT_NE(proc, nullptr) << name;
        for (uint32_t message : {uint32_t(ACQ_WM_INITDIALOG), uint32_t(ACQ_WM_COMMAND), uint32_t(ACQ_WM_CLOSE),
                                 uint32_t(ACQ_WM_DESTROY), 0u, 0xffffffffu}) {
            // Every dialog procedure must answer 0 for a foreign or null window and for any
            // message, including 0 and the highest value.
            EXPECT_EQ(proc(&stranger, message, ACQ_ID_OK, 0), 0) << name;
            EXPECT_EQ(proc(nullptr, message, ACQ_ID_CANCEL, -1), 0) << name;
        }
    }
    auto hook = Export<THook>("InfoHook");
    ASSERT_NE(hook, nullptr);
    // No select dialog is open: F1 is not the hook's.
    EXPECT_EQ(hook(ACQ_HC_ACTION, ACQ_WM_KEYDOWN, ACQ_VK_F1), 0);
    EXPECT_EQ(hook(-1, 0, 0), 0);
}
