// An animated visual-novel expression: so far only the load path under which the skeleton atlas finds its texture.
#pragma once

class SpineExpression
{
public:
    // Data-library path of the bitmap holding the expression's texture; null until set.
    static char* xLoadPath;
};
