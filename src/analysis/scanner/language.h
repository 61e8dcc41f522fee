// Moved to editor/language; kept while other branches still include this path.
#pragma once
#include "editor/language/language.h"
