/*
 * These tests drive the runtime's native routines by name through CallNative, passing script
 * objects as integer ids that the object table resolves. Each test creates its string lists with
 * TSTRINGLIST.CREATE and frees them with TOBJECT.FREE, so the count of adopted objects ends where
 * it began. The tests cover list editing and index errors, sorted lists with their duplicate
 * modes, text and comma text, name=value lines, attached objects, files, component ownership and
 * the registered classes and constants. A last test checks AnsiSameText against AnsiCompareText
 * for every pair of non-zero bytes.
 */
#include "RtlTestCall.h"

#include "script/RtlObjects.h"
#include "script/RtlStrings.h"
#include "script/RtlText.h"
#include "script/ScriptErrors.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// A new TStringList as a script gets it.
std::int32_t NewList() {
    // CREATE has no self; the new list comes back as an object reference whose IntField is its id.
    const TScriptValue list = CallNative("TSTRINGLIST.CREATE", {}).Result;
    EXPECT_TRUE(list.IsEmpty());
    // The id must be nonzero, since 0 stands for nil: Free(0) does nothing and methods called on 0
    // fail.
    EXPECT_NE(list.IntField(), 0);
    return list.IntField();
}

// Reads Count once, then Strings[i] for each index, giving the list's contents in order.
std::vector<std::string> Items(std::int32_t list) {
    std::vector<std::string> items;
    const std::int32_t count = CallNative("TSTRINGS.COUNT", {}, list).Result.AsInt();
    for (std::int32_t i = 0; i < count; ++i)
        items.push_back(CallNative("TSTRINGS.STRINGS", {Int(i)}, list).Result.AsString());
    return items;
}

// Freeing goes through the native routine, so the object table forgets the id exactly as it would
// for a script.
void Free(std::int32_t object) {
    CallNative("TOBJECT.FREE", {}, object);
}

} // namespace

TEST(RtlStrings, AddReturnsIndexAndStringsReadAndWrite) {
    const std::int32_t list = NewList();
    EXPECT_EQ(CallNative("TSTRINGS.ADD", {Str("one")}, list).Result.AsInt(), 0);
    EXPECT_EQ(CallNative("TSTRINGS.ADD", {Str("two")}, list).Result.AsInt(), 1);
    CallNative("TSTRINGS.APPEND", {Str("three")}, list);
    CallNative("TSTRINGS.INSERT", {Int(0), Str("zero")}, list);
    // Trace: the two adds return 0 and 1, Append adds "three", and Insert at 0 gives
    // zero,one,two,three before index 2 is overwritten.
    CallNative("TSTRINGS.STRINGS_VET", {Int(2), Str("TWO")}, list);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"zero", "one", "TWO", "three"}));
    // Deleting index 1 gives zero,TWO,three; exchanging 0 and 2 then gives three,TWO,zero.
    CallNative("TSTRINGS.DELETE", {Int(1)}, list);
    CallNative("TSTRINGS.EXCHANGE", {Int(0), Int(2)}, list);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"three", "TWO", "zero"}));
    // Moving the item at 0 to index 2 takes out "three" and reinserts it at the end.
    CallNative("TSTRINGS.MOVE", {Int(0), Int(2)}, list);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"TWO", "zero", "three"}));
    EXPECT_EQ(CallNative("TSTRINGS.INDEXOF", {Str("two")}, list).Result.AsInt(), 0); // case-insensitive
    EXPECT_EQ(CallNative("TSTRINGS.INDEXOF", {Str("four")}, list).Result.AsInt(), -1);
    CallNative("TSTRINGS.CLEAR", {}, list);
    EXPECT_EQ(CallNative("TSTRINGS.COUNT", {}, list).Result.AsInt(), 0);
    Free(list);
}

