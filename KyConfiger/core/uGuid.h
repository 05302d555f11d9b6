#pragma once

#include <QString>

// A new identifier: a random GUID as 38 characters, braces and upper-case hexadecimal digits.
QString NewGuidText();
