// Form files: the reader's tree, its encodings, bounds and error texts, and
// the canonical text the writer makes of a tree.

#include "script/forms/FormFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads with the file name "dialog.txt", so every expected message in ErrorsNameTheLine begins
// with "Form file dialog.txt, ".
TFormObject ReadDialogForm(std::string_view text) { return ReadFormFile(text, "dialog.txt"); }

// Returns the reader's message, or "(no error)" when the text reads, so a form that should fail
// shows up as a mismatch. Any exception other than EFormFileError passes through to gtest.
std::string DialogFormError(std::string_view text) {
    try {
        ReadFormFile(text, "dialog.txt");
    } catch (const EFormFileError& e) {
        return e.what();
    }
    return "(no error)";
}

// The value of P in a one-property form.
TFormValue ReadFormValue(const std::string& value) {
    const TFormObject form = ReadDialogForm("object A: TA\n  P = " + value + "\nend\n");
    EXPECT_EQ(form.Properties.size(), 1u);
    // The count check has already recorded a failure, so an empty value is returned instead of
    // indexing an empty vector.
    return form.Properties.empty() ? TFormValue{} : form.Properties[0].Value;
}

// levels objects, one inside the other, each head on its own line.
std::string NestedFormObjects(int levels, const std::string& innermost = "") {
    std::string text;
    // Writes all heads first, then all "end" lines. For example, levels 2 gives "object O1:
    // TPanel\nobject O2: TPanel\nend\nend\n", and innermost lands inside the deepest object on
    // line levels + 1.
    for (int i = 1; i <= levels; ++i) text += "object O" + std::to_string(i) + ": TPanel\n";
    text += innermost;
    for (int i = 0; i < levels; ++i) text += "end\n";
    return text;
}

// A form whose property P holds a list of count empty strings, one a line (the k-th on line 2 + k).
std::string FormWithListItems(std::size_t count) {
    std::string text = "object A: TA\n  P = (\n";
    for (std::size_t i = 0; i < count; ++i) text += "''\n";
    return text + ")\nend\n";
}

std::string FormWithChildren(int count) {
    std::string text = "object A: TA\n";
    for (int i = 1; i <= count; ++i) text += "  object C" + std::to_string(i) + ": TLabel end\n";
    return text + "end\n";
}

std::string FormWithProperties(int count) {
    std::string text = "object A: TA\n";
    // Uses "P=1" with no spaces and repeats the name every time. The bounds test expects all of
    // them as separate entries, so duplicates are kept, and property i (counting from 1) is on
    // line i + 1.
    for (int i = 0; i < count; ++i) text += "P=1\n";
    return text + "end\n";
}

// The value builders set only the field of their kind and leave the rest default.
// ValuesOfEveryKind compares every field, so the reader must also leave the unused fields default.
TFormValue FormInt(std::int64_t n) {
    TFormValue v;
    v.Kind = TFormValue::fvInteger;
    v.Integer = n;
    return v;
}
TFormValue FormFloat(double x) {
    TFormValue v;
    v.Kind = TFormValue::fvFloat;
    v.Float = x;
    return v;
}
TFormValue FormText(TFormValue::TKind kind, std::string text) {
    TFormValue v;
    v.Kind = kind;
    v.Text = std::move(text);
    return v;
}
TFormValue FormItems(TFormValue::TKind kind, std::vector<std::string> items) {
    TFormValue v;
    v.Kind = kind;
    v.Items = std::move(items);
    return v;
}
TFormValue FormBytes(std::vector<std::uint8_t> bytes) {
    TFormValue v;
    v.Kind = TFormValue::fvBinary;
    v.Bytes = std::move(bytes);
    return v;
}

} // namespace