TEST(RtlStrings, IndexErrors) {
    // The list holds one item, so 0 is the only valid index for reading, deleting or exchanging.
    const std::int32_t list = NewList();
    CallNative("TSTRINGS.ADD", {Str("a")}, list);
    const struct {
        const char* Name;
        std::vector<TScriptValue> Args;
        const char* Error;
    } cases[] = {
        {"TSTRINGS.STRINGS", {Int(1)}, "List index out of bounds (1)"},
        {"TSTRINGS.STRINGS", {Int(-1)}, "List index out of bounds (-1)"},
        {"TSTRINGS.STRINGS_VET", {Int(5), Str("x")}, "List index out of bounds (5)"},
        {"TSTRINGS.DELETE", {Int(1)}, "List index out of bounds (1)"},
        {"TSTRINGS.INSERT", {Int(2), Str("x")}, "List index out of bounds (2)"},
        {"TSTRINGS.EXCHANGE", {Int(0), Int(3)}, "List index out of bounds (3)"},
        {"TSTRINGS.OBJECTS", {Int(7)}, "List index out of bounds (7)"},
        {"TSTRINGS.NAMES", {Int(1)}, "List index out of bounds (1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The arguments come as a vector, so the call is built by hand: find the routine by name,
        // copy the arguments into the fixed array, and leave unused slots default.
        const std::string error = ErrorOf([&] {
            TScriptRuntime& rt = TScriptRuntime::Instance();
            const TFunListItem& item = rt.Native(*rt.FindNative(c.Name));
            TArgumentArray args{};
            for (std::size_t i = 0; i < c.Args.size(); ++i)
                args[i] = c.Args[i];
            TScriptValue result;
            // The call binds the list id as self, the routine's short name, the arguments and a
            // slot for the result.
            TNativeCall call{list, item.ShortName, args, result};
            item.Routine(call);
        });
        EXPECT_EQ(error, c.Error);
    }
    // None of the failing calls changed the list.
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a"}));
    Free(list);
}

// Trace for dupIgnore: "b" goes to 0, "a" to 0 ahead of it, "c" to 2, and "B" matches "b"
// regardless of case, so it is dropped and Add returns the existing index 1.
TEST(RtlStrings, SortedListsAndDuplicates) {
    const struct {
        std::int32_t Duplicates;
        std::vector<std::string> Adds;
        std::vector<std::string> Expected;
        std::vector<std::int32_t> Indexes;
        const char* Error;
    } cases[] = {
        {dupIgnore, {"b", "a", "c", "B"}, {"a", "b", "c"}, {0, 0, 2, 1}, ""},
        {dupAccept, {"b", "a", "b"}, {"a", "b", "b"}, {0, 0, 1}, ""},
        {dupError, {"b", "a", "B"}, {"a", "b"}, {0, 0}, "String list does not allow duplicates"},
        {dupIgnore,
         {"\xE4pfel", "Zebra", "Apfel", "apfel"},
         {"Apfel", "\xE4pfel", "Zebra"},
         {0, 1, 0, 0},
         ""},
    };
    for (const auto& c : cases) {
        const std::int32_t list = NewList();
        // Sorted is set before any add, so each Add inserts at its sorted place and returns that
        // index.
        CallNative("TSTRINGLIST.SORTED_SET", {TScriptValue::FromBool(true)}, list);
        CallNative("TSTRINGLIST.DUPLICATES_SET", {Int(c.Duplicates)}, list);
        std::vector<std::int32_t> indexes;
        // ErrorOf wraps the whole loop, so for dupError the throw on "B" ends it and indexes keeps
        // only the first two results.
        const std::string error = ErrorOf([&] {
            for (const std::string& s : c.Adds)
                indexes.push_back(CallNative("TSTRINGS.ADD", {Str(s)}, list).Result.AsInt());
        });
        EXPECT_EQ(error, c.Error);
        EXPECT_EQ(indexes, c.Indexes);
        EXPECT_EQ(Items(list), c.Expected);
        Free(list);
    }
}

// Text is split at CRLF and then sorted. Setting Sorted afterwards switches on binary lookup and
// blocks positional edits.
TEST(RtlStrings, SortFindAndSortedRestrictions) {
    const std::int32_t list = NewList();
    CallNative("TSTRINGS.TEXT_SET", {Str("pear\r\napple\r\nfig")}, list);
    CallNative("TSTRINGLIST.SORT", {}, list);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"apple", "fig", "pear"}));
    CallNative("TSTRINGLIST.SORTED_SET", {TScriptValue::FromBool(true)}, list);
    EXPECT_TRUE(CallNative("TSTRINGLIST.SORTED", {}, list).Result.AsBool());

    const struct {
        const char* Text;
        bool Found;
        std::int32_t Index;
    } finds[] = {{"FIG", true, 1}, {"banana", false, 1}, {"a", false, 0}, {"zucchini", false, 3}};
    for (const auto& f : finds) {
        SCOPED_TRACE(f.Text);
        // The second argument is a var parameter seeded with -5, so reading Args[1] afterwards
        // shows that Find overwrote it. When nothing matches it holds the insertion point: 1 for
        // "banana", 0 for "a", and 3, the count, for "zucchini".
        const TRtlCall call = CallNative("TSTRINGLIST.FIND", {Str(f.Text), Int(-5)}, list);
        EXPECT_EQ(call.Result.AsBool(), f.Found);
        EXPECT_EQ(call.Args[1].AsInt(), f.Index);
    }
    // Lookup ignores case, as with "FIG" in Find.
    EXPECT_EQ(CallNative("TSTRINGS.INDEXOF", {Str("PEAR")}, list).Result.AsInt(), 2);
    // A duplicate ignored by AddObject keeps the object it had.
    EXPECT_EQ(
        CallNative("TSTRINGS.ADDOBJECT", {Str("Fig"), TScriptValue::FromObject(list)}, list).Result.AsInt(),
        1);
    // 0 is nil: "Fig" matched "fig" and was ignored, so index 1 keeps the nil object it had.
    EXPECT_EQ(CallNative("TSTRINGS.OBJECTS", {Int(1)}, list).Result.IntField(), 0);
    EXPECT_EQ(
        CallNative("TSTRINGS.ADDOBJECT", {Str("kiwi"), TScriptValue::FromObject(list)}, list).Result.AsInt(),
        2);
    EXPECT_EQ(CallNative("TSTRINGS.OBJECTS", {Int(2)}, list).Result.IntField(), list);
    // Removing "kiwi" restores the three items for the final check.
    CallNative("TSTRINGS.DELETE", {Int(2)}, list);
    // On a sorted list, Insert, writing a string and Move each raise the same error.
    for (const char* name : {"TSTRINGS.INSERT", "TSTRINGS.STRINGS_VET", "TSTRINGS.MOVE"}) {
        SCOPED_TRACE(name);
        const std::string error = ErrorOf([&] {
            // Move takes two indexes, while the other two take an index and a string.
            if (std::string(name) == "TSTRINGS.MOVE")
                CallNative(name, {Int(0), Int(1)}, list);
            else
                CallNative(name, {Int(0), Str("x")}, list);
        });
        EXPECT_EQ(error, "Operation not allowed on sorted list");
    }
    // The rejected operations left the list unchanged.
    EXPECT_EQ(Items(list), (std::vector<std::string>{"apple", "fig", "pear"}));
    Free(list);
}

