// The example programs that come with Tarnwick: where they are, what each is, and the copy a user
// edits (installed examples stay as they were installed).
#pragma once
#include <vector>

#include <QString>

#include "app/ide_environment.h"

namespace tarnwick::ide {

struct Example {
    QString path;         // the example's file
    QString name;         // its path inside the examples folder ("tutorial/step1-tiles.twk")
    QString description;  // its first comment line
};

// The examples folder: installed under the prefix beside bin/, else the source tree's; "" when
// there is none.
QString ExamplesFolder(const IdeEnvironment& env);

// Every BASIC program of the folder and its subfolders: the folder's own first, then each
// subfolder's, by name.
std::vector<Example> FindExamples(const QString& folder);

// The file to open for an example: a source tree's example itself; an installed one from the
// user's copy of the examples folder (in the data folder), made on first use. Files already in
// the copy are kept as the user left them. "" when the copy cannot be made.
QString ExampleToOpen(const IdeEnvironment& env, const QString& examplePath);

}  // namespace tarnwick::ide
