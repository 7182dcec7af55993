// The number input window: shown text, key filter, OK rules and results.

#include "app/windows/NumberInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class NumberInputTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Runs `call` while `act` handles the modal window once it is open.
    static bool WithWindow(const std::function<bool()>& call, const std::function<void(TfrmInput&)>& act) {
        QTimer::singleShot(0, [act] {
            auto* window = dynamic_cast<TfrmInput*>(QApplication::activeModalWidget());
            if (!window) return;
            act(*window);
        });
        return call();
    }
    static void Retype(TfrmInput& window, const QString& keys) {
        window.Edit()->clear();
        QTest::keyClicks(window.Edit(), keys);
    }
};

TEST_F(NumberInputTest, ShowsThreeDecimalsWithTheLocaleSeparator) {
    struct Case { QLocale Locale; double Value; const char* Text; };
    const Case cases[] = {{QLocale::c(), 2.5, "2.500"},
                          {QLocale(QLocale::German, QLocale::Germany), 2.5, "2,500"},
                          {QLocale::c(), -0.0004, "-0.000"}};
    for (const Case& c : cases) {
        QLocale::setDefault(c.Locale);
        TfrmInput window;
        window.SetupFloat(QStringLiteral("Raster"), QStringLiteral("Rasterweite"), c.Value);
        EXPECT_EQ(window.Edit()->text(), QString::fromLatin1(c.Text));
        EXPECT_EQ(window.Prompt()->text(), QStringLiteral("Rasterweite"));
        EXPECT_EQ(window.Edit()->toolTip(), QStringLiteral("Rasterweite"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Raster"));
    }
    EXPECT_EQ(TfrmInput().OkButton()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(TfrmInput().CancelButton()->text(), QStringLiteral("&Cancel"));
}

TEST_F(NumberInputTest, KeyFilterTakesOneSeparatorOfEitherKind) {
    struct Case { bool Float; const char* Typed; const char* Text; };
    const Case cases[] = {
        {true, "2,75", "2,75"},    {true, "2,7.5", "2,75"}, {true, "2.7,5", "2.75"},
        {true, "1a-b3", "1-3"},    {false, "12,5", "125"},  {false, "-4x2", "-42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        TfrmInput window;
        if (c.Float)
            window.SetupFloat(QStringLiteral("c"), QStringLiteral("p"), 0);
        else
            window.SetupInteger(QStringLiteral("c"), QStringLiteral("p"), 0);
        Retype(window, QString::fromLatin1(c.Typed));
        EXPECT_EQ(window.Edit()->text(), QString::fromLatin1(c.Text));
    }
}

TEST_F(NumberInputTest, CommaUnderAPointLocaleAndTheOtherWayRound) {
    double value = 1.0;
    EXPECT_TRUE(WithWindow([&] { return InputFloatValue("Rand", "Abstand", value); },
                           [](TfrmInput& w) {
                               Retype(w, QStringLiteral("2,75"));
                               QTest::mouseClick(w.OkButton(), Qt::LeftButton);
                           }));
    EXPECT_DOUBLE_EQ(value, 2.75);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(WithWindow([&] { return InputFloatValue("Rand", "Abstand", value); },
                           [](TfrmInput& w) {
                               Retype(w, QStringLiteral("-0.5"));
                               QTest::keyClick(w.Edit(), Qt::Key_Return);
                           }));
    EXPECT_DOUBLE_EQ(value, -0.5);
}

TEST_F(NumberInputTest, OnlyAConfirmedChangeReturnsTrue) {
    double value = 2.5;
    // Confirmed with the shown text unchanged.
    EXPECT_FALSE(WithWindow([&] { return InputFloatValue("c", "p", value); },
                            [](TfrmInput& w) { QTest::mouseClick(w.OkButton(), Qt::LeftButton); }));
    EXPECT_DOUBLE_EQ(value, 2.5);
    // Blank text counts as Cancel; so do Cancel and Escape.
    const std::function<void(TfrmInput&)> cancels[] = {
        [](TfrmInput& w) {
            Retype(w, QStringLiteral("   "));
            QTest::mouseClick(w.OkButton(), Qt::LeftButton);
        },
        [](TfrmInput& w) {
            Retype(w, QStringLiteral("7"));
            QTest::mouseClick(w.CancelButton(), Qt::LeftButton);
        },
        [](TfrmInput& w) {
            Retype(w, QStringLiteral("7"));
            QTest::keyClick(w.Edit(), Qt::Key_Escape);
        },
    };
    for (const auto& cancel : cancels) {
        EXPECT_FALSE(WithWindow([&] { return InputFloatValue("c", "p", value); }, cancel));
        EXPECT_DOUBLE_EQ(value, 2.5);
    }
    // The program's prompts count a confirmation as such, changed or not.
    EXPECT_TRUE(WithWindow([&] { return RunFloatInput("c", "p", value); },
                           [](TfrmInput& w) { QTest::mouseClick(w.OkButton(), Qt::LeftButton); }));

    int count = 5;
    EXPECT_FALSE(WithWindow([&] { return InputIntegerValue("c", "p", count); },
                            [](TfrmInput& w) { QTest::mouseClick(w.OkButton(), Qt::LeftButton); }));
    EXPECT_TRUE(WithWindow([&] { return InputIntegerValue("c", "p", count); },
                           [](TfrmInput& w) {
                               Retype(w, QStringLiteral("-12"));
                               QTest::mouseClick(w.OkButton(), Qt::LeftButton);
                           }));
    EXPECT_EQ(count, -12);
    // Text that does not convert gives 0.
    EXPECT_TRUE(WithWindow([&] { return InputIntegerValue("c", "p", count); },
                           [](TfrmInput& w) {
                               Retype(w, QStringLiteral("1-2"));
                               QTest::mouseClick(w.OkButton(), Qt::LeftButton);
                           }));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(WithWindow([&] { return InputFloatValue("c", "p", value); },
                           [](TfrmInput& w) {
                               Retype(w, QStringLiteral("-"));
                               QTest::mouseClick(w.OkButton(), Qt::LeftButton);
                           }));
    EXPECT_DOUBLE_EQ(value, 0.0);
}

} // namespace
