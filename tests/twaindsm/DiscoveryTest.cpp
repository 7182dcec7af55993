// Finding the sources below the root, listing those that suit the
// application, the default source and opening a source by Id or name.
#include "support/PackedValue.h"
#include "ManagerSupport.h"

class AcqmgrDiscovery : public TManagerTestBase {
protected:
    void SetUp() override
    {
        TManagerTestBase::SetUp();
        FApp = Application("Programm");
    }
    void ConnectApp() { ASSERT_EQ(Connect(FApp, FWindow), TWRC_SUCCESS); }

    TW_IDENTITY FApp{};
    TPosted FWindow;
};

TEST_F(AcqmgrDiscovery, GetNextWithoutGetFirstIsTheEndOfTheList)
{
    Install("alpha");
    ConnectApp();
    TW_IDENTITY source{};
    EXPECT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &source), TWRC_ENDOFLIST);
    ASSERT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &source), TWRC_SUCCESS);
    EXPECT_STREQ(source.ProductName, "Alpha Scanner");
    EXPECT_NE(source.Id, 0u);
    EXPECT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &source), TWRC_ENDOFLIST);
    EXPECT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &source), TWRC_ENDOFLIST);
}

TEST_F(AcqmgrDiscovery, WalksTheRootAndListsEachProductNameOnce)
{
    Install("alpha", "a/alpha.ds");
    Install("alpha_copy", "b/zweites_alpha.DS");           // the same name again: left out
    Install("beta", "b/c/d/BETA.Ds");                       // the extension in any case
    Install("multi", "mehrere.ds");                         // one file, two devices
    Install("beta", ".versteckt/gamma.ds");                 // hidden folders are skipped
    Install("audio", "audio.ds");                           // no image group: not for this application
    Install("no_entry", "ohne_einsprung.ds");               // no DS_Entry: left out
    Install("unterminated", "unbegrenzt.ds");               // a name without its end: left out
    Install("alpha", "alpha.dsx");                          // not a source file
    {
        QFile junk(Root() + "/kaputt.ds");
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("kein Programm");
    }
    ConnectApp();
    // In name order folder by folder.
    EXPECT_EQ(Enumerate(FApp), (std::vector<std::string>{"Alpha Scanner", "Beta Scanner", "Multi Device 1",
                                                         "Multi Device 2"}));
    const QByteArray log = LogText();
    EXPECT_TRUE(log.contains("CDataSrc::IDataSrc - Duplicate Product Name Ignored: Alpha Scanner")) << log.constData();
    EXPECT_TRUE(log.contains("DS_Entry not in")) << log.constData();
    EXPECT_TRUE(log.contains("kaputt.ds")) << log.constData();
    EXPECT_TRUE(log.contains("Invalid Identity")) << log.constData();
    EXPECT_TRUE(log.contains(" - ERROR   - ")) << log.constData();

    // An application of the audio group sees only the audio source.
    TW_IDENTITY listener = Application("Hoerer", DG_CONTROL | 0x4);
    TPosted window;
    ASSERT_EQ(Connect(listener, window), TWRC_SUCCESS);
    EXPECT_EQ(Enumerate(listener), (std::vector<std::string>{"Audio Only"}));
    // An application of no data group sees none.
    TW_IDENTITY nothing = Application("Nichts", DG_CONTROL);
    ASSERT_EQ(Connect(nothing, window), TWRC_SUCCESS);
    TW_IDENTITY source{};
    EXPECT_EQ(Call(&nothing, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &source), TWRC_FAILURE);
    EXPECT_EQ(Condition(&nothing), TWCC_NODS);
}

TEST_F(AcqmgrDiscovery, FoldersDeeperThanTwentyLevelsAreNotEntered)
{
    QString twenty, twentyOne;
    for (int level = 1; level <= 20; ++level) twenty += QStringLiteral("e%1/").arg(level);
    twentyOne = twenty + QStringLiteral("e21/");
    Install("alpha", twenty + "alpha.ds");
    Install("beta", twentyOne + "beta.ds");
    ConnectApp();
    EXPECT_EQ(Enumerate(FApp), (std::vector<std::string>{"Alpha Scanner"}));
}

