/*
 * Implements the script's string lists and components. TScriptStrings builds every list operation
 * (adding, moving, name=value lookup, line and comma text, loading and saving files) on the item
 * accessors Get, Put, GetObject, PutObject, InsertObject and Delete; TScriptStringList keeps those
 * items in a vector of a string value plus an integer object. A sorted list stays ordered by
 * AnsiCompareText, which lets Find binary-search it, so it refuses Put, InsertObject and Move.
 * Bulk changes run between BeginUpdate and EndUpdate, and EndUpdate is also called on an exception
 * so the nesting count stays balanced. TScriptComponent keeps an owner pointer and a list of child
 * pointers, and InsertComponent and RemoveComponent always change the two together.
 */
#include "script/RtlStrings.h"

#include "platform/Cp1252.h"
#include "script/RtlObjects.h"
#include "script/RtlText.h"
#include "script/ScriptErrors.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <utility>

using ScriptRtl::Message;

namespace {

// Message fills %d with the rejected index; string lists and component lookups both use this text.
const char* const ListIndexError = "List index out of bounds (%d)";
const char* const SortedListError = "Operation not allowed on sorted list";
// Raised only by a sorted list whose duplicates setting is dupError, when Find reports an equal
// item (case-insensitive).
const char* const DuplicateString = "String list does not allow duplicates";

// Flags the items CommaText must quote so SetCommaText reads each back as one item: the empty
// string, any byte up to space (control characters and blanks), a double quote or a comma.
bool NeedsQuotes(std::string_view s) {
    if (s.empty()) return true;
    for (char c : s)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',') return true;
    return false;
}

// Doubles each embedded quote, so a"b becomes "a""b" in quotes.
std::string Quoted(std::string_view s) {
    std::string result = "\"";
    for (char c : s) {
        result += c;
        if (c == '"') result += '"';
    }
    result += '"';
    return result;
}

// Accepts ASCII letters, digits and underscore, with no digit first: "_a1" passes, while "1a" and
// "" fail.
bool IsIdentifier(std::string_view s) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (s.empty() || !letter(s[0])) return false;
    return std::all_of(s.begin(), s.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

} // namespace

// --- TScriptPersistent ---

bool TScriptPersistent::AssignFrom(TScriptObject& /*source*/) {
    // The base class accepts no source at all, so Assign always raises for it.
    return false;
}

// A subclass copies the source by overriding AssignFrom and returning true when it recognises the
// source.
void TScriptPersistent::Assign(TScriptObject& source) {
    if (!AssignFrom(source))
        throw EScriptError("Cannot assign a " + source.ScriptClassName() + " to a " + ScriptClassName());
}

// --- TScriptStrings ---

void TScriptStrings::IndexError(std::int32_t index) {
    throw EScriptError(Message(ListIndexError, index));
}

// Appends by inserting at Count() with object 0 and returns the new index.
std::int32_t TScriptStrings::Add(const std::string& s) {
    const std::int32_t index = Count();
    InsertObject(index, s, 0);
    return index;
}

// Two steps: the text is added with object 0, and the object is set afterwards at the returned
// index.
std::int32_t TScriptStrings::AddObject(const std::string& s, std::int32_t object) {
    const std::int32_t index = Add(s);
    PutObject(index, object);
    return index;
}

