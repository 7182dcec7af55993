// Statements: blocks, assignments, calls, labels and the control structures.

#include "script/CompilerImpl.h"

// Reads one token: a bare END is accepted as an empty block, otherwise BEGIN must open a statement
// sequence that END closes. The closing END is consumed here, because StatementSequence only peeks
// at it.
void THalCompiler::TImpl::Block() {
    const TToken first = Next();
    if (first.Kind == kwEnd) return;
    if (first.Kind != kwBegin) Fail("BEGIN expected");
    StatementSequence(false);
    if (Next().Kind != kwEnd) Fail("END expected");
}

// Stops without consuming anything at the end of input or at the closing keyword, which is UNTIL
// in a REPEAT body and END otherwise; the caller checks and consumes it. Semicolons separate
// statements, so "a; b;" and "a; b" both end cleanly before END.
void THalCompiler::TImpl::StatementSequence(bool repeatBody) {
    for (;;) {
        const int kind = Peek().Kind;
        if (kind == tkEnd || kind == (repeatBody ? kwUntil : kwEnd)) return;
        const bool label = Statement();
        const int next = Peek().Kind;
        if (next == ';') {
            Next();
            continue;
        }
        // A label definition needs no semicolon because the statement it labels follows it, so
        // "L1: x:=1" compiles as a label and then an assignment. Before END or UNTIL the next pass
        // ends the sequence; in a non-REPEAT sequence an UNTIL instead reaches Statement and fails
        // there as an unknown identifier.
        if (label || next == kwEnd || next == kwUntil) continue;
        Fail("Operator delimeter expected");
    }
}

// The depth guard bounds the recursion through nested BEGIN, IF, WHILE, REPEAT and FOR. When the
// statement returns, TTempMark gives back every temporary it took, so each statement starts from
// the same free offset.
bool THalCompiler::TImpl::Statement() {
    TDepthGuard depth(*this, StatementDepth, "Statement nesting too deep");
    TTempMark temps(*this);
    const TToken token = Next();
    switch (token.Kind) {
    case tkIdentifier: {
        const TMemberName name = ReadName(token);
        // ':' followed by '=' makes an assignment, and ':' alone makes a label definition. Any
        // other token after the name makes the name a call statement.
        if (PeekIs(':')) {
            Next();
            if (PeekIs('=')) {
                Next();
                AssignmentStatement(name);
                return false;
            }
            LabelDefinition(name.Name);
            return true;
        }
        CallStatement(name);
        return false;
    }
    case kwGoto:
        GotoStatement();
        return false;
    case kwBegin:
        StatementSequence(false);
        if (Next().Kind != kwEnd) Fail("END expected");
        return false;
    case kwIf:
        IfStatement();
        return false;
    case kwWhile:
        WhileStatement();
        return false;
    case kwRepeat:
        RepeatStatement();
        return false;
    case kwFor:
        ForStatement();
        return false;
    // Fail never returns, so no value is needed after the switch.
    default:
        Fail("Unknown identifier: " + token.ValueText());
    }
}

// Three targets are tried in order: a script variable (MOV of the value into its register), a
// dynamic variable of the host (DYNSET followed by CARRIER with the value register), and then a
// native setter NAME_SET, searched through the classes when the name is dotted. The first match
// wins, so a script variable hides a dynamic variable of the same name.
void THalCompiler::TImpl::AssignmentStatement(const TMemberName& target) {
    if (const TIdentEntry* variable = ResolveData(target.Name)) {
        const std::int32_t value = Expression();
        Emit(opMOV, variable->second.Number, value);
        return;
    }
    if (const auto dyna = Runtime.FindDynaVar(target.Name, Host)) {
        const std::int32_t value = Expression();
        Emit(opDYNSET, dyna->second, static_cast<std::int32_t>(dyna->first));
        Emit(opCARRIER, value);
        return;
    }
    const std::string setter = target.Name + "_SET";
    const auto index = target.Dotted ? FindNativeInClasses(setter) : Runtime.FindNative(setter);
    if (!index) Fail("Variable <" + target.Name + "> not defined");
    // Rewinding TempNext lets the result temporary take the first offset the expression used. For
    // example, if saved is 3 and the value sits at offset 3, the result gets offset 3 as well.
    const std::int32_t saved = TempNext;
    const std::int32_t value = Expression();
    TempNext = saved;
    const std::int32_t result = NewTemp();
    EmitBinding(target);
    // The setter gets the value as its first argument. Any further parameters it declares are
    // filled with 0.
    std::vector<std::int32_t> args(Runtime.Native(*index).ParamKinds.size(), 0);
    if (!args.empty()) args[0] = value;
    EmitNativeCall(result, *index, args);
}

// A script routine takes precedence, and ScriptCall is asked for no value. Otherwise the native
// NAME_VET is tried before NAME itself, both searched through the classes.
void THalCompiler::TImpl::CallStatement(const TMemberName& name) {
    if (const TIdentEntry* routine = ResolveRoutine(name.Name)) {
        ScriptCall(*routine, false);
        return;
    }
    auto index = FindNativeInClasses(name.Name + "_VET");
    if (!index) index = FindNativeInClasses(name.Name);
    if (!index) Fail("Unknown identifier: " + name.Name);
    NativeCall(*index, name, true);
}

