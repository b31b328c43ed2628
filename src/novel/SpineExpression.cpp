// Visual-novel expression: so far its load path.
#include "novel/SpineExpression.h"

char* SpineExpression::xLoadPath = nullptr;
