// One call per shader uniform: look the uniform up by name in a linked program and
// set it through the run-time loaded entry points. The uniform calls act on the
// current program, so callers activate the program first. Locations are not
// cached and not checked: a missing name gives -1 and setting -1 does nothing.
#pragma once
#include <cstdint>

constexpr int cxShaderNameBufLen = 8192;
// Where the formatting variants write the uniform name; longer names are cut.
extern char xShaderNameBuf[cxShaderNameBufLen];

void ShaderUniform1i(uint32_t pProgram, int pValue, const char* pName);
void ShaderUniform1f(uint32_t pProgram, float pValue, const char* pName);
void ShaderUniform4f(uint32_t pProgram, float pA, float pB, float pC, float pD, const char* pName);
void ShaderUniform1iArg(uint32_t pProgram, int pValue, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));
void ShaderUniform1fArg(uint32_t pProgram, float pValue, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));
void ShaderUniform4fArg(uint32_t pProgram, float pA, float pB, float pC, float pD, const char* pFormat, ...)
    __attribute__((format(printf, 6, 7)));
