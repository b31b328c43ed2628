// Visual-novel expression.
#include "novel/SpineExpression.h"

char* SpineExpression::xLoadPath = nullptr;
