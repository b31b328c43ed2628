// An animated visual-novel expression. The skeleton atlas's page callback finds
// the expression's texture under the path kept here while the expression loads.
#pragma once

class SpineExpression
{
public:
    // Data-library path of the bitmap holding the expression's texture; null until set.
    static char* xLoadPath;
};