TEST(FormFile, ReadsAFormWithNestedComponents) {
    const TFormObject form = ReadDialogForm(R"(object Form1: TForm1
  Left = 200
  Caption = 'Schriftfeld f'#252'r Zeichnung'
  Font.Style = [fsBold, fsItalic]
  OnCreate = FormCreate
  object Label1: TLabel
    Caption = 'Titel:'
  end
  object Panel1: TPanel
    object ListBox1: TListBox
      Items.Strings = (
        'eins'
        'zwei')
    end
  end
  object Memo1: TMemo
    Lines.Strings = (
      'a very long line that the designer split '
      + 'with a plus')
  end
end
)");
    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ(form.ClassName, "TForm1");
    EXPECT_EQ(form.Flavour, TFormObject::foObject);
    EXPECT_EQ(form.Line, 1);
    ASSERT_EQ(form.Properties.size(), 4u);
    EXPECT_EQ(form.Properties[0].Name, "Left");
    EXPECT_EQ(form.Properties[0].Value.Integer, 200);
    // #252 adds its byte directly between the two quoted parts.
    EXPECT_EQ(form.Properties[1].Value.Text, "Schriftfeld f\xFCr Zeichnung");
    EXPECT_EQ(form.Properties[2].Name, "Font.Style");
    EXPECT_EQ(form.Properties[2].Value.Items, (std::vector<std::string>{"fsBold", "fsItalic"}));
    // An event handler name is kept as a plain identifier; nothing is resolved here.
    EXPECT_EQ(form.Properties[3].Value.Kind, TFormValue::fvIdent);
    EXPECT_EQ(form.Properties[3].Value.Text, "FormCreate");
    EXPECT_EQ(form.Properties[3].Line, 5);

    // Children keep their file order, and ListBox1 belongs to Panel1, not to the form.
    ASSERT_EQ(form.Children.size(), 3u);
    EXPECT_EQ(form.Children[0].Name, "Label1");
    EXPECT_EQ(form.Children[0].Line, 6);
    const TFormObject& panel = form.Children[1];
    EXPECT_EQ(panel.ClassName, "TPanel");
    EXPECT_TRUE(panel.Properties.empty());
    ASSERT_EQ(panel.Children.size(), 1u);
    EXPECT_EQ(panel.Children[0].Name, "ListBox1");
    EXPECT_EQ(panel.Children[0].Line, 10);
    ASSERT_EQ(panel.Children[0].Properties.size(), 1u);
    EXPECT_EQ(panel.Children[0].Properties[0].Name, "Items.Strings");
    EXPECT_EQ(panel.Children[0].Properties[0].Value.Items, (std::vector<std::string>{"eins", "zwei"}));
    // The '+' joins the pieces with no separator, so the trailing space of the first piece is what
    // keeps the words apart.
    EXPECT_EQ(form.Children[2].Properties[0].Value.Items,
              (std::vector<std::string>{"a very long line that the designer split with a plus"}));
}