void TScriptStrings::AddStrings(const TScriptStrings& source) {
    // Copy first: the source may be this list.
    std::vector<std::pair<std::string, std::int32_t>> items;
    for (std::int32_t i = 0; i < source.Count(); ++i)
        items.emplace_back(source.Get(i), source.GetObject(i));
    // Items added before an exception stay in the list, and EndUpdate still runs before the
    // rethrow.
    BeginUpdate();
    try {
        for (const auto& [text, object] : items)
            AddObject(text, object);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Updates nest. Only the first BeginUpdate and the matching last EndUpdate call SetUpdateState.
void TScriptStrings::BeginUpdate() {
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TScriptStrings::EndUpdate() {
    // An unmatched EndUpdate is ignored, so the count never goes below zero.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) SetUpdateState(false);
}

// Compares texts only, byte for byte and case-sensitively; objects are ignored.
bool TScriptStrings::Equals(const TScriptStrings& other) const {
    if (Count() != other.Count()) return false;
    for (std::int32_t i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

void TScriptStrings::Exchange(std::int32_t a, std::int32_t b) {
    CheckIndex(a, Count());
    CheckIndex(b, Count());
    // Copies item a's text and object before overwriting it; otherwise b would receive its own
    // values back.
    const std::string textA = Get(a);
    const std::int32_t objectA = GetObject(a);
    Put(a, Get(b));
    PutObject(a, GetObject(b));
    Put(b, textA);
    PutObject(b, objectA);
}

void TScriptStrings::Move(std::int32_t from, std::int32_t to) {
    CheckIndex(from, Count());
    CheckIndex(to, Count());
    if (from == to) return;
    const std::string text = Get(from);
    const std::int32_t object = GetObject(from);
    // Deleting first means `to` indexes the shortened list. Moving 0 to 2 in [x,y,z] gives [y,z]
    // and then [y,z,x].
    Delete(from);
    InsertObject(to, text, object);
}

// A linear scan that returns the first case-insensitive match, or -1.
std::int32_t TScriptStrings::IndexOf(std::string_view s) const {
    for (std::int32_t i = 0; i < Count(); ++i)
        if (ScriptRtl::AnsiCompareText(Get(i), s) == 0) return i;
    return -1;
}

// The name is the text before the first '=', so "a=b=c" has the name "a". Lines without '=' never
// match.
std::int32_t TScriptStrings::IndexOfName(std::string_view name) const {
    for (std::int32_t i = 0; i < Count(); ++i) {
        const std::string line = Get(i);
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos &&
            ScriptRtl::AnsiCompareText(std::string_view(line).substr(0, eq), name) == 0)
            return i;
    }
    return -1;
}

std::int32_t TScriptStrings::IndexOfObject(std::int32_t object) const {
    for (std::int32_t i = 0; i < Count(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

// A line without '=' and a line such as "=x" both give an empty name.
std::string TScriptStrings::Name(std::int32_t index) const {
    const std::string line = Get(index);
    const std::size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

// The value is everything after the first '=' of the first matching line: "Key=a=b" gives "a=b". A
// missing name gives the empty string.
std::string TScriptStrings::Value(std::string_view name) const {
    const std::int32_t index = IndexOfName(name);
    if (index < 0) return {};
    const std::string line = Get(index);
    // find cannot fail here, because IndexOfName only returns lines that contain '='.
    return line.substr(line.find('=') + 1);
}

void TScriptStrings::SetValue(std::string_view name, const std::string& value) {
    const std::int32_t index = IndexOfName(name);
    // Setting an empty value deletes the line, so a later Value still reads it as empty.
    if (value.empty()) {
        if (index >= 0) Delete(index);
        return;
    }
    // The whole line is rewritten, so the name takes the caller's spelling and case.
    const std::string line = std::string(name) + "=" + value;
    if (index >= 0)
        Put(index, line);
    else
        Add(line);
}

// Every line, the last included, ends in CRLF: "a","b" gives "a\r\nb\r\n", and an empty list gives
// "".
std::string TScriptStrings::Text() const {
    std::string result;
    for (std::int32_t i = 0; i < Count(); ++i) {
        result += Get(i);
        result += "\r\n";
    }
    return result;
}

// CR, LF or CRLF each end one line: "a\r\n\nb" gives "a","","b". A break at the very end adds no
// empty line.
void TScriptStrings::SetText(std::string_view text) {
    BeginUpdate();
    try {
        Clear();
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = start;
            while (end < text.size() && text[end] != '\r' && text[end] != '\n')
                ++end;
            Add(std::string(text.substr(start, end - start)));
            // A CR followed by an LF is taken as a single break.
            if (end < text.size() && text[end] == '\r') ++end;
            if (end < text.size() && text[end] == '\n') ++end;
            start = end;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// For example, "a b", "" and "c" give "a b" and "" quoted, then c, joined by commas.
std::string TScriptStrings::CommaText() const {
    std::string result;
    for (std::int32_t i = 0; i < Count(); ++i) {
        if (i > 0) result += ',';
        const std::string item = Get(i);
        result += NeedsQuotes(item) ? Quoted(item) : item;
    }
    return result;
}

// Items are split at commas and at blanks outside quotes. An unquoted "a b" gives two items, and
// "a,,b" gives "a","","b".
void TScriptStrings::SetCommaText(std::string_view text) {
    const auto blank = [&](std::size_t i) {
        return i < text.size() && static_cast<unsigned char>(text[i]) <= ' ';
    };
    BeginUpdate();
    try {
        Clear();
        std::size_t i = 0;
        while (blank(i))
            ++i;
        while (i < text.size()) {
            std::string item;
            // Inside quotes, "" stands for one quote character. An unclosed quote takes the rest
            // of the text.
            if (text[i] == '"') {
                ++i;
                while (i < text.size()) {
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            item += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    item += text[i++];
                }
            } else {
                // An unquoted item stops at the first blank or comma.
                while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ' && text[i] != ',')
                    item += text[i++];
            }
            Add(item);
            while (blank(i))
                ++i;
            if (i < text.size() && text[i] == ',') {
                ++i;
                if (i >= text.size()) Add(std::string()); // a trailing comma ends with an empty item
                // Only a comma that is the very last byte adds the empty item; with "a, " the
                // blanks are skipped, the loop ends, and the result is "a" alone.
                while (blank(i))
                    ++i;
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TScriptStrings::LoadFromFile(const std::string& fileName) {
    // The file name is decoded from Cp1252 for Qt, but the file's bytes reach SetText unconverted.
    QFile file(Cp1252::Decode(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw EScriptError("Cannot open file \"" + fileName + "\": " + Cp1252::Encode(file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it managed to read, so a read error has to be checked separately.
    if (file.error() != QFileDevice::NoError)
        throw EScriptError("Cannot read file \"" + fileName + "\": " + Cp1252::Encode(file.errorString()));
    SetText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void TScriptStrings::SaveToFile(const std::string& fileName) const {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file as it was.
    QSaveFile file(Cp1252::Decode(fileName));
    if (!file.open(QIODevice::WriteOnly))
        throw EScriptError("Cannot create file \"" + fileName + "\": " + Cp1252::Encode(file.errorString()));
    const std::string text = Text();
    // flush() before commit(): commit() alone misses a write error of the last buffered bytes.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.flush() || !file.commit())
        throw EScriptError("Cannot write file \"" + fileName + "\": " + Cp1252::Encode(file.errorString()));
}

bool TScriptStrings::AssignFrom(TScriptObject& source) {
    auto* strings = dynamic_cast<TScriptStrings*>(&source);
    if (strings == nullptr) return false;
    // Assigning a list to itself returns at once. Going on would make Clear empty the source
    // before AddStrings copies it.
    if (strings == this) return true;
    BeginUpdate();
    try {
        Clear();
        AddStrings(*strings);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return true;
}

// --- TScriptStringList ---

std::string TScriptStringList::Get(std::int32_t index) const {
    CheckIndex(index, Count());
    // Str() is the item's text; PutValue and the add paths store every item's text as a string.
    return FItems[static_cast<std::size_t>(index)].Str();
}

TScriptValue TScriptStringList::GetValue(std::int32_t index) const {
    CheckIndex(index, Count());
    // Returns the stored string value as it is, without building a new string.
    return FItems[static_cast<std::size_t>(index)].Text;
}

std::int32_t TScriptStringList::GetObject(std::int32_t index) const {
    CheckIndex(index, Count());
    return FItems[static_cast<std::size_t>(index)].Object;
}

void TScriptStringList::Put(std::int32_t index, const std::string& s) {
    PutValue(index, TScriptValue::FromString(s));
}

void TScriptStringList::PutValue(std::int32_t index, const TScriptValue& s) {
    // A new text could break the sorted order, so sorted lists refuse Put.
    if (FSorted) throw EScriptError(SortedListError);
    CheckIndex(index, Count());
    TScriptValue& text = FItems[static_cast<std::size_t>(index)].Text;
    // A non-string is stored as its AsString text, so items always hold strings.
    if (s.IsString())
        text = s;
    else
        text = TScriptValue::FromString(s.AsString());
}

// Objects may change even on a sorted list, because the order depends only on the texts.
void TScriptStringList::PutObject(std::int32_t index, std::int32_t object) {
    CheckIndex(index, Count());
    FItems[static_cast<std::size_t>(index)].Object = object;
}

void TScriptStringList::InsertObject(std::int32_t index, const std::string& s, std::int32_t object) {
    if (FSorted) throw EScriptError(SortedListError);
    // The bound Count()+1 allows index == Count(), which appends.
    CheckIndex(index, Count() + 1);
    FItems.insert(FItems.begin() + index, TItem{TScriptValue::FromString(s), object});
}

void TScriptStringList::Delete(std::int32_t index) {
    CheckIndex(index, Count());
    FItems.erase(FItems.begin() + index);
}

std::int32_t TScriptStringList::AddObject(const std::string& s, std::int32_t object) {
    // Goes through AddItem, so sorted lists place the item in order and apply the duplicates rule.
    return AddItem(TItem{TScriptValue::FromString(s), object});
}

std::int32_t TScriptStringList::AddValue(const TScriptValue& s) {
    // A string added to an unsorted list is built in its place: this is the
    // call of every filling loop, and the way through AddItem moves it twice.
    if (!FSorted && s.IsString()) {
        FItems.push_back(TItem{s, 0});
        return Count() - 1;
    }
    // A sorted list, or a non-string value converted by AsStringValue, takes the ordered path.
    return AddItem(TItem{AsStringValue(s), 0});
}

std::int32_t TScriptStringList::AddItem(TItem&& item) {
    if (!FSorted) {
        FItems.push_back(std::move(item));
        return Count() - 1;
    }
    // A sorted list inserts at Find's index, the first item not ordered before the new text.
    // dupIgnore returns the existing index without adding, dupError raises, and any other setting
    // inserts the new item ahead of its equals.
    std::int32_t index = 0;
    if (Find(item.Str(), index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) throw EScriptError(DuplicateString);
    }
    FItems.insert(FItems.begin() + index, std::move(item));
    return index;
}

void TScriptStringList::Exchange(std::int32_t a, std::int32_t b) {
    CheckIndex(a, Count());
    CheckIndex(b, Count());
    // Swaps whole items, text and object together, in place.
    std::swap(FItems[static_cast<std::size_t>(a)], FItems[static_cast<std::size_t>(b)]);
}

void TScriptStringList::Move(std::int32_t from, std::int32_t to) {
    // Sorted lists refuse Move; otherwise the base delete-and-insert does the work.
    if (FSorted) throw EScriptError(SortedListError);
    TScriptStrings::Move(from, to);
}

std::int32_t TScriptStringList::IndexOf(std::string_view s) const {
    // Unsorted lists scan with AnsiSameText; sorted lists binary-search through Find.
    if (!FSorted) {
        // The lines as they are, no copies: texts of another length never
        // compare equal, the same bytes always do.
        for (std::size_t i = 0; i < FItems.size(); ++i) {
            const std::string& line = FItems[i].Str();
            if (line.size() == s.size() && ScriptRtl::AnsiSameText(line, s)) return static_cast<std::int32_t>(i);
        }
        return -1;
    }
    std::int32_t index = 0;
    return Find(s, index) ? index : -1;
}

bool TScriptStringList::Find(std::string_view s, std::int32_t& index) const {
    // The first item not ordered before s.
    std::int32_t low = 0;
    std::int32_t high = Count();
    while (low < high) {
        const std::int32_t mid = low + (high - low) / 2;
        if (ScriptRtl::AnsiCompareText(FItems[static_cast<std::size_t>(mid)].Str(), s) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    index = low;
    return low < Count() && ScriptRtl::AnsiCompareText(FItems[static_cast<std::size_t>(low)].Str(), s) == 0;
}

void TScriptStringList::Sort() {
    // The stable sort keeps items that compare equal case-insensitively in their current order.
    std::stable_sort(FItems.begin(), FItems.end(), [](const TItem& a, const TItem& b) {
        return ScriptRtl::AnsiCompareText(a.Str(), b.Str()) < 0;
    });
}

void TScriptStringList::SetSorted(bool sorted) {
    // Only switching sorting on sorts the list, and it sorts before the flag is set. Switching it
    // off keeps the current order.
    if (sorted && !FSorted) Sort();
    FSorted = sorted;
}

// --- TScriptComponent ---

TScriptComponent::~TScriptComponent() {
    // Owned components go with their owner; those the program created itself
    // are only released.
    while (!FComponents.empty()) {
        // The child is popped and its owner cleared before it is freed, so its own destructor will
        // not call RemoveComponent on this shrinking list.
        TScriptComponent* child = FComponents.back();
        FComponents.pop_back();
        child->FOwner = nullptr;
        ScriptRtl::FreeIfAdopted(child->ScriptId());
    }
    // Unlinks this component from its owner, whose list would otherwise keep a pointer to it.
    if (FOwner != nullptr) FOwner->RemoveComponent(*this);
}

void TScriptComponent::SetName(const std::string& name) {
    // An unchanged name returns early, before any validation or uniqueness check.
    if (name == FName) return;
    // The empty name is always allowed, and FindComponent never matches it, so unnamed components
    // never conflict.
    if (!name.empty() && !IsIdentifier(name))
        throw EScriptError(Message("'%s' is not a valid component name", name));
    if (FOwner != nullptr && !name.empty()) {
        // SameText ignores case, so "Button1" clashes with an existing "button1".
        TScriptComponent* other = FOwner->FindComponent(name);
        if (other != nullptr && other != this)
            throw EScriptError(Message("A component named %s already exists", name));
    }
    FName = name;
}

TScriptComponent& TScriptComponent::Component(std::int32_t index) const {
    // Indexes outside 0…count-1 raise the list index error with the index given.
    if (index < 0 || index >= ComponentCount()) throw EScriptError(Message(ListIndexError, index));
    return *FComponents[static_cast<std::size_t>(index)];
}

std::int32_t TScriptComponent::ComponentIndex() const {
    if (FOwner == nullptr) return -1;
    const auto& list = FOwner->FComponents;
    // Finds this component's position in its owner's list; InsertComponent always put it there.
    return static_cast<std::int32_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TScriptComponent::SetComponentIndex(std::int32_t index) {
    if (FOwner == nullptr) return;
    auto& list = FOwner->FComponents;
    const std::int32_t count = static_cast<std::int32_t>(list.size());
    // Out-of-range indexes are clamped: -5 becomes 0, and 99 among 3 children becomes 2.
    index = std::clamp(index, std::int32_t{0}, count - 1);
    const std::int32_t current = ComponentIndex();
    if (current == index) return;
    // Erasing and then inserting at the clamped index gives the same result as a string list's
    // Move.
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, this);
}

TScriptComponent* TScriptComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (TScriptComponent* child : FComponents)
        if (ScriptRtl::SameText(child->FName, name)) return child;
    return nullptr;
}

void TScriptComponent::InsertComponent(TScriptComponent& component) {
    // A component already owned here is left alone, without any name check.
    if (component.FOwner == this) return;
    // Walks the owner chain from this component up. Finding the component there means it is this
    // one or one of its owners, which would form a cycle.
    for (const TScriptComponent* up = this; up != nullptr; up = up->FOwner)
        if (up == &component) throw EScriptError("A component cannot own itself or its owner");
    // The name is checked before the component is detached from its old owner, so a failure leaves
    // its ownership unchanged.
    if (!component.FName.empty() && FindComponent(component.FName) != nullptr)
        throw EScriptError(Message("A component named %s already exists", component.FName));
    // Detaching first keeps every component in at most one owner's list.
    if (component.FOwner != nullptr) component.FOwner->RemoveComponent(component);
    FComponents.push_back(&component);
    component.FOwner = this;
}

void TScriptComponent::RemoveComponent(TScriptComponent& component) {
    // A component this one does not own is ignored. Otherwise find succeeds, because FOwner ==
    // this means it is in FComponents.
    if (component.FOwner != this) return;
    FComponents.erase(std::find(FComponents.begin(), FComponents.end(), &component));
    component.FOwner = nullptr;
}