TEST_F(AcqmgrDiscovery, TheDefaultSourceIsTheProfilesOrTheFirstThatSuits)
{
    Install("alpha");
    Install("beta");
    ConnectApp();
    TW_IDENTITY source{};
    ASSERT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &source), TWRC_SUCCESS);
    EXPECT_STREQ(source.ProductName, "Alpha Scanner");

    WriteProfile("[Twain]\nStandardquelle=" + QFile::encodeName(Root() + "/beta.ds") + "\n");
    ASSERT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &source), TWRC_SUCCESS);
    EXPECT_STREQ(source.ProductName, "Beta Scanner");

    // MSG_OPENDS with Id 0 and no name opens the default source.
    TW_IDENTITY opened{};
    ASSERT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &opened), TWRC_SUCCESS);
    EXPECT_STREQ(opened.ProductName, "Beta Scanner");
    EXPECT_EQ(opened.Id, source.Id);

    // A profile naming a file that is gone, or one outside the root: the first that suits.
    WriteProfile("[Twain]\nStandardquelle=/nirgends/weg.ds\n");
    ASSERT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &source), TWRC_SUCCESS);
    EXPECT_STREQ(source.ProductName, "Alpha Scanner");
}

TEST_F(AcqmgrDiscovery, NoSourcesAtAll)
{
    ConnectApp();
    TW_IDENTITY source{};
    EXPECT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &source), TWRC_FAILURE);
    EXPECT_EQ(Condition(&FApp), TWCC_NODS);
    EXPECT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source), TWRC_FAILURE);
    EXPECT_EQ(Condition(&FApp), TWCC_BADVALUE);
}

TEST_F(AcqmgrDiscovery, OpensBySomeNameOrIdAndRefusesAnUnknownName)
{
    Install("alpha");
    Install("beta");
    Install("refusing");
    ConnectApp();
    TW_IDENTITY source{};
    ASSERT_EQ(OpenSource(FApp, source, "beta scanner"), TWRC_SUCCESS); // names compare in any case
    EXPECT_STREQ(source.ProductName, "Beta Scanner");
    EXPECT_EQ(PackedValue(source.SupportedGroups), TW_UINT32(DG_CONTROL | DG_IMAGE));
    // Open already: a sequence error.
    TW_IDENTITY again = source;
    EXPECT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &again), TWRC_FAILURE);
    EXPECT_EQ(Condition(&FApp), TWCC_SEQERROR);

    TW_IDENTITY unknown{};
    EXPECT_EQ(OpenSource(FApp, unknown, "Gibt Es Nicht"), TWRC_FAILURE);
    EXPECT_EQ(Condition(&FApp), TWCC_BADVALUE);
    TW_IDENTITY byId{};
    byId.Id = 60000;
    EXPECT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &byId), TWRC_FAILURE);
    EXPECT_EQ(Condition(&FApp), TWCC_BADVALUE);

    // A source that refuses to open: its reason, and nothing stays open.
    TW_IDENTITY refusing{};
    EXPECT_EQ(OpenSource(FApp, refusing, "Refusing Scanner"), TWRC_FAILURE);
    EXPECT_EQ(Condition(&FApp), TWCC_OPERATIONERROR);
    EXPECT_EQ(Call(&FApp, &refusing, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, nullptr), TWRC_FAILURE);
    EXPECT_EQ(Condition(&FApp, &refusing), TWCC_SEQERROR);

    // Closing by Id; closing twice is a sequence error.
    ASSERT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source), TWRC_SUCCESS);
    EXPECT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source), TWRC_FAILURE);
    EXPECT_EQ(Condition(&FApp), TWCC_SEQERROR);
    TW_IDENTITY never{};
    never.Id = 60001;
    EXPECT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &never), TWRC_FAILURE);
    EXPECT_EQ(Condition(&FApp), TWCC_NODS);
}

TEST_F(AcqmgrDiscovery, TheBridgeIdentityNamesTheSourcesFile)
{
    Install("alpha", "unter/alpha.ds");
    ConnectApp();
    TW_IDENTITY source{};
    ASSERT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &source), TWRC_SUCCESS);
    auto bridge = std::make_unique<TW_BRIDGEIDENTITY>();
    bridge->Identity.Id = source.Id;
    ASSERT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_BRIDGEIDENTITY, MSG_GET, bridge.get()), TWRC_SUCCESS);
    EXPECT_STREQ(bridge->Identity.ProductName, "Alpha Scanner");
    EXPECT_EQ(QString::fromUtf8(bridge->Path), Root() + "/unter/alpha.ds");
}
