#pragma once
// Profile packages: a set of profiles together with the whole macro library, carried from one
// installation to another as one JSON document (PROFILESET and MACROSET). Neither operation tells
// the background program or the keyboard; the caller does what follows an import.

#include <QString>

class TMacroClass;
class TProfileClass;

// Writes every profile of the store's current list (in list order; a listed file that cannot be read
// leaves a nameless entry, which an import skips) and every macro of the library. True when written.
bool ExportProfilesAndMacros(const TProfileClass& store, const TMacroClass& library, const QString& profilePath);

// Reads a package and writes its profiles as profile files of the working mode (0: the "PlayMode"
// folder, else the data folder) under their own names, over files of the same name; a profile whose
// name is empty or not a plain file name is skipped. Its macros replace library macros of the same id
// in place or are appended (a macro without an id is given a new one, so it is appended), and
// "Macros.ma" is saved (a library file that cannot be read is kept aside first). Then the store's list
// (of working mode 1, else of play mode) and the library are reloaded, and the store's loaded profile
// is read again when the import replaced its file.
// False when there is no package file; a package that does not parse throws EJsonError before
// anything is written.
bool ImportProfilesAndMacros(TProfileClass& store, TMacroClass& library, const QString& profilePackagePath,
                             int mode);