TEST(FormFile, ValuesOfEveryKind) {
    struct TCase {
        std::string Text;
        TFormValue Expected;
    };
    using V = TFormValue;
    // Integers are 32-bit: "0007" is decimal 7, and hex with $ wraps as two's complement, so
    // $FFFFFFFF is -1. Leading zeros may exceed eight hex digits ($000000001 is 1) as long as the
    // value fits. -2147483647 - 1 is written so because 2147483648 is no int literal. In the
    // binary cases, whitespace and line breaks may split a byte, so "f\nF" is 0xFF.
    const std::vector<TCase> cases = {
        {"200", FormInt(200)},
        {"-12", FormInt(-12)},
        {"+7", FormInt(7)},
        {"0007", FormInt(7)},
        {"2147483647", FormInt(2147483647)},
        {"-2147483648", FormInt(-2147483647 - 1)},
        {"$1F", FormInt(31)},
        {"$00ff8000", FormInt(0xFF8000)},
        {"$FFFFFFFF", FormInt(-1)},
        {"$80000000", FormInt(-2147483647 - 1)},
        {"$000000001", FormInt(1)},
        {"1.5", FormFloat(1.5)},
        {"-2.5E3", FormFloat(-2500.0)},
        {"1e3", FormFloat(1000.0)},
        {"+0.000125", FormFloat(0.000125)},
        {"4.5e-2", FormFloat(0.045)},
        {"'abc'", FormText(V::fvString, "abc")},
        {"''", FormText(V::fvString, "")},
        {"'it''s'", FormText(V::fvString, "it's")},
        {"''''", FormText(V::fvString, "'")},
        {"'a'#13#10'b'", FormText(V::fvString, "a\r\nb")},
        {"#65#$42'c'#0", FormText(V::fvString, std::string("ABc\0", 4))},
        {"'f'#252'r'#128", FormText(V::fvString, "f\xFCr\x80")},
        {"'a' +\n    'b'", FormText(V::fvString, "ab")},
        {"'a'+#33 + 'b'", FormText(V::fvString, "a!b")},
        {"'  { // not a comment }'", FormText(V::fvString, "  { // not a comment }")},
        {"alClient", FormText(V::fvIdent, "alClient")},
        {"True", FormText(V::fvIdent, "True")},
        {"Form2.Button1", FormText(V::fvIdent, "Form2.Button1")},
        {"[fsBold, fsItalic]", FormItems(V::fvSet, {"fsBold", "fsItalic"})},
        {"[]", FormItems(V::fvSet, {})},
        {"[ a ,b\n ]", FormItems(V::fvSet, {"a", "b"})},
        {"(\n  'eins'\n  'zwei')", FormItems(V::fvList, {"eins", "zwei"})},
        {"()", FormItems(V::fvList, {})},
        {"('a' + 'b' 'c''d' #9)", FormItems(V::fvList, {"ab", "c'd", "\t"})},
        {"{0A1B}", FormBytes({0x0A, 0x1B})},
        {"{\n  0a 1B\n  f\nF}", FormBytes({0x0A, 0x1B, 0xFF})},
        {"{}", FormBytes({})},
    };
    // Every field is compared, not just the one of the expected kind. This catches a reader that
    // leaves a stale Integer or Text behind.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const TFormValue v = ReadFormValue(c.Text);
        EXPECT_EQ(v.Kind, c.Expected.Kind);
        EXPECT_EQ(v.Integer, c.Expected.Integer);
        EXPECT_EQ(v.Float, c.Expected.Float);
        EXPECT_EQ(v.Text, c.Expected.Text);
        EXPECT_EQ(v.Items, c.Expected.Items);
        EXPECT_EQ(v.Bytes, c.Expected.Bytes);
    }
}

// Keywords are matched case-insensitively here (INHERITED, Object, End, END, Item). A collection
// item ends with "end", and the closing '>' may follow it directly.
TEST(FormFile, KeywordsFlavoursAndCollections) {
    const TFormObject form = ReadDialogForm(R"(INHERITED Dialog2: TDialog2
  inline Kopf1: TKopf
    Header.Sections = <
      item
        Text = 'Nr.'
        Width = 40
      end
      Item
        Columns = <
          item
            Width = 5
          END>
      end>
    Empty = <>
  End
  Object Ok: TButton end
  Caption = 'after the children'
end)");
    EXPECT_EQ(form.Flavour, TFormObject::foInherited);
    EXPECT_EQ(form.ClassName, "TDialog2");
    ASSERT_EQ(form.Children.size(), 2u);
    const TFormObject& kopf = form.Children[0];
    EXPECT_EQ(kopf.Flavour, TFormObject::foInline);
    EXPECT_EQ(form.Children[1].Flavour, TFormObject::foObject);
    EXPECT_EQ(form.Children[1].Line, 16);
    ASSERT_EQ(kopf.Properties.size(), 2u);
    const TFormValue& sections = kopf.Properties[0].Value;
    EXPECT_EQ(sections.Kind, TFormValue::fvCollection);
    ASSERT_EQ(sections.Collection.size(), 2u);
    ASSERT_EQ(sections.Collection[0].size(), 2u);
    EXPECT_EQ(sections.Collection[0][0].Name, "Text");
    EXPECT_EQ(sections.Collection[0][0].Value.Text, "Nr.");
    EXPECT_EQ(sections.Collection[0][0].Line, 5);
    EXPECT_EQ(sections.Collection[0][1].Value.Integer, 40);
    ASSERT_EQ(sections.Collection[1].size(), 1u);
    // The second item holds one property, Columns, which is itself a collection nested one level
    // deeper.
    const TFormValue& columns = sections.Collection[1][0].Value;
    ASSERT_EQ(columns.Collection.size(), 1u);
    EXPECT_EQ(columns.Collection[0][0].Value.Integer, 5);
    EXPECT_EQ(kopf.Properties[1].Value.Kind, TFormValue::fvCollection);
    EXPECT_TRUE(kopf.Properties[1].Value.Collection.empty());
    // A property after the children still belongs to the object.
    ASSERT_EQ(form.Properties.size(), 1u);
    EXPECT_EQ(form.Properties[0].Value.Text, "after the children");
}