// Setting Text accepts LF, CR and CRLF as line ends, while reading Text ends every line with CRLF,
// so "d" comes back with a CRLF after it. Empty text gives no lines, and a lone CRLF gives one
// empty line.
TEST(RtlStrings, TextRoundTrips) {
    const struct {
        const char* Text;
        std::vector<std::string> Lines;
        const char* Back;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
        {"a\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d"}, "a\r\nb\r\nc\r\n\r\nd\r\n"},
        {"", {}, ""},
        {"\r\n", {""}, "\r\n"},
    };
    const std::int32_t list = NewList();
    // One list serves every row, so each TEXT_SET must replace the previous lines rather than add
    // to them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        CallNative("TSTRINGS.TEXT_SET", {Str(c.Text)}, list);
        EXPECT_EQ(Items(list), c.Lines);
        EXPECT_EQ(CallNative("TSTRINGS.TEXT", {}, list).Result.AsString(), c.Back);
    }
    Free(list);
}

// When reading comma text, spaces outside quotes also separate items ("a b,c" gives three items),
// quotes group, and a doubled quote inside quotes stands for one. Spaces around items are dropped,
// and a trailing comma adds an empty item. When written back, empty items appear as "".
TEST(RtlStrings, CommaText) {
    const struct {
        const char* Input;
        std::vector<std::string> Items;
        const char* Output;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}, "a,b,c"},
        {"\"a b\",c", {"a b", "c"}, "\"a b\",c"},
        {"a b,c", {"a", "b", "c"}, "a,b,c"},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}, "\"say \"\"hi\"\"\",x"},
        {"a,,b", {"a", "", "b"}, "a,\"\",b"},
        {"a,", {"a", ""}, "a,\"\""},
        {"  a , b ", {"a", "b"}, "a,b"},
        {"", {}, ""},
    };
    const std::int32_t list = NewList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input);
        CallNative("TSTRINGS.COMMATEXT_SET", {Str(c.Input)}, list);
        EXPECT_EQ(Items(list), c.Items);
        EXPECT_EQ(CallNative("TSTRINGS.COMMATEXT", {}, list).Result.AsString(), c.Output);
    }
    Free(list);
}

