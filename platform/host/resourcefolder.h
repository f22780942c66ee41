#pragma once

#include <QString>

// The program's resources folder (window definitions, images, themes, help): the first of
// <program folder>/resources, <program folder>/../resources, <program folder>/../share/password
// and the source tree's resources that exists.
QString programResourceFolder();