TEST(FormFile, EncodingsAndLineEnds) {
    // UTF-8 (with or without byte order mark): string text becomes Windows-1252 bytes,
    // character codes stay bytes.
    const TFormObject utf8 = ReadDialogForm("\xEF\xBB\xBFobject Form1: TForm1\r\n"
                                            "  Caption = 'Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC'#252\r\n"
                                            "  Hint = 'Stra\xC3\x9F" "e'\r\n"
                                            "end\r\n");
    ASSERT_EQ(utf8.Properties.size(), 2u);
    EXPECT_EQ(utf8.Properties[0].Value.Text, "Gr\xF6\xDF" "e \x80\xFC");
    EXPECT_EQ(utf8.Properties[1].Value.Text, "Stra\xDF" "e");
    EXPECT_EQ(utf8.Properties[1].Line, 3);
    // No byte order mark here, yet valid UTF-8 is still converted to its Windows-1252 byte.
    EXPECT_EQ(ReadDialogForm("object A: TA\n  P = '\xC3\xBC'\nend").Properties[0].Value.Text, "\xFC");
    // Bytes that are not UTF-8 are Windows-1252 already.
    EXPECT_EQ(ReadDialogForm("object A: TA\n  P = 'f\xFCr \x80'\nend").Properties[0].Value.Text, "f\xFCr \x80");
    // CRLF: the CR belongs to no value, lines count as with LF.
    const TFormObject crlf = ReadDialogForm("object A: TA\r\n\r\n  P = ('x'\r\n  'y')\r\n  Q = Ident\r\nend\r\n");
    EXPECT_EQ(crlf.Properties[0].Value.Items, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(crlf.Properties[1].Value.Text, "Ident");
    EXPECT_EQ(crlf.Properties[1].Line, 5);
    EXPECT_EQ(DialogFormError("object A: TA\r\n  P = 'x\r\nend\r\n"),
              "Form file dialog.txt, line 2: Unterminated string");
}

// Each bound is read at exactly its limit; the matching one-over cases are in ErrorsNameTheLine.
TEST(FormFile, BoundsAtTheirLimitRead) {
    EXPECT_EQ(ReadDialogForm(NestedFormObjects(32)).Children.size(), 1u);
    EXPECT_EQ(ReadDialogForm(FormWithChildren(kFormFileMaxObjects - 1)).Children.size(), 9999u);
    EXPECT_EQ(ReadDialogForm(FormWithProperties(kFormFileMaxProperties)).Properties.size(), 100000u);
    // kFormFileMaxString characters between quotes read, while one more byte from #65 or a '+'
    // join fails.
    EXPECT_EQ(ReadFormValue("'" + std::string(kFormFileMaxString, 'x') + "'")
                  .Text.size(),
              1048576u);
    const TFormObject list = ReadDialogForm(FormWithListItems(kFormFileMaxItems));
    EXPECT_EQ(list.Properties[0].Value.Items.size(), 100000u);
    // A collection is a level: items in the 31st object sit on level 32.
    EXPECT_NO_THROW(ReadDialogForm(NestedFormObjects(31, "P = <item end>\n")));
    // Spaces after the final "end" fill the file up to exactly kFormFileMaxSize, and such trailing
    // whitespace is accepted.
    std::string padded = "object A: TA\nend\n";
    padded.resize(kFormFileMaxSize, ' ');
    EXPECT_EQ(ReadDialogForm(padded).Name, "A");
}

TEST(FormFile, ErrorsNameTheLine) {
    struct TCase {
        std::string Text;
        std::string Message;
    };
    const std::string head = "object A: TA\n";
    std::string tooLarge = head + "end\n";
    tooLarge.resize(kFormFileMaxSize + 1, ' ');
    std::string manyMembers;
    // Together with the leading "a" this gives kFormFileMaxItems + 1 members, one over the bound.
    for (std::size_t i = 0; i < kFormFileMaxItems; ++i) manyMembers += ",a";
    const std::vector<TCase> cases = {
        {"", "line 1: 'object' expected"},
        {"\n\n  Left = 1", "line 3: 'object' expected"},
        {"object A: TA\n  Left = 1\n\n", "line 2: 'end' expected"},
        {"object A: TA\n  object B: TB\n  end\n", "line 3: 'end' expected"},
        {"object : TA\nend", "line 1: Object name expected"},
        {"object A.B: TA\nend", "line 1: Object name expected"},
        {"object A TA\nend", "line 1: ':' expected"},
        {"object A:\n  Left = 1\nend", "line 1: Class name expected"},
        {"object A: 'TA'\nend", "line 1: Class name expected"},
        {head + "  Left 1\nend", "line 2: '=' expected"},
        {head + "  Left\n  = 1\nend", "line 2: '=' expected"},
        {head + "  'Left' = 1\nend", "line 2: Identifier expected"},
        {head + "  Left =\nend", "line 2: Value expected"},
        {head + "  Left = ]\nend", "line 2: Invalid value"},
        {head + "  Left = -$10\nend", "line 2: Invalid value"},
        {head + "  Caption = 'abc\nend", "line 2: Unterminated string"},
        {head + "  Caption = 'abc", "line 2: Unterminated string"},
        {head + "  Caption = 'a'#256\nend", "line 2: Character code out of range"},
        {head + "  Caption = #$100\nend", "line 2: Character code out of range"},
        {head + "  Caption = #99999999999999999999\nend", "line 2: Character code out of range"},
        {head + "  Caption = 'a'#\nend", "line 2: Invalid character code"},
        {head + "  Caption = 'a' +\n  5\nend", "line 3: String expected"},
        {head + "  Caption = 'a' +\n", "line 2: String expected"},
        {head + "  Left = 2147483648\nend", "line 2: Integer out of range"},
        {head + "  Left = -2147483649\nend", "line 2: Integer out of range"},
        {head + "  Left = 99999999999999999999999\nend", "line 2: Integer out of range"},
        {head + "  Left = $100000000\nend", "line 2: Integer out of range"},
        {head + "  Scale = 1e400\nend", "line 2: Number out of range"},
        {head + "  Left = 12abc\nend", "line 2: Invalid number"},
        {head + "  Left = 1.\nend", "line 2: Invalid number"},
        {head + "  Left = 1.5.2\nend", "line 2: Invalid number"},
        {head + "  Color = $\nend", "line 2: Invalid number"},
        {head + "  Style = [a b]\nend", "line 2: ']' expected"},
        {head + "  Style = [a,\n  ]\nend", "line 3: Identifier expected"},
        {head + "  Style = [a, 1]\nend", "line 2: Identifier expected"},
        {head + "  Items = ('a'\n  5)\nend", "line 3: String expected"},
        {head + "  Items = ('a'\n", "line 2: ')' expected"},
        {head + "  Data = {0A1}\nend", "line 2: Invalid binary data"},
        {head + "  Data = {\n  0A\n  0G}\nend", "line 4: Invalid binary data"},
        {head + "  Data = {\n  0A1B\n", "line 2: Invalid binary data"},
        {head + "  Cols = <\n  Width = 1>\nend", "line 3: 'item' expected"},
        {head + "  Cols = <item\n  Width = 1\n", "line 3: 'end' expected"},
        {head + "  Cols = <item end\n", "line 2: '>' expected"},
        {head + "end\nobject B: TB\nend\n", "line 3: Text after the end of the form"},
        {head + "end\n  x", "line 3: Text after the end of the form"},
        {NestedFormObjects(33), "line 33: Too deeply nested"},
        {NestedFormObjects(32, "P = <item end>\n"), "line 33: Too deeply nested"},
        {FormWithChildren(kFormFileMaxObjects), "line 10001: Too many components"},
        {FormWithProperties(kFormFileMaxProperties + 1), "line 100002: Too many properties"},
        {head + "  P = '" + std::string(kFormFileMaxString, 'x') + "'#65\nend", "line 2: String too long"},
        {head + "  P = '" + std::string(kFormFileMaxString - 1, 'x') + "' +\n  'ab'\nend",
         "line 3: String too long"},
        {FormWithListItems(kFormFileMaxItems + 1), "line 100003: Too many items"},
        {head + "  P = [a" + manyMembers + "]\nend", "line 2: Too many items"},
        {tooLarge, "line 1: Form file too large"},
        // A byte order mark declares UTF-8; without one, such bytes are Windows-1252.
        {"\xEF\xBB\xBFobject A: TA\n  P = 'ok'\n  Q = 'f\xFCr'\nend", "line 3: Invalid UTF-8 text"},
        {"\xEF\xBB\xBFobject A: TA\n  P = '\xC3'", "line 2: Invalid UTF-8 text"},
        {head + "  P = '\xCE\xA9'\nend", "line 2: Character without a Windows-1252 code"},
        {head + "  P = '\xF0\x9F\x98\x80'\nend", "line 2: Character without a Windows-1252 code"},
        {head + "  P = 1\n  \xC3\xBC = 2\nend", "line 3: Identifier expected"},
    };
    // The trace is cut to 80 characters because some texts are megabytes long.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text.substr(0, 80));
        EXPECT_EQ(DialogFormError(c.Text), "Form file dialog.txt, " + c.Message);
    }
}