// Name is the part before the first '=', and a line without '=' has an empty name. Values looks a
// name up regardless of case and returns everything after the first '='.
TEST(RtlStrings, NamesAndValues) {
    const std::int32_t list = NewList();
    CallNative("TSTRINGS.TEXT_SET", {Str("Width=10\r\nplain\r\nHeight=20=x")}, list);
    EXPECT_EQ(CallNative("TSTRINGS.NAMES", {Int(0)}, list).Result.AsString(), "Width");
    EXPECT_EQ(CallNative("TSTRINGS.NAMES", {Int(1)}, list).Result.AsString(), "");
    EXPECT_EQ(CallNative("TSTRINGS.VALUES", {Str("height")}, list).Result.AsString(), "20=x");
    EXPECT_EQ(CallNative("TSTRINGS.VALUES", {Str("depth")}, list).Result.AsString(), "");
    EXPECT_EQ(CallNative("TSTRINGS.INDEXOFNAME", {Str("HEIGHT")}, list).Result.AsInt(), 2);
    // Writing a value rewrites the whole line with the spelling passed in, giving "width=15". An
    // unknown name is appended, and an empty value removes the line.
    CallNative("TSTRINGS.VALUES_VET", {Str("width"), Str("15")}, list);
    CallNative("TSTRINGS.VALUES_VET", {Str("Depth"), Str("5")}, list);
    CallNative("TSTRINGS.VALUES_VET", {Str("Height"), Str("")}, list);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"width=15", "plain", "Depth=5"}));
    Free(list);
}

TEST(RtlStrings, ObjectsAddStringsEqualsAssign) {
    const std::int32_t a = NewList();
    const std::int32_t b = NewList();
    // AddObject returns the new index, here 0, and ties list b to the string "x".
    EXPECT_EQ(CallNative("TSTRINGS.ADDOBJECT", {Str("x"), TScriptValue::FromObject(b)}, a).Result.AsInt(), 0);
    CallNative("TSTRINGS.ADD", {Str("y")}, a);
    EXPECT_EQ(CallNative("TSTRINGS.OBJECTS", {Int(0)}, a).Result.IntField(), b);
    EXPECT_EQ(CallNative("TSTRINGS.INDEXOFOBJECT", {TScriptValue::FromObject(b)}, a).Result.AsInt(), 0);
    CallNative("TSTRINGS.OBJECTS_VET", {Int(1), TScriptValue::FromObject(a)}, a);
    EXPECT_EQ(CallNative("TSTRINGS.INDEXOFOBJECT", {TScriptValue::FromObject(a)}, a).Result.AsInt(), 1);

    // Trace: b is still empty, so it differs from a. AddStrings then copies a's strings and their
    // objects into b, which makes Equals true and gives b's first object as b itself.
    EXPECT_FALSE(CallNative("TSTRINGS.EQUALS", {TScriptValue::FromObject(b)}, a).Result.AsBool());
    CallNative("TSTRINGS.ADDSTRINGS", {TScriptValue::FromObject(a)}, b);
    EXPECT_TRUE(CallNative("TSTRINGS.EQUALS", {TScriptValue::FromObject(b)}, a).Result.AsBool());
    EXPECT_EQ(CallNative("TSTRINGS.OBJECTS", {Int(0)}, b).Result.IntField(), b);
    // Changing only the case of b's second string is enough to make the lists differ.
    CallNative("TSTRINGS.STRINGS_VET", {Int(1), Str("Y")}, b);
    EXPECT_FALSE(
        CallNative("TSTRINGS.EQUALS", {TScriptValue::FromObject(b)}, a).Result.AsBool()); // case counts

    CallNative("TSTRINGS.TEXT_SET", {Str("only")}, b);
    // Assign replaces a's strings with b's, dropping the two that a had.
    CallNative("TPERSISTENT.ASSIGN", {TScriptValue::FromObject(b)}, a);
    EXPECT_EQ(Items(a), (std::vector<std::string>{"only"}));

    TScriptComponent component;
    // Assigning from an object of another class fails, and the message names both classes.
    EXPECT_EQ(ErrorOf([&] {
                  CallNative("TPERSISTENT.ASSIGN", {TScriptValue::FromObject(component.ScriptId())}, a);
              }),
              "Cannot assign a TCOMPONENT to a TSTRINGLIST");
    Free(a);
    Free(b);
}

