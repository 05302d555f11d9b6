#pragma once
// The named texts the configurator looks up by name, in the language in force: the source text
// (Chinese) or, with the English translation installed, its English text.

#include <QString>

// The text of the constant `name` in the language in force; empty for an unknown name.
QString LangConst(const char* name);