// Folders are stripped with either '/' or '\\' as separator, and e.Line carries the bare line
// number. FormFileMessage builds the same text for faults found after reading.
TEST(FormFile, MessagesNameTheFileWithoutFolders) {
    try {
        ReadFormFile("object A: TA\n  Left = ]\nend", "/home/anna/makros/schriftfeld.txt");
        FAIL() << "no error";
    } catch (const EFormFileError& e) {
        EXPECT_STREQ(e.what(), "Form file schriftfeld.txt, line 2: Invalid value");
        EXPECT_EQ(e.Line, 2);
    }
    EXPECT_EQ(FormFileMessage("C:\\Makros\\Form1.txt", 7, "Unknown class TFoo"),
              "Form file Form1.txt, line 7: Unknown class TFoo");
    EXPECT_EQ(FormFileMessage("plain.txt", 1, "x"), "Form file plain.txt, line 1: x");
}

TEST(FormFile, CanonicalTextReadsBackToTheSameTree) {
    TFormObject form;
    form.Name = "Form1";
    form.ClassName = "TForm1";
    form.Flavour = TFormObject::foInherited;
    auto add = [](std::vector<TFormProperty>& to, std::string name, TFormValue value) {
        to.push_back({std::move(name), std::move(value), 0});
    };
    // The smallest 32-bit integer has to be written in a form that reads back in range.
    add(form.Properties, "Left", FormInt(-2147483647 - 1));
    // The quotes, CR, LF and high and control bytes make the writer choose between quoted text and
    // #codes.
    add(form.Properties, "Caption", FormText(TFormValue::fvString, "Gr\xF6\xDF" "e 'x'\r\n\x80\x81\x7F"));
    add(form.Properties, "Scale", FormFloat(0.1));
    add(form.Properties, "Whole", FormFloat(-3.0));
    // 1e300 and -3.0 check that floats keep their value and stay floats when written and read
    // again.
    add(form.Properties, "Huge", FormFloat(1e300));
    add(form.Properties, "Font.Style", FormItems(TFormValue::fvSet, {"fsBold", "fsItalic"}));
    add(form.Properties, "Items.Strings", FormItems(TFormValue::fvList, {"", "eins", std::string(150, 'z')}));
    add(form.Properties, "Empty", FormItems(TFormValue::fvList, {}));
    std::vector<std::uint8_t> bytes(70);
    // i * 37 is cut to a byte, so the values vary: i = 7 gives 259, stored as 3.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37);
    add(form.Properties, "Picture.Data", FormBytes(bytes));
    std::string every;
    // All 256 byte values, including 0, run from 255 down to 0 in one string.
    for (int b = 255; b >= 0; --b) every += static_cast<char>(b);
    add(form.Properties, "Every", FormText(TFormValue::fvString, every));
    TFormValue sections;
    sections.Kind = TFormValue::fvCollection;
    // Only the first item gets properties, so the second item stays empty and must survive as
    // "item end".
    sections.Collection.resize(2);
    add(sections.Collection[0], "Width", FormInt(40));
    add(sections.Collection[0], "Text", FormText(TFormValue::fvString, "Nr."));
    add(form.Properties, "Sections", sections);
    TFormObject child;
    child.Name = "Kopf";
    child.ClassName = "TKopf";
    child.Flavour = TFormObject::foInline;
    add(child.Properties, "OnClick", FormText(TFormValue::fvIdent, "KopfClick"));
    child.Children.push_back({"Leer", "TPanel", TFormObject::foObject, 0, {}, {}});
    form.Children.push_back(child);

    const std::string text = WriteFormFile(form);
    const TFormObject back = ReadDialogForm(text);
    EXPECT_TRUE(SameFormTree(form, back)) << text;
    // Writing the read tree again gives the same text, so the writer's output is stable under a
    // round trip.
    EXPECT_EQ(WriteFormFile(back), text);

    // The comparison sees a change deep inside a collection.
    TFormObject changed = back;
    // Properties.back() is Sections, and [0][1] is its Text "Nr.". Dropping the dot must make the
    // trees differ.
    changed.Properties.back().Value.Collection[0][1].Value.Text = "Nr";
    EXPECT_FALSE(SameFormTree(back, changed));
}

