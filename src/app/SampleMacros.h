#pragma once
// The sample macros built into the program (resources under
// ":/keldra/macros"): at the first start they go into the empty macro
// folder, so that the macro menu has something to run.

#include <QString>
#include <QStringList>

// The names of the built-in sample macros ("hallo.cmf", …), sorted.
QStringList SampleMacroNames();
// Copies the samples, with the forms and form scripts they show, into
// `folder` when it holds nothing at all; returns how many macros were
// written. The copies are the user's to change.
int InstallSampleMacros(const QString& folder);
