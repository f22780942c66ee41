#include "data/glyphoraglobals.h"

GlyphoraGlobals GLYPHORA;
