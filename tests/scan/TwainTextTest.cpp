// The texts of the scanner client's errors, as the user reads them.
#include "scan/TwainError.h"

#include <gtest/gtest.h>

// Codes 0 to 21 have texts, except 7 and 8, and 20 and 21 share one text. Any other code gives
// "Unknown Condition" followed by four lowercase hex digits, so 22 gives 0016 and 0xBEEF gives
// beef. Lines inside a text are separated by \r.
TEST(TwainText, ConditionTextsByCode) {
    const struct {
        TW_UINT16 Code;
        const char* Text;
    } rows[] = {
        {0, "Operation läuft."},
        {1, "General failure. Unload Source immediately."},
        {2, "Not enough memory to complete operation."},
        {3, "Source Manager unable to find the specified Source."},
        {4, "Source is connected to maximum supported number of applications."},
        {5, "Source or Source Manager reported an error to the\ruser and handled the error; no application action "
            "required."},
        {6, "Capability not supported by Source or operation (get,\rset) is not supported on capability, or "
            "capability had\rdependencies on other capabilities and cannot be\roperated upon at this time"},
        {9, "Unrecognized operation triplet."},
        {10, "Data parameter out of supported range."},
        {11, "Illegal operation for current Source Manager\rSource state."},
        {12, "Unknown destination in DSM_Entry."},
        {13, "Capability not supported by Source."},
        {14, "Operation not supported on capability."},
        {15, "Capability has dependencies on other capabilities and \rcannot be operated upon at this time."},
        {16, "File System operation is denied (file is protected)."},
        {17, "Operation failed because file already exists."},
        {18, "Datei nicht gefunden."},
        {19, "Operation failed because directory is not empty."},
        {20, "Transfer failed because of a feeder error"},
        {21, "Transfer failed because of a feeder error"},
        // Codes without a text of their own.
        {7, "Unknown Condition 0007"},
        {8, "Unknown Condition 0008"},
        {22, "Unknown Condition 0016"},
        {0xBEEF, "Unknown Condition beef"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TwainText::ConditionText(row.Code), QString::fromUtf8(row.Text)) << "code " << row.Code;
}

TEST(TwainText, ErrorFormats) {
    // A manager error reads "DSM Error at <step>:", then \r and the condition text. A source error
    // has the same form with "DS". CallFailed writes the return code as four lowercase hex digits.
    EXPECT_EQ(TwainText::ManagerError(QStringLiteral("TWOpenDS"), TWCC_NODS),
              QStringLiteral("DSM Error at TWOpenDS:\rSource Manager unable to find the specified Source."));
    EXPECT_EQ(TwainText::SourceError(QStringLiteral("TWEnableDS"), TWCC_SEQERROR),
              QStringLiteral("DS Error at TWEnableDS:\rIllegal operation for current Source Manager\rSource state."));
    EXPECT_EQ(TwainText::CallFailed(QStringLiteral("TWOpenDSM"), TWRC_CHECKSTATUS),
              QStringLiteral("DSM Call failed in TWOpenDSM: Code 0002"));
    EXPECT_EQ(TwainText::CallFailed(QStringLiteral("Set Xfer Mech"), 0xABCD),
              QStringLiteral("DSM Call failed in Set Xfer Mech: Code abcd"));
}

TEST(TwainText, ErrorCarriesItsText) {
    const ETwainError error(QStringLiteral("DSM Error at TWOpenDS:\rOperation läuft."));
    EXPECT_EQ(error.Message(), QStringLiteral("DSM Error at TWOpenDS:\rOperation läuft."));
    // what() returns the same bytes as the narrow literal, so the message keeps its non-ASCII
    // letters intact.
    EXPECT_STREQ(error.what(), "DSM Error at TWOpenDS:\rOperation läuft.");
}
