#pragma once
// Building a script form from its form file: each component is made by its
// class's CREATE entry and each property set by its setter entry — the same
// entries scripts call — so a form file knows exactly the classes and
// properties scripts know. Event handlers are collected for binding once
// the form's script is compiled.

#include "script/forms/FormFile.h"

#include <cstdint>
#include <string>
#include <vector>

class TScriptForm;

// An event property of a component with the handler the file names.
struct TFormHandler {
    std::int32_t Component = 0; // the component's id
    std::string Event;          // ONCLICK (upper-cased)
    std::string Handler;        // Button1Click, as written
    int Line = 0;
};

struct TLoadedForm {
    TScriptForm* Form = nullptr;
    std::vector<TFormHandler> Handlers;
};

namespace FormLoader {

// Builds the hidden form the tree describes, owned by `ownerId`. Anything
// wrong (an unknown class, property or value, a value a setter refuses) is
// EScriptError "Form file <name>, line N: …", and nothing built remains.
TLoadedForm BuildForm(const TFormObject& root, const std::string& fileName, std::int32_t ownerId);

// Reads the file (its name as the engine holds it, Windows-1252) and builds
// the form.
TLoadedForm LoadFormFile(const std::string& fileName, std::int32_t ownerId);

// RunForm: loads the form file, compiles the script beside it (same name,
// extension .pas in any case) with the form's components as its objects,
// binds the handlers, runs the creation handler and shows the form (from a
// list of answers: plays them until the form is closed).
void RunForm(const std::string& fileName);

} // namespace FormLoader