const THalCompiler::TImpl::TUserLabel* THalCompiler::TImpl::FindUserLabel(const std::string& name) const {
    // A label of another routine (or of the main block) cannot be reached
    // from here: jumping out of a routine would leave its return address on
    // the stack.
    const auto it = UserLabels.find(name);
    return it != UserLabels.end() && it->second.Scope == Prefix ? &it->second : nullptr;
}

// The label must be declared in the current scope and may be defined only once.
void THalCompiler::TImpl::LabelDefinition(const std::string& name) {
    const TUserLabel* label = FindUserLabel(name);
    if (!label) Fail("Label <" + name + "> not defined");
    if (Labels[static_cast<std::size_t>(label->Label)].Defined) Fail("Label <" + name + "> already defined");
    DefineLabel(label->Label);
}

// Marks the label used and emits a JMP to its label number. This is why the label may be defined
// later in the same routine.
void THalCompiler::TImpl::GotoStatement() {
    const TToken name = Next();
    if (name.Kind != tkIdentifier) Fail("Label name expected");
    const TUserLabel* label = FindUserLabel(name.Text);
    if (!label) Fail("Label <" + name.Text + "> not defined");
    Labels[static_cast<std::size_t>(label->Label)].Used = true;
    Emit(opJMP, label->Label);
}

// The condition's temporaries are released once the JF is emitted. The returned label is marked
// used and left undefined for the caller to place.
std::int32_t THalCompiler::TImpl::EmitCondition() {
    TTempMark temps(*this);
    const std::int32_t condition = Expression();
    const std::int32_t skip = NewLabel();
    Labels[static_cast<std::size_t>(skip)].Used = true;
    Emit(opJF, condition, skip);
    return skip;
}

// Without ELSE the code is JF cond, skip; then-part; skip:. With ELSE it is JF cond, skip;
// then-part; JMP exit; skip:; else-part; exit:. After the then-part, ';' or END ends the IF, and
// any other token must be ELSE.
void THalCompiler::TImpl::IfStatement() {
    const std::int32_t skip = EmitCondition();
    if (Next().Kind != kwThen) Fail("THEN expected");
    Statement();
    const int next = Peek().Kind;
    if (next == ';' || next == kwEnd) {
        DefineLabel(skip);
        return;
    }
    if (Next().Kind != kwElse) Fail("ELSE expected");
    const std::int32_t exit = NewLabel();
    Labels[static_cast<std::size_t>(exit)].Used = true;
    Emit(opJMP, exit);
    DefineLabel(skip);
    Statement();
    DefineLabel(exit);
}

// The code is top: JF cond, exit; body; JMP top; exit:. The condition is evaluated on every pass
// because its code sits after top.
void THalCompiler::TImpl::WhileStatement() {
    const std::int32_t top = NewLabel();
    Labels[static_cast<std::size_t>(top)].Used = true;
    DefineLabel(top);
    const std::int32_t exit = NewLabel();
    Labels[static_cast<std::size_t>(exit)].Used = true;
    {
        TTempMark temps(*this);
        Emit(opJF, Expression(), exit);
    }
    if (Next().Kind != kwDo) Fail("DO expected");
    Statement();
    Emit(opJMP, top);
    DefineLabel(exit);
}

// The code is top: body; JF cond, top. The body always runs at least once and repeats while the
// condition is false. The condition's temporaries are freed by the TTempMark of the enclosing
// Statement call.
void THalCompiler::TImpl::RepeatStatement() {
    const std::int32_t top = NewLabel();
    Labels[static_cast<std::size_t>(top)].Used = true;
    DefineLabel(top);
    StatementSequence(true);
    if (Next().Kind != kwUntil) Fail("UNTIL Expected");
    const std::int32_t condition = Expression();
    Emit(opJF, condition, top);
}

// The control variable must be a script data variable, not a dynamic or native one. The start
// value is moved into it once, before top.
void THalCompiler::TImpl::ForStatement() {
    const TToken name = Next();
    if (name.Kind != tkIdentifier) Fail("Variable name expected");
    const TIdentEntry* variable = ResolveData(name.Text);
    if (!variable) Fail("Variable <" + name.Text + "> not defined");
    const std::int32_t v = variable->second.Number;
    if (Next().Kind != ':') Fail("Colon expected");
    if (Next().Kind != '=') Fail("= expected");
    {
        TTempMark temps(*this);
        const std::int32_t start = Expression();
        Emit(opMOV, v, start);
    }
    const std::int32_t top = NewLabel();
    const std::int32_t exit = NewLabel();
    Labels[static_cast<std::size_t>(top)].Used = true;
    Labels[static_cast<std::size_t>(exit)].Used = true;
    DefineLabel(top);
    // TO or DOWNTO; it is checked only after the limit and DO have been read.
    const int direction = Next().Kind;
    {
        // On each pass v is copied into t and compared with the limit (LE for TO, GE for DOWNTO),
        // and JF on t leaves the loop. The limit is evaluated again on every pass. Example: "for
        // i:=1 to 3" runs the body with i = 1, 2, 3 and exits when i reaches 4.
        TTempMark temps(*this);
        const std::int32_t limit = Expression();
        const std::int32_t t = NewTemp();
        Emit(opMOV, t, v);
        if (Next().Kind != kwDo) Fail("DO expected");
        if (direction != kwTo && direction != kwDownTo) Fail("TO or DOWNTO expected");
        Emit(direction == kwTo ? opLE : opGE, t, limit);
        Emit(opJF, t, exit);
    }
    Statement();
    Emit(direction == kwTo ? opINC : opDEC, v);
    Emit(opJMP, top);
    DefineLabel(exit);
}