// Creating a list adopts it into the object table and Free releases it. The freed id is then
// invalid for a second Free and for any method, and id 0 is invalid for methods while Free(0) is
// ignored.
TEST(RtlStrings, CreateAndFreeGoThroughTheObjectTable) {
    const std::size_t before = ScriptRtl::AdoptedCount();
    const std::int32_t list = NewList();
    EXPECT_EQ(ScriptRtl::AdoptedCount(), before + 1);
    EXPECT_EQ(CallNative("TOBJECT.CLASSNAME", {}, list).Result.AsString(), "TSTRINGLIST");
    EXPECT_TRUE(CallNative("TOBJECT.CLASSNAMEIS", {Str("TStringList")}, list).Result.AsBool());
    Free(list);
    EXPECT_EQ(ScriptRtl::AdoptedCount(), before);
    EXPECT_EQ(ErrorOf([&] { Free(list); }), "Invalid object reference");
    EXPECT_EQ(ErrorOf([&] { CallNative("TSTRINGS.ADD", {Str("x")}, list); }), "Invalid object reference");
    EXPECT_EQ(ErrorOf([&] { CallNative("TSTRINGS.COUNT", {}, 0); }), "Invalid object reference");
    EXPECT_EQ(ErrorOf([&] { Free(0); }), ""); // Free of nil does nothing

    // Whatever scripts leave behind is freed in one go.
    const std::int32_t left = NewList();
    // FreeAll releases every adopted object at once, including the list created just before, whose
    // id no longer resolves.
    ScriptRtl::FreeAll();
    EXPECT_EQ(ScriptRtl::AdoptedCount(), 0u);
    EXPECT_EQ(TScriptObjectTable::Instance().Find(left), nullptr);

    // A component built directly is registered in the table but not adopted. String-list calls on
    // it fail, Free refuses it, and it is still in the table afterwards.
    TScriptComponent component; // owned by the program, not by scripts
    EXPECT_NE(ErrorOf([&] { CallNative("TSTRINGS.ADD", {Str("x")}, component.ScriptId()); }), "");
    EXPECT_NE(ErrorOf([&] { Free(component.ScriptId()); }), "");
    EXPECT_NE(TScriptObjectTable::Instance().Find(component.ScriptId()), nullptr);
}