// The source packs several properties on one line and splits nothing. The expected output puts one
// property per line with two spaces per level and merges the joined strings. It writes text bytes
// as UTF-8 but keeps CR and LF as #13#10, and keeps 1.0 with its fraction. List items and binary
// data go on their own lines, in upper-case hex.
TEST(FormFile, CanonicalTextLayout) {
    const std::string source = "object Form1: TForm1\n"
                               "Caption='F'#252'r'#13#10'x' + 'y'  Scale = 1.0\n"
                               "Items.Strings = ('a' 'b')\n"
                               "Data = { 0a  1b }\n"
                               "Cols = < item Width = 5 end item end >\n"
                               "object Button1: TButton Default = True end\n"
                               "end";
    EXPECT_EQ(WriteFormFile(ReadDialogForm(source)), "object Form1: TForm1\n"
                                                     "  Caption = 'F\xC3\xBCr'#13#10'xy'\n"
                                                     "  Scale = 1.0\n"
                                                     "  Items.Strings = (\n"
                                                     "    'a'\n"
                                                     "    'b')\n"
                                                     "  Data = {\n"
                                                     "    0A1B}\n"
                                                     "  Cols = <\n"
                                                     "    item\n"
                                                     "      Width = 5\n"
                                                     "    end\n"
                                                     "    item\n"
                                                     "    end>\n"
                                                     "  object Button1: TButton\n"
                                                     "    Default = True\n"
                                                     "  end\n"
                                                     "end\n");
}