// Trace: SaveToFile writes each line followed by CRLF, with bytes written unchanged, and
// LoadFromFile reads the same two lines back. A failed load leaves the list as it was, and rfind
// with start 0 checks only that the message begins with the expected text.
TEST(RtlStrings, LoadAndSaveFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("lines.txt").toStdString();
    const std::int32_t list = NewList();
    CallNative("TSTRINGS.TEXT_SET", {Str("first\r\nM\xE4rz")}, list);
    CallNative("TSTRINGS.SAVETOFILE", {Str(path)}, list);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("first\r\nM\xE4rz\r\n"));
    file.close();

    const std::int32_t other = NewList();
    CallNative("TSTRINGS.LOADFROMFILE", {Str(path)}, other);
    EXPECT_EQ(Items(other), (std::vector<std::string>{"first", "M\xE4rz"}));

    const std::string missing = dir.filePath("missing.txt").toStdString();
    const std::string error = ErrorOf([&] { CallNative("TSTRINGS.LOADFROMFILE", {Str(missing)}, other); });
    EXPECT_EQ(error.rfind("Cannot open file \"" + missing + "\"", 0), 0u) << error;
    EXPECT_EQ(Items(other), (std::vector<std::string>{"first", "M\xE4rz"}));
    const std::string badDir = dir.filePath("no/such/dir/x.txt").toStdString();
    EXPECT_EQ(ErrorOf([&] {
                  CallNative("TSTRINGS.SAVETOFILE", {Str(badDir)}, list);
              }).rfind("Cannot create file", 0),
              0u);
    Free(list);
    Free(other);
}

// The owner and "other" live on the stack, while the child is adopted so that Free can reach it.
// Lookup by name ignores case, and setting the component index moves "other" to the front.
TEST(RtlStrings, Components) {
    TScriptComponent owner;
    const std::int32_t self = owner.ScriptId();
    auto child = std::make_unique<TScriptComponent>();
    TScriptComponent* childPtr = child.get();
    const std::int32_t childId = ScriptRtl::Adopt(std::move(child));
    TScriptComponent other;

    CallNative("TCOMPONENT.NAME_SET", {Str("Button1")}, childId);
    CallNative("TCOMPONENT.TAG_SET", {Int(7)}, childId);
    EXPECT_EQ(CallNative("TCOMPONENT.TAG", {}, childId).Result.AsInt(), 7);
    CallNative("TCOMPONENT.INSERTCOMPONENT", {TScriptValue::FromObject(childId)}, self);
    CallNative("TCOMPONENT.INSERTCOMPONENT", {TScriptValue::FromObject(other.ScriptId())}, self);
    EXPECT_EQ(CallNative("TCOMPONENT.COMPONENTCOUNT", {}, self).Result.AsInt(), 2);
    EXPECT_EQ(CallNative("TCOMPONENT.OWNER", {}, childId).Result.IntField(), self);
    EXPECT_EQ(CallNative("TCOMPONENT.FINDCOMPONENT", {Str("BUTTON1")}, self).Result.IntField(), childId);
    EXPECT_EQ(CallNative("TCOMPONENT.FINDCOMPONENT", {Str("Nothing")}, self).Result.IntField(), 0);
    EXPECT_EQ(CallNative("TCOMPONENT.COMPONENTS", {Int(1)}, self).Result.IntField(), other.ScriptId());
    EXPECT_EQ(CallNative("TCOMPONENT.COMPONENTINDEX", {}, other.ScriptId()).Result.AsInt(), 1);
    CallNative("TCOMPONENT.COMPONENTINDEX_SET", {Int(0)}, other.ScriptId());
    EXPECT_EQ(CallNative("TCOMPONENT.COMPONENTS", {Int(0)}, self).Result.IntField(), other.ScriptId());
    EXPECT_FALSE(CallNative("TCOMPONENT.HASPARENT", {}, self).Result.AsBool());
    EXPECT_EQ(CallNative("TCOMPONENT.GETPARENTCOMPONENT", {}, self).Result.IntField(), 0);

    // Names must be unique among an owner's components regardless of case, and a name may not
    // start with a digit.
    EXPECT_EQ(ErrorOf([&] { CallNative("TCOMPONENT.NAME_SET", {Str("button1")}, other.ScriptId()); }),
              "A component named button1 already exists");
    EXPECT_EQ(ErrorOf([&] { CallNative("TCOMPONENT.NAME_SET", {Str("1st")}, other.ScriptId()); }),
              "'1st' is not a valid component name");
    EXPECT_EQ(ErrorOf([&] { CallNative("TCOMPONENT.COMPONENTS", {Int(2)}, self); }),
              "List index out of bounds (2)");

    // RemoveComponent clears the owner of "other", and freeing the child then takes it out of the
    // owner's list, leaving none.
    CallNative("TCOMPONENT.REMOVECOMPONENT", {TScriptValue::FromObject(other.ScriptId())}, self);
    EXPECT_EQ(other.Owner(), nullptr);
    EXPECT_EQ(childPtr->Owner(), &owner);
    // Freeing a component releases it from its owner.
    Free(childId);
    EXPECT_EQ(owner.ComponentCount(), 0);
}

// Freeing an adopted owner also frees the adopted child, whose id disappears from the table, but
// it only detaches the component built here, clearing its owner.
TEST(RtlStrings, FreeingAnOwnerFreesWhatItOwns) {
    const std::int32_t ownerId = ScriptRtl::Adopt(std::make_unique<TScriptComponent>());
    const std::int32_t childId = ScriptRtl::Adopt(std::make_unique<TScriptComponent>());
    TScriptComponent hostChild;
    CallNative("TCOMPONENT.INSERTCOMPONENT", {TScriptValue::FromObject(childId)}, ownerId);
    CallNative("TCOMPONENT.INSERTCOMPONENT", {TScriptValue::FromObject(hostChild.ScriptId())}, ownerId);
    Free(ownerId);
    EXPECT_EQ(TScriptObjectTable::Instance().Find(childId), nullptr);
    EXPECT_EQ(hostChild.Owner(), nullptr);
}

TEST(RtlStrings, ClassesAndConstants) {
    TScriptRuntime& rt = TScriptRuntime::Instance();
    // Class names are looked up regardless of case and returned in upper case; TOBJECT is the root
    // and has no parent.
    EXPECT_EQ(rt.ParentClass("TStringList"), "TSTRINGS");
    EXPECT_EQ(rt.ParentClass("TSTRINGS"), "TPERSISTENT");
    EXPECT_EQ(rt.ParentClass("TCOMPONENT"), "TPERSISTENT");
    EXPECT_EQ(rt.ParentClass("TPERSISTENT"), "TOBJECT");
    EXPECT_EQ(rt.ParentClass("TOBJECT"), "");
    for (const auto& [name, value] : {std::pair{"dupIgnore", 0}, {"dupAccept", 1}, {"dupError", 2}}) {
        const auto index = rt.FindConst(name);
        ASSERT_TRUE(index) << name;
        EXPECT_EQ(rt.Const(*index).AsInt(), value);
    }
    // Read-only properties have no setter.
    for (const char* name : {"TSTRINGS.COUNT_SET", "TSTRINGS.NAMES_VET", "TCOMPONENT.OWNER_SET",
                             "TCOMPONENT.COMPONENTS_VET", "TCOMPONENT.COMPONENTCOUNT_SET"})
        EXPECT_FALSE(rt.FindNative(name)) << name;
    for (const char* name : {"TSTRINGS.TEXT_SET", "TSTRINGS.OBJECTS_VET", "TSTRINGLIST.SORTED_SET"})
        EXPECT_TRUE(rt.FindNative(name)) << name;
}

// Bytes 1 to 255 are compared alone and between a shared prefix and suffix. ASSERT stops at the
// first mismatch instead of reporting one failure for each of the 65025 pairs.
TEST(RtlText, AnsiSameTextAgreesWithAnsiCompareText) {
    // Every pair of characters, alone and after a common prefix: IndexOf
    // finds lines with AnsiSameText where it used AnsiCompareText before.
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            const std::string x(1, static_cast<char>(a));
            const std::string y(1, static_cast<char>(b));
            ASSERT_EQ(ScriptRtl::AnsiSameText(x, y), ScriptRtl::AnsiCompareText(x, y) == 0) << a << " " << b;
            ASSERT_EQ(ScriptRtl::AnsiSameText("ab" + x + "c", "ab" + y + "c"),
                      ScriptRtl::AnsiCompareText("ab" + x + "c", "ab" + y + "c") == 0)
                << a << " " << b;
        }
    }
    EXPECT_FALSE(ScriptRtl::AnsiSameText("abc", "abcd"));
    // The literal is split after \xDF because a hex escape would otherwise absorb the following
    // "e".
    EXPECT_TRUE(ScriptRtl::AnsiSameText("Stra\xDF" "e", "STRA\xDF" "E"));
}
